// Shared pieces of the browser tests and the benchmark: the built page
// served on 127.0.0.1, headless Chromium, key steps typed as real keyboard
// events, and the native program's headless shots of the same steps.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';
import { serve } from './static_server.mjs';

export const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = resolve(process.env.KARMITAS_WEB_DIR || join(ROOT, 'build-web'));
export const NATIVE = resolve(process.env.KARMITAS_NATIVE_PROGRAM || join(ROOT, 'build-web-native/karmitas'));
export const CLOCK = '10:00';

// Key steps: "{Enter}", "{Space}", "{Esc}", "{Up}" ... or text typed as it is.
const NAMED = {
  '{Enter}': 'Enter', '{Esc}': 'Escape', '{Space}': 'Space', '{Backspace}': 'Backspace',
  '{Up}': 'ArrowUp', '{Down}': 'ArrowDown', '{Left}': 'ArrowLeft', '{Right}': 'ArrowRight',
  '{PgUp}': 'PageUp', '{PgDn}': 'PageDown',
};
// Keys of two codes (0, then the scan code); key scripts write the page keys as codes.
const ARROWS = new Set(['{Up}', '{Down}', '{Left}', '{Right}', '{PgUp}', '{PgDn}']);
const SCRIPT_TOKENS = { '{PgUp}': '{0}{73}', '{PgDn}': '{0}{81}' };

export function typed(values) {
  return values.flatMap((v) => [v, '{Enter}']);
}

// Key codes the program reads for the steps (an arrow gives two).
export function codeCount(steps) {
  return steps.reduce((n, s) => n + (s in NAMED ? (ARROWS.has(s) ? 2 : 1) : [...s].length), 0);
}

export async function launch() {
  const site = await serve(SITE);
  const browser = await puppeteer.launch({
    executablePath: process.env.KARMITAS_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
  return {
    site,
    browser,
    async close() {
      await browser.close();
      await site.close();
    },
  };
}

// The page in a tab of its own browser context (its own local storage, so
// no case file kept by another test); `errors` collects the console's
// errors and uncaught exceptions. close() closes the context.
export async function openPage(session, { url = session.site.url + '?clock=' + CLOCK, context } = {}) {
  const own = context || (await session.browser.createBrowserContext());
  const page = await own.newPage();
  await page.setViewport({ width: 1400, height: 1100 });
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.karmitasPage && window.karmitasPage.stats.firstFrameMs !== null);
  return { page, errors, context: own, close: () => own.close() };
}

export async function typeSteps(page, steps) {
  for (const step of steps) {
    if (step in NAMED) await page.keyboard.press(NAMED[step]);
    else await page.keyboard.type(step);
  }
}

// Waits until the program has read `codes` key codes and waits for the next,
// and the page has drawn what it showed last.
export async function waitForKeyRead(page, codes) {
  await page.waitForFunction(
      (n) => window.karmitasPage.stats.codesRead === n && window.karmitasPage.stats.waitingForKey, {}, codes);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// The canvas as RGB bytes, 640x480.
export async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// Runs the native program headless on the steps (same clock) in a scratch
// folder, with `options` added; `look(dir)` reads what it left there.
function runNative(steps, options, look) {
  const dir = mkdtempSync(join(tmpdir(), 'karmitas-web-'));
  try {
    const script = join(dir, 'keys.txt');
    writeFileSync(script, steps.map((s) => SCRIPT_TOKENS[s] || s).join('') + '\n');
    try {
      execFileSync(NATIVE, ['--headless', '--keys', script, '--clock', CLOCK, ...options(dir)],
                   { cwd: dir, stdio: 'ignore' });
    } catch (e) {
      if (e.status !== 3) throw e;  // 3: the script is used up, as intended
    }
    return look(dir);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The forms' case file the native program keeps (--case) after the steps.
export function nativeCaseFile(steps) {
  return runNative(steps, (dir) => ['--case', join(dir, 'case.toml')], (dir) => readFileSync(join(dir, 'case.toml')));
}

// The native program's last shot after the same steps: the screen on which
// it waits for the next key, as RGB bytes. `args`: more of its command line
// (e.g. ['map', SITE.toml]).
export function nativeShotRgb(steps, args = []) {
  return runNative(steps, (dir) => [...args, '--shots', join(dir, 'shots')], (dir) => {
    const last = readdirSync(join(dir, 'shots')).sort().pop();
    const png = PNG.sync.read(readFileSync(join(dir, 'shots', last)));
    const rgb = Buffer.alloc(png.width * png.height * 3);
    for (let i = 0, j = 0; i < png.data.length; i += 4, j += 3) png.data.copy(rgb, j, i, i + 3);
    return rgb;
  });
}

// The bytes behind a download link on the page (a report, the case file).
export async function linkBytes(page, id) {
  await page.waitForSelector(id + ':not([hidden])');
  const bytes = await page.evaluate(async (selector) => {
    const response = await fetch(document.querySelector(selector).href);
    return Array.from(new Uint8Array(await response.arrayBuffer()));
  }, id);
  return Buffer.from(bytes);
}

export function reportBytes(page, name) {
  return linkBytes(page, '#report-' + name.replace('.out', ''));
}
