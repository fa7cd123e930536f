// The page around the program: the canvas and its scale, the keyboard, the
// speaker, the report links, the closing text and "start again", the forms'
// case file ("open case", "save case", the last one kept in the browser's
// local storage), the map screen of a site file ("open site") and its map
// files' links. Loaded before karmitas.js, which finds this object as Module.
'use strict';

var Module = (function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  const REPORTS = ['vybros.out', 'rasseiv.out', 'vybros.html', 'rasseiv.html'];
  // The forms' case file, as with karmitas --case FILE, and where the page
  // keeps it and its name (the name it was opened with, else case.toml).
  const CASE_STORAGE = 'karmitas.case';
  const CASE_NAME_STORAGE = 'karmitas.case-name';
  // A kept case the program refused (or that stopped the page while it was
  // read), set aside so that the next start begins with empty forms; and the
  // mark of a kept case being read, which a page that dies leaves behind.
  const REFUSED_CASE_STORAGE = 'karmitas.case-refused';
  const REFUSED_CASE_NAME_STORAGE = 'karmitas.case-refused-name';
  const READING_CASE_STORAGE = 'karmitas.case-reading';
  const NEW_CASE_NAME = 'case.toml';
  // Names in the program's folder that a case file must not take.
  const TAKEN_NAMES = new Set(['', '.', '..', 'pelmar.lib', 'tmp', 'home', 'dev', 'proc', ...REPORTS]);
  // What nextCode gives to end the run (platform/browser/page_bridge.h).
  const END_RUN = -2;
  // The PC speaker's tone: the timer's 1193182 Hz divided by 1331, 100 ms.
  const TONE_HZ = 896;
  const TONE_S = 0.1;
  // Modifier bits as karmitas_codes_for_key reads them, and the bit of the
  // keypad's decimal key (which types the point whatever its layout gives).
  const CTRL = 1, ALT = 2, META = 4, ALT_GRAPH = 8, KEYPAD_DECIMAL = 16, SHIFT = 32;

  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const textScreen = $('text-screen');

  // Keys typed and not yet read, and the program's sleep waiting for one.
  const queue = [];
  let wakeOnKey = null;
  let running = false;
  let audio = null;
  const reportStamps = {};
  const reportUrls = {};
  let caseStamp = null;
  let caseUrl = null;
  let openedCase = null;   // a case file opened on the page ({ name, text }), for the next run
  let caseName = NEW_CASE_NAME;
  let caseFromStorage = false;  // this run's case is the one kept in local storage
  let readingMarked = false;    // the mark of a kept case being read is set
  let nextRun = null;      // the run to start as soon as this one ends (start or startMap)
  let openedSite = null;   // a site file opened on the page ({ name, text }), for the map screen
  const SITE_NAME = 'site.toml';  // a chosen site file's name where that one cannot be used
  const MAP_FILES = '/map-files';
  const mapUrls = [];

  // Figures for the tests and the benchmark script (tools/bench_web.sh):
  // when the first frame was drawn and when the program first waited for a
  // key (ms since the page's navigation began: the splash lies between),
  // and from each key press (the event's time) to the canvas drawn after it
  // and to the start of the browser frame that shows it.
  const stats = {
    firstFrameMs: null, firstKeyWaitMs: null, keyToCanvasMs: [], keyToFrameMs: [],
    codesRead: 0, waitingForKey: false, runs: 0, status: null,
  };
  let keyDownAt = null;

  function paint(rgba) {
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, rgba, WIDTH * HEIGHT * 4);
    context.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
    const now = performance.now();
    if (stats.firstFrameMs === null) stats.firstFrameMs = now;
    if (keyDownAt !== null) {
      const pressed = keyDownAt;
      keyDownAt = null;
      stats.keyToCanvasMs.push(now - pressed);
      requestAnimationFrame((frameStart) => stats.keyToFrameMs.push(Math.max(frameStart, now) - pressed));
    }
  }

  // The largest whole scale at which the screen fits the page (or the
  // whole display in full screen).
  function fit() {
    const full = document.fullscreenElement === stage;
    const reserved = full ? 0 : $('controls').offsetHeight + 24;
    const k = Math.max(1, Math.floor(Math.min(window.innerWidth / WIDTH, (window.innerHeight - reserved) / HEIGHT)));
    canvas.style.width = WIDTH * k + 'px';
    canvas.style.height = HEIGHT * k + 'px';
    // 80 columns of a monospace font (0.6 em wide) across the same width.
    textScreen.style.fontSize = (WIDTH * k) / 80 / 0.6 + 'px';
    textScreen.style.width = WIDTH * k + 'px';
    textScreen.style.height = HEIGHT * k + 'px';
  }

  function beep() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try {
      if (!audio) audio = new Context();
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = TONE_HZ;
      gain.gain.value = 0.08;
      tone.connect(gain).connect(audio.destination);
      // One reading of the audio clock, so the tone lasts exactly TONE_S.
      const now = audio.currentTime;
      tone.start(now);
      tone.stop(now + TONE_S);
    } catch (e) {
      // No sound: the beep stays silent, as in a window without a sound card.
    }
  }

  // Offers each report the program has written (again) since the last look.
  function refreshReports() {
    for (const name of REPORTS) {
      let stat;
      try {
        stat = Module.FS.stat('/' + name);
      } catch (e) {
        continue;
      }
      const stamp = stat.mtime.getTime() + ':' + stat.size + ':' + stat.ino;
      if (reportStamps[name] === stamp) continue;
      reportStamps[name] = stamp;
      const bytes = Module.FS.readFile('/' + name);
      if (reportUrls[name]) URL.revokeObjectURL(reportUrls[name]);
      reportUrls[name] = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      const link = $('report-' + (name.endsWith('.out') ? name.replace('.out', '') : name.replace('.', '-')));
      link.href = reportUrls[name];
      link.hidden = false;
      $('reports').hidden = false;
    }
  }

  function caseFileName(name) {
    const plain = name.replace(/[\/\\\0]/g, '_');
    return TAKEN_NAMES.has(plain) ? NEW_CASE_NAME : plain;
  }

  function storedCase() {
    try {
      const text = localStorage.getItem(CASE_STORAGE);
      if (text === null) return null;
      return { name: caseFileName(localStorage.getItem(CASE_NAME_STORAGE) || NEW_CASE_NAME), text };
    } catch (e) {
      return null;  // storage refused (a private window, file:// in some browsers)
    }
  }

  // Keeps the case file the program wrote (or opened) in local storage and
  // behind the "save case" link.
  function refreshCase() {
    const path = '/' + caseName;
    let stat;
    try {
      stat = Module.FS.stat(path);
    } catch (e) {
      return;
    }
    const stamp = stat.mtime.getTime() + ':' + stat.size + ':' + stat.ino;
    if (stamp === caseStamp) return;
    caseStamp = stamp;
    const text = Module.FS.readFile(path, { encoding: 'utf8' });
    try {
      localStorage.setItem(CASE_STORAGE, text);
      localStorage.setItem(CASE_NAME_STORAGE, caseName);
    } catch (e) {
      // Not kept past this page; "save case" still has it.
    }
    if (caseUrl) URL.revokeObjectURL(caseUrl);
    caseUrl = URL.createObjectURL(new Blob([text], { type: 'application/toml' }));
    const link = $('save-case');
    link.href = caseUrl;
    link.download = caseName;
    link.hidden = false;
  }

  // Moves the kept case aside, under the refused case's names.
  function setStoredCaseAside() {
    try {
      const text = localStorage.getItem(CASE_STORAGE);
      if (text !== null) {
        localStorage.setItem(REFUSED_CASE_STORAGE, text);
        localStorage.setItem(REFUSED_CASE_NAME_STORAGE, localStorage.getItem(CASE_NAME_STORAGE) || NEW_CASE_NAME);
      }
      localStorage.removeItem(CASE_STORAGE);
      localStorage.removeItem(CASE_NAME_STORAGE);
      localStorage.removeItem(READING_CASE_STORAGE);
      readingMarked = false;
    } catch (e) {
      // storage refused: nothing was kept
    }
  }

  function markReadingCase(reading) {
    if (reading === readingMarked) return;
    readingMarked = reading;
    try {
      if (reading) localStorage.setItem(READING_CASE_STORAGE, '1');
      else localStorage.removeItem(READING_CASE_STORAGE);
    } catch (e) {
      // storage refused: nothing was kept
    }
  }

  // A page that died while it read the kept case left the mark: that case
  // is set aside before it can stop this page too.
  function readingCaseLeftOver() {
    try {
      return localStorage.getItem(READING_CASE_STORAGE) !== null;
    } catch (e) {
      return false;
    }
  }

  // The case the next run starts with: one just opened, else the last kept.
  function placeCase() {
    const stored = openedCase ? null : storedCase();
    const next = openedCase || stored;
    openedCase = null;
    caseFromStorage = stored !== null;
    markReadingCase(caseFromStorage);
    caseName = next ? next.name : NEW_CASE_NAME;
    try {
      Module.FS.unlink('/' + caseName);
    } catch (e) {
      // none yet
    }
    if (next) Module.FS.writeFile('/' + caseName, next.text);
    caseStamp = null;
  }

  function modifiers(event) {
    return (event.ctrlKey ? CTRL : 0) | (event.altKey ? ALT : 0) | (event.metaKey ? META : 0) |
        (event.shiftKey ? SHIFT : 0) |
        (event.getModifierState && event.getModifierState('AltGraph') ? ALT_GRAPH : 0) |
        (event.code === 'NumpadDecimal' || event.code === 'NumpadComma' ? KEYPAD_DECIMAL : 0);
  }

  // The codes of a key event, by the program's own table; none for keys
  // left to the browser (its shortcuts, function keys).
  function codesOf(event) {
    if (event.isComposing) return [];
    const key = event.key || '';
    const keyBytes = Module.lengthBytesUTF8(key) + 1;
    const stack = Module.stackSave();
    try {
      const keyPtr = Module.stackAlloc(keyBytes);
      Module.stringToUTF8(key, keyPtr, keyBytes);
      const out = Module.stackAlloc(8);
      const n = Module._karmitas_codes_for_key(keyPtr, modifiers(event), out);
      const codes = [];
      for (let i = 0; i < n; ++i) codes.push(Module.HEAP32[(out >> 2) + i]);
      return codes;
    } finally {
      Module.stackRestore(stack);
    }
  }

  // Ends the program's sleep for a key, now that one is queued.
  function wakeProgram() {
    if (!wakeOnKey) return;
    const wake = wakeOnKey;
    wakeOnKey = null;
    wake();
  }

  // Full screen and back, as Alt+Enter does in the window.
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    canvas.focus();
  }

  function onKeyDown(event) {
    if (!running) return;
    if (event.key === 'Enter' && event.altKey && !event.ctrlKey && !event.metaKey && !canvas.hidden) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    const codes = codesOf(event);
    if (codes.length === 0) return;
    event.preventDefault();
    // A held key repeats only into an empty queue, as a keyboard buffer of
    // a few keys: its codes never pile up while the program is busy, so it
    // stops at once when it is released.
    if (event.repeat && queue.length > 0) return;
    if (keyDownAt === null) keyDownAt = event.timeStamp;
    queue.push(...codes);
    wakeProgram();
  }

  function clockParameter() {
    const match = /^(\d{1,2}):(\d{1,2})$/.exec(new URLSearchParams(location.search).get('clock') || '');
    if (!match || +match[1] > 23 || +match[2] > 59) return [-1, 0];
    return [+match[1], +match[2]];
  }

  function showGraphics() {
    textScreen.hidden = true;
    canvas.hidden = false;
    $('start-again').hidden = true;
    $('fullscreen').hidden = false;
    canvas.focus();
  }

  // The end of a forms run: its reports and case file offered; a refused
  // kept case set aside.
  function endFormsRun(status) {
    endRun(status, () => {
      if (status !== null) markReadingCase(false);
      refreshReports();
      if (status === 2) {
        // The case file was refused, and its error is on the screen: a kept
        // one is set aside so that the next start begins anew.
        if (caseFromStorage) {
          setStoredCaseAside();
          textScreen.textContent += 'The kept case is set aside (local storage "' + REFUSED_CASE_STORAGE + '");\n' +
              '"Начать заново" starts with empty forms.\n';
        }
      } else if (status !== null) {
        refreshCase();
      }
    });
  }

  function beginRun() {
    showGraphics();
    queue.length = 0;
    running = true;
    stats.runs += 1;
    stats.status = null;
  }

  function endRun(status, afterwards) {
    running = false;
    stats.status = status;
    afterwards();
    if (nextRun) {
      const next = nextRun;
      nextRun = null;
      next();
      return;
    }
    const again = $('start-again');
    again.hidden = false;
    again.focus();
  }

  function start() {
    if (readingCaseLeftOver()) {
      setStoredCaseAside();
      page.showText('karmitas: the kept case file stopped the page while it was read; it is set aside ' +
                    '(local storage "' + REFUSED_CASE_STORAGE + '") and the forms start empty\n');
      stats.status = 2;
      const again = $('start-again');
      again.hidden = false;
      again.focus();
      return;
    }
    beginRun();
    placeCase();
    const [hour, minute] = clockParameter();
    Module.ccall('karmitas_run', 'number', ['number', 'number', 'string'], [hour, minute, '/' + caseName],
                 { async: true }).then(endFormsRun, (error) => {
      // The program stopped without an exit status: said on the text screen,
      // and a kept case it was reading is set aside like a refused one.
      page.showText('karmitas: the program stopped: ' + error + '\n');
      if (caseFromStorage && readingCaseLeftOver()) setStoredCaseAside();
      endFormsRun(null);
    });
  }

  // Offers the map files of the site on the map screen (ASC, SVG), and the line on the native program's GIS files.
  function refreshMapFiles() {
    let names;
    try {
      names = Module.FS.readdir(MAP_FILES).filter((n) => n !== '.' && n !== '..').sort();
    } catch (e) {
      return;
    }
    const list = $('map-files');
    if (list.dataset.shown === names.join('/')) return;
    list.dataset.shown = names.join('/');
    for (const url of mapUrls.splice(0)) URL.revokeObjectURL(url);
    for (const link of list.querySelectorAll('a')) link.remove();
    const types = { asc: 'text/plain', svg: 'image/svg+xml' };
    for (const name of names) {
      const bytes = Module.FS.readFile(MAP_FILES + '/' + name);
      const url = URL.createObjectURL(new Blob([bytes], { type: types[name.split('.').pop()] || 'application/octet-stream' }));
      mapUrls.push(url);
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.textContent = name;
      link.className = 'map-file';
      list.appendChild(document.createTextNode(' '));
      list.appendChild(link);
    }
    list.hidden = names.length === 0;
    $('map-gis-note').hidden = names.length === 0;
  }

  // The map screen of the site opened last (as karmitas map SITE.toml).
  function startMap() {
    beginRun();
    try {
      for (const name of Module.FS.readdir(MAP_FILES)) if (name !== '.' && name !== '..') Module.FS.unlink(MAP_FILES + '/' + name);
    } catch (e) {
      Module.FS.mkdir(MAP_FILES);
    }
    // The file under the name the user chose, so that its error line names it.
    const plain = openedSite.name.replace(/[\/\\\0]/g, '_');
    const siteName = TAKEN_NAMES.has(plain) || plain === caseName || plain === MAP_FILES.slice(1) ? SITE_NAME : plain;
    Module.FS.writeFile('/' + siteName, openedSite.text);
    const [hour, minute] = clockParameter();
    Module.ccall('karmitas_map', 'number', ['number', 'number', 'string', 'string'], [hour, minute, siteName, MAP_FILES],
                 { async: true }).then((status) => endRun(status, refreshMapFiles));
  }

  // Ends this run for `next` (the program takes its files when it starts).
  function runNext(next) {
    if (!running) {
      next();
      return;
    }
    nextRun = next;
    queue.length = 0;
    queue.push(END_RUN);
    wakeProgram();
  }

  const page = {
    present: paint,
    nextCode() {
      if (queue.length === 0) {
        stats.waitingForKey = true;
        if (stats.firstKeyWaitMs === null) stats.firstKeyWaitMs = performance.now();
        return -1;
      }
      stats.waitingForKey = false;
      const code = queue.shift();
      if (code !== END_RUN) stats.codesRead += 1;
      return code;
    },
    whenKey(wake) {
      markReadingCase(false);  // the case, if any, has been read
      refreshReports();
      refreshCase();
      refreshMapFiles();
      if (queue.length > 0) {
        wake();
        return;
      }
      wakeOnKey = wake;
    },
    beep,
    showText(text) {
      canvas.hidden = true;
      $('fullscreen').hidden = true;
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      textScreen.textContent = text;
      textScreen.hidden = false;
    },
    stdout(text) {
      console.log(text);
    },
    stderr(line) {
      console.error('karmitas: ' + line);
    },
    stats,
  };

  window.addEventListener('keydown', onKeyDown);
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  $('fullscreen').addEventListener('click', toggleFullscreen);
  $('start-again').addEventListener('click', start);
  $('open-case').addEventListener('click', () => $('case-file').click());
  $('case-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    openedCase = { name: caseFileName(file.name), text: await file.text() };
    runNext(start);
  });
  $('open-site').addEventListener('click', () => $('site-file').click());
  $('site-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    openedSite = { name: file.name, text: await file.text() };
    runNext(startMap);
  });
  window.karmitasPage = page;
  fit();

  return {
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: start,
  };
})();
