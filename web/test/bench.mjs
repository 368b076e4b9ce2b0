// Figures of the web page in the system's Chromium: page load to the
// complete splash, the size of the page, CPU while the program waits for
// a key (at the menu, and in a form with the cursor blinking, in view and
// with the tab hidden), and the time from a key event to the changed
// canvas.
//   node web/test/bench.mjs PAGE_DIR [CHROMIUM]

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { idle, launch, openPage, serve } from './harness.mjs';

const pageDir = path.resolve(process.argv[2] || 'build-web');
const chromium = process.argv[3] || '/usr/bin/chromium';
const KEYS = 40;
const CPU_SECONDS = 5;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const kb = (n) => `${(n / 1024).toFixed(1)} KiB`;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function pageSizes() {
  const modules = fs.readdirSync(path.join(pageDir, 'js')).map((f) => path.join('js', f));
  const files = ['index.html', 'page.js', ...modules, 'qx415.js', 'qx415.wasm'];
  let raw = 0, gzipped = 0;
  for (const f of files) {
    const data = fs.readFileSync(path.join(pageDir, f));
    raw += data.length;
    gzipped += zlib.gzipSync(data, { level: 9 }).length;
  }
  const wasm = fs.readFileSync(path.join(pageDir, 'qx415.wasm'));
  return { wasm: wasm.length, wasmGzip: zlib.gzipSync(wasm, { level: 9 }).length, raw, gzipped };
}

// Share of one core the page's main thread was busy over `seconds`, and
// the CPU time of its whole renderer process (the compositor's thread,
// which blinks the cursor, among the rest) over the same time.
async function cpuShare(page, seconds) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const figures = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    const get = (name) => metrics.find((m) => m.name === name).value;
    // Less the work of answering these questions.
    return { main: get('TaskDuration') - get('DevToolsCommandDuration'), process: get('ProcessTime') };
  };
  const before = await figures();
  const start = Date.now();
  await sleep(seconds * 1000);
  const after = await figures();
  const elapsed = (Date.now() - start) / 1000;
  await session.detach();
  return { main: (after.main - before.main) / elapsed, process: (after.process - before.process) / elapsed };
}

const server = await serve(pageDir);
const browser = await launch(chromium);
try {
  const sizes = pageSizes();
  const loads = [];
  for (let i = 0; i < 3; i++) {
    const page = await openPage(browser, server.url);
    await idle(page);
    await page.waitForFunction(() => window.qx415.stats().loadToSplashMs !== null, { polling: 10 });
    loads.push(await page.evaluate(() => window.qx415.stats().loadToSplashMs));
    await page.close();
  }

  const page = await openPage(browser, server.url);
  await idle(page);
  await page.keyboard.type('x');
  await idle(page);
  await sleep(500);
  const cpuMouse = await cpuShare(page, CPU_SECONDS);
  await page.evaluate(() => { window.qx415.stats().keyToPresentMs.length = 0; });
  for (let i = 0; i < KEYS; i++) {
    await page.keyboard.press(i % 10 < 5 ? 'ArrowRight' : 'ArrowLeft');
    await idle(page);
  }
  const latencies = await page.evaluate(() => window.qx415.stats().keyToPresentMs);
  await page.close();

  const bare = await openPage(browser, server.url, '?mouse=0');
  await idle(bare);
  await bare.keyboard.type('x');
  await idle(bare);
  await sleep(500);
  const cpuNoMouse = await cpuShare(bare, CPU_SECONDS);
  await bare.close();

  // The payment form: the program waits for a key with the cursor
  // blinking; then the same with another tab in front.
  const form = await openPage(browser, server.url);
  await idle(form);
  for (const key of ['x', 'd', 'f']) {
    await form.keyboard.type(key);
    await idle(form);
  }
  await sleep(500);
  const cpuBlinking = await cpuShare(form, CPU_SECONDS);
  await form.stopActingFocused();
  const front = await browser.newPage();
  await front.bringToFront();
  const hidden = await form.evaluate(() => document.visibilityState);
  await sleep(500);
  const cpuHidden = await cpuShare(form, CPU_SECONDS);
  await front.close();
  await form.close();

  const pct = (x) => `${(x * 100).toFixed(2)} %`;
  const ms = (x) => `${x.toFixed(1)} ms`;
  const both = (c) => `${pct(c.main)} (renderer process: ${pct(c.process)})`;
  const rows = [
    ['page load to the complete splash (median of 3)', ms(median(loads))],
    ['qx415.wasm', `${kb(sizes.wasm)} (${kb(sizes.wasmGzip)} gzipped)`],
    ['whole page (HTML, JavaScript, wasm)', `${kb(sizes.raw)} (${kb(sizes.gzipped)} gzipped)`],
    [`CPU waiting for a key, mouse (${CPU_SECONDS} s)`, both(cpuMouse)],
    [`CPU waiting for a key, no mouse (${CPU_SECONDS} s)`, both(cpuNoMouse)],
    [`CPU in a form, the cursor blinking (${CPU_SECONDS} s; target 0.10 %)`, both(cpuBlinking)],
    [`CPU in a form, the tab ${hidden} (${CPU_SECONDS} s; target 0.00 %)`, both(cpuHidden)],
    [`key event to changed canvas (median of ${latencies.length})`, ms(median(latencies))],
    ['key event to changed canvas (slowest)', ms(Math.max(...latencies))],
  ];
  const width = Math.max(...rows.map((r) => r[0].length));
  console.log('QX415 web page in Chromium (CPU: the main thread\'s share of a core)');
  for (const [name, value] of rows) console.log(`  ${name.padEnd(width)}  ${value}`);
} finally {
  await browser.close();
  server.close();
}
