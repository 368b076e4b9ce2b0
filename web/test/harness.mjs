// What the browser tests and the benchmark share: a static server for the
// built page, the system's Chromium through puppeteer-core, the page's
// test hook, and qx415-headless runs of the same scripts.

import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const webDir = path.dirname(path.dirname(new URL(import.meta.url).pathname));
export const driveDir = path.join(webDir, 'drive');
const scriptsDir = path.join(webDir, 'test', 'scripts');

// The text of web/test/scripts/NAME.script.
export const script = (name) => fs.readFileSync(path.join(scriptsDir, `${name}.script`), 'utf8');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Serves `dir` on a free port of 127.0.0.1; resolves with its address.
export function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
  }));
}

export async function launch(chromium) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'qx415-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    // Pages of parallel tests are all in the background; their timers must keep time.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page with the program running: `query` holds the start-up choices,
// `viewport` the window's size (by default one that shows the screen at
// its own size beside the panel).
export async function openPage(browser, url, query = '', viewport = { width: 900, height: 450 }) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport(viewport);
  // Pages of parallel tests stand behind one another; each acts as the
  // focused one, so that its input events are handled at once.
  const session = await page.createCDPSession();
  await session.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  await page.goto(url + query);
  await page.waitForFunction(() => window.qx415 !== undefined);
  page.errors = errors;
  // A page behind another again, as a tab the visitor left.
  page.stopActingFocused = () => session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
  return page;
}

export const idle = (page) => page.evaluate(() => window.qx415.idle());

// A key with modifiers held ('Control', 'Shift', 'Alt'), as real key events.
export async function pressWith(page, modifiers, key, options = {}) {
  for (const m of modifiers) await page.keyboard.down(m);
  await page.keyboard.press(key, options);
  for (const m of [...modifiers].reverse()) await page.keyboard.up(m);
}

// The id of the element that has the keyboard focus.
export const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

// Files dropped on the page as the browser delivers a drop from the desktop.
export async function dropFiles(page, paths) {
  const session = await page.createCDPSession();
  const data = { items: [], files: paths, dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) await session.send('Input.dispatchDragEvent', { type, x: 100, y: 100, data });
  await session.detach();
}

// The file chooser that `open()` opens (a click or a key on the page),
// answered with the files at `paths` as a visitor would choose them.
export async function chooseFiles(page, open, paths) {
  const session = await page.createCDPSession();
  await session.send('Page.enable');
  await session.send('Page.setInterceptFileChooserDialog', { enabled: true });
  const opened = new Promise((resolve) => session.once('Page.fileChooserOpened', resolve));
  await open();
  const { backendNodeId } = await opened;
  await session.send('DOM.setFileInputFiles', { files: paths, backendNodeId });
  await session.detach();
}

// Chromium's accessibility tree of the page, the nodes it does not ignore.
export async function accessibilityNodes(page) {
  const session = await page.createCDPSession();
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  // A node's live region: its own, or the nearest one around it.
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const live = (n) => {
    for (; n; n = byId.get(n.parentId)) {
      const p = (n.properties || []).find((q) => q.name === 'live');
      if (p) return p.value.value;
    }
    return undefined;
  };
  return nodes.filter((n) => !n.ignored).map((n) => ({
    role: n.role && n.role.value, name: (n.name && n.name.value) || '',
    description: (n.description && n.description.value) || '', live: live(n),
  }));
}

// The words of a script in qx415-headless's language.
export function scriptWords(text) {
  const words = [];
  const re = /"((?:[^"\\]|\\.)*)"|(\S+)/g;
  for (const line of text.split('\n')) {
    const code = line.replace(/#.*/, '');
    let m;
    while ((m = re.exec(code)) !== null)
      words.push(m[1] !== undefined ? { text: m[1].replace(/\\(.)/g, '$1') } : { word: m[2] });
  }
  return words;
}

const KEYS = {
  enter: 'Enter', esc: 'Escape', tab: 'Tab', backspace: 'Backspace', space: ' ', up: 'ArrowUp',
  down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', home: 'Home', end: 'End',
  pgup: 'PageUp', pgdn: 'PageDown', ins: 'Insert', del: 'Delete',
};

async function cellSize(page) {
  return page.evaluate(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return { left: r.left, top: r.top, w: r.width / 80, h: r.height / 25 };
  });
}

const pointers = new WeakMap();

// Plays the script into the page as real key and mouse events, each when
// the program next polls with nothing waiting, as qx415-headless hands
// them over; returns the screens at each `screen`.
export async function play(page, text) {
  const screens = [];
  // Where the pointer is stays with the page from one play to the next.
  let pointer = pointers.get(page) || null;
  // The pointer starts in the middle of the screen, as the driver's does.
  const placePointer = async () => {
    if (pointer) return;
    const cell = await cellSize(page);
    pointer = { x: cell.left + 40.5 * cell.w, y: cell.top + 12.5 * cell.h };
    await page.mouse.move(pointer.x, pointer.y);
  };
  for (const w of scriptWords(text)) {
    const snapshot = await idle(page);
    if (w.text !== undefined) {
      // One key a poll, as each character is an event of its own.
      for (let i = 0; i < w.text.length; i++) {
        if (i > 0) await idle(page);
        await page.keyboard.type(w.text[i]);
      }
      continue;
    }
    const word = w.word.toLowerCase();
    if (word === 'screen') {
      screens.push(snapshot);
    } else if (word.startsWith('wait:')) {
      await new Promise((r) => setTimeout(r, Number(word.slice(5))));
    } else if (word.startsWith('move:')) {
      const [, dir, n] = word.split(':');
      await placePointer();
      const cell = await cellSize(page);
      const cells = Number(n);
      if (dir === 'left') pointer.x -= cells * cell.w;
      if (dir === 'right') pointer.x += cells * cell.w;
      if (dir === 'up') pointer.y -= cells * cell.h;
      if (dir === 'down') pointer.y += cells * cell.h;
      await page.mouse.move(pointer.x, pointer.y);
    } else if (word.startsWith('point:')) {
      // Onto the middle of the cell ROW,COL.
      const [row, col] = word.slice(6).split(',').map(Number);
      const cell = await cellSize(page);
      pointer = { x: cell.left + (col - 0.5) * cell.w, y: cell.top + (row - 0.5) * cell.h };
      await page.mouse.move(pointer.x, pointer.y);
    } else if (word.startsWith('click:')) {
      const button = word.slice(6);
      await placePointer();
      await page.mouse.down({ button });
      await page.mouse.up({ button });
    } else if (word === 'shifttab') {
      await pressWith(page, ['Shift'], 'Tab');
    } else if (word === 'ctrlleft' || word === 'ctrlright') {
      await pressWith(page, ['Control'], word === 'ctrlleft' ? 'ArrowLeft' : 'ArrowRight');
    } else if (word.startsWith('alt+')) {
      await pressWith(page, ['Alt'], `Key${word[4].toUpperCase()}`);
    } else if (/^f([1-9]|10)$/.test(word)) {
      await page.keyboard.press(word.toUpperCase());
    } else if (KEYS[word]) {
      await page.keyboard.press(KEYS[word]);
    } else {
      throw new Error(`script word the tests do not send: ${w.word}`);
    }
  }
  pointers.set(page, pointer);
  return screens;
}

// qx415-headless's screens for the same script: the same fields as the
// page's screen(), the last one (headed end) marked.
export function headlessScreens(headless, text, options = []) {
  const run = spawnSync(headless, [...options, '--attrs', '--drive', driveDir], { input: text, encoding: 'utf8' });
  if (run.error) throw run.error;
  const screens = [];
  const lines = run.stdout.split('\n');
  for (let i = 0; i < lines.length; i++) {
    const m = /^--- (screen \d+|end) cursor=(\d+),(\d+) shape=(\w+) ---$/.exec(lines[i]);
    if (!m) continue;
    const s = { end: m[1] === 'end', rows: [], attrs: [],
      cursor: { row: Number(m[2]), col: Number(m[3]), shape: m[4] } };
    for (let r = 0; r < 25; r++) {
      s.rows.push(lines[i + 1 + 2 * r]);
      const hex = lines[i + 2 + 2 * r];
      s.attrs.push(Array.from({ length: hex.length / 2 }, (_, k) => parseInt(hex.substr(2 * k, 2), 16)));
    }
    screens.push(s);
  }
  return { status: run.status, screens, stderr: run.stderr };
}

// The pixels of a PNG as RGBA (8-bit RGB or RGBA, any filter), enough for
// the pictures qx415-headless draws and the screenshots Chromium takes.
export function decodePng(buffer) {
  let width = 0, height = 0, type = 0;
  const data = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const kind = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error('unsupported PNG');
      type = body[9];
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const bpp = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * bpp;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? line[x - bpp] : 0, b = prev[x], c = x >= bpp ? prev[x - bpp] : 0;
      let p;
      switch (filter) {
        case 0: p = 0; break;
        case 1: p = a; break;
        case 2: p = b; break;
        case 3: p = (a + b) >> 1; break;
        case 4: {
          const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
          p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`PNG filter ${filter}`);
      }
      line[x] = (line[x] + p) & 0xFF;
    }
    for (let x = 0; x < width; x++) {
      line.copy(out, (y * width + x) * 4, x * bpp, x * bpp + 3);
      out[(y * width + x) * 4 + 3] = bpp === 4 ? line[x * bpp + 3] : 0xFF;
    }
    prev = line;
  }
  return { width, height, rgba: out };
}
