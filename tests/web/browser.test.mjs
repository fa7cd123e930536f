// The program in headless Chromium: both calculations typed as keyboard
// events give the golden reports byte for byte and, at their results
// screens, the same colour at every pixel as the native headless shots;
// leaving shows the closing box and "start again"; the forms' case file
// survives a reload, is saved and opened; the page takes only the keys the
// program reads; it works from file:// too.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';
import {
  CLOCK, NATIVE, ROOT, SITE, canvasRgb, codeCount, launch, linkBytes, nativeCaseFile, nativeShotRgb, openPage, reportBytes, typeSteps, typed,
  waitForKeyRead,
} from './browser_session.mjs';

const MENU = ['{Space}'];
const EMISSION_FORM = [...MENU, '{Down}', '{Enter}', '{Enter}'];
const DISPERSION_FORM = [...MENU, '{Down}', '{Enter}', '{Down}', '{Enter}', 'Y'];

// The worked examples' typed texts, as the C++ tests and the case template
// have them (examples/worked_examples.json).
const WORKED = JSON.parse(readFileSync(join(ROOT, 'examples/worked_examples.json'), 'utf8'));

function emissionCase(metod) {
  const texts = { ...WORKED.emission.typed, metod: String(metod) };
  return [...EMISSION_FORM, ...typed(Object.values(texts))];
}
const DISPERSION_CASE = [...DISPERSION_FORM, ...typed(Object.values(WORKED.dispersion.typed))];

function golden(path) {
  return readFileSync(join(ROOT, path));
}

// Indices of the first few pixels that differ, for the failure message.
function differingPixels(actual, expected) {
  const found = [];
  for (let i = 0; i < expected.length && found.length < 5; i += 3) {
    if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] || actual[i + 2] !== expected[i + 2]) {
      const p = i / 3;
      found.push(`(${p % 640},${Math.floor(p / 640)})`);
    }
  }
  return found;
}

let session;
before(async () => {
  session = await launch();
});
after(async () => {
  await session?.close();
});

const CALCULATIONS = [
  { name: 'emission by the VTI method', toResults: [...emissionCase(1), '{Enter}'], report: 'vybros.out',
    golden: 'tests/emission/golden/vybros_vti.out', documentSays: 'Методика расчета</td><td>ВТИ' },
  { name: 'emission by Richter\'s method', toResults: emissionCase(2), report: 'vybros.out',
    golden: 'tests/emission/golden/vybros_richter.out', documentSays: 'Методика расчета</td><td>Рихтера Л.А.' },
  { name: 'dispersion', toResults: DISPERSION_CASE, report: 'rasseiv.out',
    golden: 'tests/dispersion/golden/typed_case.out', documentSays: 'Выбросы Mno2 и Mso2 заданы' },
];

for (const c of CALCULATIONS) {
  test(`${c.name}: typed results screen as native, golden report downloaded`, async () => {
    const { page, errors, close } = await openPage(session);
    await typeSteps(page, c.toResults);
    await waitForKeyRead(page, codeCount(c.toResults));
    const actual = await canvasRgb(page);
    const expected = nativeShotRgb(c.toResults);
    assert.ok(actual.equals(expected), `results screen differs from the native shot at ${differingPixels(actual, expected)}`);

    await typeSteps(page, ['{Space}']);
    const report = await reportBytes(page, c.report);
    assert.ok(report.equals(golden(c.golden)), `${c.report} differs from ${c.golden}`);
    // Its document beside it: the HTML the native program writes (the browser has no PDF).
    const html = (await linkBytes(page, '#report-' + c.report.replace('.out', '-html'))).toString('utf8');
    for (const part of [c.documentSays, 'КАРМИТАС, версия 1.00', 'size: A4', '<svg'])
      assert.ok(html.includes(part), `the document lacks ${part}`);
    assert.deepEqual(errors, []);
    await close();
  });
}

test('Esc in the main menu shows the closing box and "start again" runs the program anew', async () => {
  const { page, errors, close } = await openPage(session);
  await typeSteps(page, [...MENU, '{Esc}']);
  await page.waitForFunction(() => window.karmitasPage.stats.status !== null);
  assert.equal(await page.evaluate(() => window.karmitasPage.stats.status), 0);
  const text = await page.$eval('#text-screen', (e) => (e.hidden ? '' : e.textContent));
  for (const line of ['КАРМИТАС', 'Тепловых электростанций', 'Версия 1.0', 'лицензия MIT'])
    assert.match(text, new RegExp(line));
  assert.equal(await page.$eval('#screen', (e) => e.hidden), true);

  await page.click('#start-again');
  await page.waitForFunction(() => window.karmitasPage.stats.runs === 2 && window.karmitasPage.stats.waitingForKey);
  assert.equal(await page.$eval('#screen', (e) => e.hidden), false);
  assert.equal(await page.$eval('#start-again', (e) => e.hidden), true);
  assert.deepEqual(errors, []);
  await close();
});

test('Esc in a field ends the program with status 1 and the closing box', async () => {
  const { page, close } = await openPage(session);
  await typeSteps(page, [...EMISSION_FORM, '{Esc}']);
  await page.waitForFunction(() => window.karmitasPage.stats.status !== null);
  assert.equal(await page.evaluate(() => window.karmitasPage.stats.status), 1);
  assert.match(await page.$eval('#text-screen', (e) => e.textContent), /КАРМИТАС/);
  await close();
});

test('a refused entry beeps through Web Audio: the speaker\'s 896 Hz for 100 ms', async () => {
  const { page, errors, close } = await openPage(session);
  await page.evaluate(() => {
    window.tones = [];
    const create = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      const tone = create.call(this);
      const start = tone.start.bind(tone);
      const stop = tone.stop.bind(tone);
      tone.start = (when) => { window.tones.push({ type: tone.type, hz: tone.frequency.value, at: when ?? this.currentTime }); start(when); };
      tone.stop = (when) => { window.tones.at(-1).length = when - window.tones.at(-1).at; stop(when); };
      return tone;
    };
  });
  const steps = [...EMISSION_FORM, '4', '{Enter}'];  // no coefficients for fuel code 4
  await typeSteps(page, steps);
  await waitForKeyRead(page, codeCount(steps));
  const tones = await page.evaluate(() => window.tones);
  assert.equal(tones.length, 1);
  assert.equal(tones[0].type, 'square');
  assert.equal(tones[0].hz, 896);
  assert.ok(Math.abs(tones[0].length - 0.1) < 1e-6, `tone of ${tones[0].length} s`);
  assert.deepEqual(errors, []);
  await close();
});

// A Russian user's decimal commas, from the main block and from the keypad's
// decimal key (whatever character its layout gives), and a separator refused
// in a whole-number field: the report is the one of the points.
test('decimal commas and the keypad\'s decimal key type the point; a whole-number field refuses them', async () => {
  const { page, errors, close } = await openPage(session);
  const keypadDecimal = (key) => ({ keypad: key });
  const steps = [
    ...DISPERSION_FORM,
    ...typed(['20', '80']),
    ...typed(['120', '7,2']), '18', keypadDecimal(','), '2', '{Enter}', '6', keypadDecimal('.'), '5', '{Enter}',
    ...typed(['115', '6,02', '140']),
    ...typed(['1,4', '160', '1', '200', '25']), '2,', '20', '{Enter}',
  ];
  let codes = 0;
  for (const step of steps) {
    if (typeof step === 'string') {
      await typeSteps(page, [step]);
      codes += codeCount([step]);
      continue;
    }
    await page.evaluate((key) => window.dispatchEvent(new KeyboardEvent('keydown', {
      key, code: 'NumpadDecimal', location: 3, bubbles: true, cancelable: true,
    })), step.keypad);
    codes += 1;
  }
  await waitForKeyRead(page, codes);
  await typeSteps(page, ['{Space}']);
  const report = await reportBytes(page, 'rasseiv.out');
  assert.ok(report.equals(golden('tests/dispersion/golden/typed_case.out')), 'rasseiv.out differs from the golden one');
  assert.deepEqual(errors, []);
  await close();
});

// Whether the page keeps a key event from the browser (its default action).
test('the page takes the keys the program reads and leaves the browser its shortcuts', async () => {
  const { page, close } = await openPage(session);
  const cases = [
    [{ key: 'ArrowDown' }, true], [{ key: 'ArrowUp' }, true], [{ key: ' ' }, true], [{ key: 'Enter' }, true],
    [{ key: 'Backspace' }, true], [{ key: 'Escape' }, true], [{ key: '5' }, true], [{ key: 'Я' }, true],
    [{ key: '8', code: 'Numpad8', location: 3 }, true], [{ key: 'ArrowUp', code: 'Numpad8', location: 3 }, true],
    [{ key: 'Enter', altKey: true }, true],  // full screen, as in the window
    [{ key: 'r', ctrlKey: true }, false], [{ key: 'l', altKey: true }, false], [{ key: 'c', metaKey: true }, false],
    [{ key: 'F5' }, false], [{ key: 'F12' }, false], [{ key: 'Shift' }, false], [{ key: '€' }, false],
  ];
  const taken = await page.evaluate((list) => list.map(([init]) => {
    const event = new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true });
    return !document.getElementById('screen').dispatchEvent(event);
  }), cases);
  assert.deepEqual(taken, cases.map(([, expected]) => expected));
  await close();
});

test('the canvas takes the largest whole scale that fits the page, with crisp pixels', async () => {
  const { page, close } = await openPage(session);
  const sizes = [];
  for (const [width, height] of [[1400, 1100], [1000, 700], [2000, 1600], [600, 400]]) {
    await page.setViewport({ width, height });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    sizes.push(await page.$eval('#screen', (c) => [c.style.width, c.style.height, getComputedStyle(c).imageRendering]));
  }
  assert.deepEqual(sizes, [['1280px', '960px', 'pixelated'], ['640px', '480px', 'pixelated'],
                           ['1920px', '1440px', 'pixelated'], ['640px', '480px', 'pixelated']]);
  await close();
});

test('the page works opened from file://', async () => {
  const url = pathToFileURL(join(SITE, 'index.html')).href + '?clock=' + CLOCK;
  const { page, errors, close } = await openPage(session, { url });
  await typeSteps(page, MENU);
  await waitForKeyRead(page, 1);
  assert.deepEqual(errors, []);
  await close();
});

// The forms filled from a case: Enter keeps each value, so the same report.
const EMISSION_FIELDS = 7 + 7 + 7 + 5;
const VTI_FROM_CASE = [...EMISSION_FORM, ...Array(EMISSION_FIELDS).fill('{Enter}'), '{Enter}', '{Space}'];

test('the case file: kept across a reload, saved, and opened in another browser', async () => {
  const first = await openPage(session);
  const typedCase = [...emissionCase(1), '{Enter}', '{Space}'];
  await typeSteps(first.page, typedCase);
  await reportBytes(first.page, 'vybros.out');
  const saved = await linkBytes(first.page, '#save-case');
  assert.ok(saved.equals(nativeCaseFile(typedCase)), 'the case file differs from the native one');
  assert.equal(await first.page.evaluate(() => localStorage.getItem('karmitas.case')), saved.toString());

  const reloaded = await openPage(session, { context: first.context });
  await typeSteps(reloaded.page, VTI_FROM_CASE);
  assert.ok((await reportBytes(reloaded.page, 'vybros.out')).equals(golden('tests/emission/golden/vybros_vti.out')),
            'after a reload');
  assert.deepEqual([...first.errors, ...reloaded.errors], []);
  await first.close();

  const dir = mkdtempSync(join(tmpdir(), 'karmitas-case-'));
  try {
    const file = join(dir, 'boiler 7.toml');
    writeFileSync(file, saved);
    const other = await openPage(session);
    const input = await other.page.$('#case-file');
    await input.uploadFile(file);
    await other.page.waitForFunction(() => window.karmitasPage.stats.runs === 2);
    await typeSteps(other.page, VTI_FROM_CASE);
    assert.ok((await reportBytes(other.page, 'vybros.out')).equals(golden('tests/emission/golden/vybros_vti.out')),
              'opened');
    assert.equal(await other.page.$eval('#save-case', (a) => a.download), 'boiler 7.toml');
    assert.ok((await linkBytes(other.page, '#save-case')).equals(saved), 'kept under its own name');
    assert.deepEqual(other.errors, []);
    await other.close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a case file the program refuses is shown and the kept one stays', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'karmitas-case-'));
  try {
    const file = join(dir, 'bad.toml');
    writeFileSync(file, '[emission]\nno_such_key = 1\n');
    const { page, close } = await openPage(session);
    await (await page.$('#case-file')).uploadFile(file);
    await page.waitForFunction(() => window.karmitasPage.stats.status === 2);
    assert.match(await page.$eval('#text-screen', (e) => e.textContent), /bad\.toml:2: unknown key 'no_such_key'/);
    assert.equal(await page.evaluate(() => localStorage.getItem('karmitas.case')), null);
    await close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a site file the program refuses names the file chosen, its long error line wrapped', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'karmitas-site-'));
  try {
    const file = join(dir, 'Котельная квартала 12, вариант с резервной трубой.toml');
    writeFileSync(file, '[site]\nname = "x"\nno_such_key_with_a_long_name_that_makes_the_line_longer_than_the_screen = 1\n');
    const { page, close } = await openPage(session);
    await (await page.$('#site-file')).uploadFile(file);
    await page.waitForFunction(() => window.karmitasPage.stats.status === 2);
    const shown = await page.$eval('#text-screen', (e) => ({ text: e.textContent, scroll: e.scrollWidth, width: e.clientWidth }));
    assert.match(shown.text, /^karmitas: Котельная квартала 12, вариант с резервной трубой\.toml/);
    assert.ok(shown.text.length > 80, shown.text);
    assert.ok(shown.scroll <= shown.width, `the error line runs ${shown.scroll - shown.width} px past the screen`);
    await close();
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a map file that cannot be written is shown as one line, status 5', async () => {
  const { page, close } = await openPage(session);
  // A directory where the first map file goes, made as the map run starts.
  await page.evaluate(() => {
    const call = Module.ccall;
    Module.ccall = function (name, ...rest) {
      if (name === 'karmitas_map') Module.FS.mkdir('/map-files/field-0301.asc');
      return call.call(this, name, ...rest);
    };
  });
  await (await page.$('#site-file')).uploadFile(join(ROOT, 'examples/site_boiler_house.toml'));
  await page.waitForFunction(() => window.karmitasPage.stats.status === 5);
  assert.equal(await page.$eval('#text-screen', (e) => e.textContent),
    'karmitas: /map-files/field-0301.asc: cannot write: it is a directory\n');
  await close();
});

// A page of `context` loaded with `kept` in local storage (keys and texts);
// resolves once the first run has ended or waits for a key.
async function loadWithStorage(context, kept) {
  const first = await openPage(session, { context });
  await first.page.evaluate((items) => {
    localStorage.clear();
    for (const [key, text] of Object.entries(items)) localStorage.setItem(key, text);
  }, kept);
  await first.page.close();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(session.site.url + '?clock=' + CLOCK);
  await page.waitForFunction(() => window.karmitasPage &&
      (window.karmitasPage.stats.status !== null || window.karmitasPage.stats.waitingForKey));
  return { page, errors };
}

async function storage(page) {
  return page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
}

test('a kept case the program refuses is shown once, set aside, and the page starts', async () => {
  const deep = '[' + Array(10000).fill('a').join('.') + ']\n';
  const cases = [
    { text: '\u0000\u00ff garbage = = =\n', shown: /case\.toml:1:/ },
    { text: deep, shown: /case\.toml:1: a key or table name of more than 128 parts is not read/ },
  ];
  for (const c of cases) {
    const context = await session.browser.createBrowserContext();
    const { page, errors } = await loadWithStorage(context, { 'karmitas.case': c.text });
    assert.equal(await page.evaluate(() => window.karmitasPage.stats.status), 2);
    assert.match(await page.$eval('#text-screen', (e) => e.textContent), c.shown);
    assert.equal(await page.$eval('#start-again', (e) => e.hidden), false);
    assert.deepEqual(await storage(page), { 'karmitas.case-refused': c.text, 'karmitas.case-refused-name': 'case.toml' });

    // "Начать заново", and a reload alike, start with empty forms.
    await page.click('#start-again');
    await page.waitForFunction(() => window.karmitasPage.stats.runs === 2 && window.karmitasPage.stats.waitingForKey);
    const reloaded = await loadWithStorage(context, await storage(page));
    assert.equal(await reloaded.page.evaluate(() => window.karmitasPage.stats.status), null);
    assert.deepEqual([...errors, ...reloaded.errors], []);
    await context.close();
  }
});

test('a kept case that stopped the page while it was read is set aside at the next load', async () => {
  const context = await session.browser.createBrowserContext();
  const { page } = await loadWithStorage(context, { 'karmitas.case': '[emission]\nag = 1\n', 'karmitas.case-reading': '1' });
  assert.equal(await page.evaluate(() => window.karmitasPage.stats.status), 2);
  assert.match(await page.$eval('#text-screen', (e) => e.textContent), /set aside/);
  assert.deepEqual(await storage(page), { 'karmitas.case-refused': '[emission]\nag = 1\n',
                                          'karmitas.case-refused-name': 'case.toml' });
  await page.click('#start-again');
  await page.waitForFunction(() => window.karmitasPage.stats.waitingForKey);
  await context.close();
});

test('a held key does not pile up: repeats arriving while a code waits are dropped', async () => {
  const { page, errors, close } = await openPage(session);
  await typeSteps(page, EMISSION_FORM);
  await waitForKeyRead(page, codeCount(EMISSION_FORM));
  // An empty field refuses Enter with a beep and a pause: a held Enter
  // arrives much faster than it is read.
  await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    canvas.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true }));
    for (let k = 0; k < 500; ++k)
      canvas.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', repeat: true, bubbles: true }));
    canvas.dispatchEvent(new KeyboardEvent('keyup', { key: 'Enter', code: 'Enter', bubbles: true }));
  });
  // Waiting for a key again: every code queued has been read.
  await page.waitForFunction((before) => window.karmitasPage.stats.waitingForKey &&
      window.karmitasPage.stats.codesRead > before, {}, codeCount(EMISSION_FORM));
  const read = await page.evaluate(() => window.karmitasPage.stats.codesRead) - codeCount(EMISSION_FORM);
  assert.ok(read >= 1 && read <= 2, `${read} codes read of a held Enter`);
  assert.deepEqual(errors, []);
  await close();
});

test('"open site" shows the map screen as native, offers its ASC and SVG, and Esc ends it', async () => {
  const { page, errors, close } = await openPage(session);
  const site = join(ROOT, 'examples/site_boiler_house.toml');
  await (await page.$('#site-file')).uploadFile(site);
  // The program at its logo ends, and the map screen waits for its first key.
  const before = await page.evaluate(() => window.karmitasPage.stats.codesRead);
  await page.waitForFunction(() => window.karmitasPage.stats.runs === 2 && window.karmitasPage.stats.waitingForKey);
  // The group of summation, the cursor moved and the view zoomed about it.
  const steps = ['{Right}', '{Right}', '{Up}', '+', '{PgDn}', '{PgDn}'];
  await typeSteps(page, steps);
  await waitForKeyRead(page, before + codeCount(steps));
  const actual = await canvasRgb(page);
  const expected = nativeShotRgb(steps, ['map', site]);
  assert.ok(actual.equals(expected), `map screen differs from the native shot at ${differingPixels(actual, expected)}`);

  const names = await page.$$eval('#map-files a', (links) => links.map((a) => a.download));
  assert.deepEqual(names, ['field-0301.asc', 'field-0304.asc', 'field-0330.asc', 'field-6009.asc',
    'map-0301-sources.svg', 'map-0301.svg', 'map-0304-sources.svg', 'map-0304.svg', 'map-0330-sources.svg',
    'map-0330.svg', 'map-6009-sources.svg', 'map-6009.svg']);
  // No GeoJSON (it needs PROJ): a line under the links names the native program's GIS files.
  const note = await page.$eval('#map-gis-note', (p) => (p.hidden ? '' : p.textContent));
  assert.match(note, /GeoJSON.*site\.gpkg.*karmitas run/s);
  assert.match((await linkBytes(page, 'a[download="map-6009.svg"]')).toString(), /<svg[^>]*viewBox="0 0 842 595"/);
  // The grid as the native batch run writes it: the same header, and values
  // equal but for the last digits the browser's mathematical library rounds otherwise.
  const out = mkdtempSync(join(tmpdir(), 'karmitas-web-map-'));
  try {
    execFileSync(NATIVE, ['run', site, '--out', out], { stdio: 'ignore' });
    const browserGrid = (await linkBytes(page, 'a[download="field-6009.asc"]')).toString().split('\n');
    const nativeGrid = readFileSync(join(out, 'field-6009.asc'), 'utf8').split('\n');
    assert.deepEqual(browserGrid.slice(0, 6), nativeGrid.slice(0, 6));
    assert.equal(browserGrid.length, nativeGrid.length);
    for (let row = 6; row < nativeGrid.length; ++row) {
      const a = browserGrid[row].split(' ').map(Number), b = nativeGrid[row].split(' ').map(Number);
      assert.equal(a.length, b.length);
      a.forEach((v, k) => assert.ok(Math.abs(v - b[k]) <= 1e-9 * Math.abs(b[k]), `row ${row}: ${v} against ${b[k]}`));
    }
  } finally {
    rmSync(out, { recursive: true, force: true });
  }

  await typeSteps(page, ['{Esc}']);
  await page.waitForFunction(() => window.karmitasPage.stats.status !== null);
  assert.equal(await page.evaluate(() => window.karmitasPage.stats.status), 0);
  await page.waitForSelector('#start-again:not([hidden])');
  assert.deepEqual(errors, []);
  await close();
});
