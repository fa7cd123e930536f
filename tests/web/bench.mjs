// Speed of the browser build in headless Chromium (a benchmark, not a test):
//   page load: from the start of the navigation to the first frame on the
//     canvas (the splash), over several fresh loads; and the splash itself,
//     to the logo's first key read;
//   key press: from a key event to the canvas drawn after it, and to the
//     start of the browser frame that shows it, over key presses in the main
//     menu (a menu bar moves) and in a field (a digit is echoed).
// Targets: page load below 1 s, key press below 16 ms.
// Usage: node tests/web/bench.mjs   (KARMITAS_WEB_DIR as for the tests)
import { launch, openPage, typeSteps, waitForKeyRead } from './browser_session.mjs';

const LOADS = 10;
const PRESSES = 40;

// A figure above its target is printed as "missed: ..." (tools/test.sh
// collects those lines); machines differ, so it does not fail the run.
function check(what, values, targetMs) {
  const median = [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  if (median >= targetMs) console.log(`missed: bench_web: ${what} median ${median.toFixed(1)} ms, target below ${targetMs} ms`);
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(1)} ms, 95th percentile ${at(0.95).toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms ` +
         `(${sorted.length} samples)`;
}

const session = await launch();
try {
  const loads = [];
  const splashes = [];
  for (let i = 0; i < LOADS; ++i) {
    const { page, close } = await openPage(session);
    loads.push(await page.evaluate(() => window.karmitasPage.stats.firstFrameMs));
    await page.waitForFunction(() => window.karmitasPage.stats.firstKeyWaitMs !== null, { timeout: 10000 });
    splashes.push(await page.evaluate(() => window.karmitasPage.stats.firstKeyWaitMs - window.karmitasPage.stats.firstFrameMs));
    await close();
  }
  console.log(`page load to the first splash frame: ${summary(loads)}`);
  check('page load to the first splash frame', loads, 1000);
  console.log(`splash, first frame to the logo's key read (its waits add up to 1512 ms): ${summary(splashes)}`);

  const { page, close } = await openPage(session);
  let codes = 0;
  const press = async (step, n) => {
    await typeSteps(page, [step]);
    codes += n;
    await waitForKeyRead(page, codes);
  };
  await press('{Space}', 1);  // the logo
  let downs = 0;
  for (; downs < PRESSES; ++downs) await press('{Down}', 2);
  // The calculation menu (the second of the four items), the emission
  // form; digits typed and deleted in its first field.
  for (; downs % 4 !== 1; ++downs) await press('{Down}', 2);
  await press('{Enter}', 1);
  await press('{Enter}', 1);
  for (let i = 0; i < PRESSES; ++i) await press(i % 2 === 0 ? '1' : '{Backspace}', 1);
  const stats = await page.evaluate(() => window.karmitasPage.stats);
  // The first two presses (the logo, the first menu move) draw whole screens.
  console.log(`key press to the canvas drawn: ${summary(stats.keyToCanvasMs.slice(2))}`);
  console.log(`key press to the browser frame showing it: ${summary(stats.keyToFrameMs.slice(2))}`);
  check('key press to the browser frame showing it', stats.keyToFrameMs.slice(2), 16);
  await close();
} finally {
  await session.close();
}
