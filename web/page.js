// The page around the program: the canvas and its scale, the keyboard, the
// speaker, the report links, the closing text and "start again", the forms'
// case file ("open case", "save case", the last one kept in the browser's
// local storage). Loaded before karmitas.js, which finds this object as Module.
'use strict';

var Module = (function () {
  const WIDTH = 640;
  const HEIGHT = 480;
  const REPORTS = ['vybros.out', 'rasseiv.out'];
  // The forms' case file, as with karmitas --case FILE, and where the page
  // keeps it and its name (the name it was opened with, else case.toml).
  const CASE_STORAGE = 'karmitas.case';
  const CASE_NAME_STORAGE = 'karmitas.case-name';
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
  const CTRL = 1, ALT = 2, META = 4, ALT_GRAPH = 8, KEYPAD_DECIMAL = 16;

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
  let restart = false;     // start a run as soon as this one ends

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
      tone.start();
      tone.stop(audio.currentTime + TONE_S);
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
      const link = $('report-' + name.replace('.out', ''));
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

  // The case the next run starts with: one just opened, else the last kept.
  function placeCase() {
    const next = openedCase || storedCase();
    openedCase = null;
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

  function start() {
    showGraphics();
    queue.length = 0;
    running = true;
    stats.runs += 1;
    stats.status = null;
    placeCase();
    const [hour, minute] = clockParameter();
    Module.ccall('karmitas_run', 'number', ['number', 'number', 'string'], [hour, minute, '/' + caseName],
                 { async: true }).then((status) => {
      running = false;
      stats.status = status;
      refreshReports();
      if (status !== 2) refreshCase();  // 2: the case file was refused
      if (restart) {
        restart = false;
        start();
        return;
      }
      const again = $('start-again');
      again.hidden = false;
      again.focus();
    });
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
      refreshReports();
      refreshCase();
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
    if (!running) {
      start();
      return;
    }
    // The forms take a case when the program starts: this run ends first.
    restart = true;
    queue.length = 0;
    queue.push(END_RUN);
    wakeProgram();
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
