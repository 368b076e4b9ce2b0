// The QX415 page: the emulated PC's screen on a canvas (js/screen_view.js),
// keys, pointer and wheel (js/wheel.js) into it, the visitor's files onto
// its drive C: (js/uploads.js), the start-up choices, the screen's text
// for assistive technology and the clipboard (js/screen_text.js), what
// the visitor reads when something fails (js/failures.js), and the test
// hook window.qx415.

import { failure } from './js/failures.js';
import { setIcon } from './js/icon.js';
import { clipboardText, ScreenText } from './js/screen_text.js';
import { ScreenView } from './js/screen_view.js';
import { Uploads } from './js/uploads.js';
import { WheelNotches } from './js/wheel.js';

const ADAPTERS = ['mono', 'cga', 'ega', 'mcga', 'vga'];
const BELL_MS = 120;
const TITLE = document.title.replace(/ — .*$/, '');
const early = window.qx415Early;

const $ = (id) => document.getElementById(id);

// Ctrl+M, which the program never gets: from the screen to the page's
// controls and back.
function isFocusKey(e) {
  return e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey && (e.code === 'KeyM' || e.key.toLowerCase() === 'm');
}

// A fault of the program's runtime (a trap, memory the browser refused),
// as thrown out of the program or out of a call into it.
function isFault(err) {
  return err instanceof WebAssembly.RuntimeError || (err instanceof RangeError && /memory/i.test(err.message));
}

class Page {
  constructor(choices) {
    this.choices = choices;
    this.canvas = $('screen');
    this.view = new ScreenView(this.canvas, $('cursor'), $('screen-box'));
    this.text = new ScreenText({ rows: $('screen-rows'), now: $('screen-now'), news: $('screen-news') },
      () => this.currentScreen());
    this.module = null;
    this.ready = new Promise((resolve) => { this.becameReady = resolve; });
    this.uploads = new Uploads($('uploads'), (name, bytes) => this.upload(name, bytes), this.ready);
    this.wheel = new WheelNotches();
    this.running = false;
    this.everStarted = false;
    this.finished = false;   // a run ended and no other has started
    this.dead = false;        // the program's runtime cannot go on
    this.lastEnd = null;      // { status, message, screen } of the run that ended
    this.startWaiter = null;  // resolves the program's wait for the next run
    this.restartAsked = false;
    this.sleeper = null;      // { done(v), wakeOnInput, forever }
    this.idleWaiters = [];
    this.audio = null;
    this.oscillator = null;
    this.pointerUnits = null;
    this.focusPress = false;  // the press that brought the focus back is still down
    this.keyAt = null;        // time stamp of the last key not yet shown
    // For the benchmark (web/bench): times since the page's navigation began.
    this.stats = { firstIdleMs: null, loadToSplashMs: null, keyToPresentMs: [] };
  }

  // --- Calls from the program (src/frontends/web/page) ---

  sleep(ms, wakeOnInput) {
    return new Promise((resolve) => {
      let timer = 0;
      const done = (woken) => {
        if (timer) clearTimeout(timer);
        this.sleeper = null;
        resolve(woken ? 1 : 0);
      };
      if (ms >= 0) timer = setTimeout(() => done(false), ms);
      // A sleep until input follows the program's idle(), which settled the
      // waiters then; later ones settle at once (whenIdle).
      this.sleeper = { done, wakeOnInput, forever: ms < 0 };
    });
  }

  present(frame) {
    this.view.present(frame);
    this.text.changed();
    // The first picture after the program first waited: the splash, complete.
    if (this.stats.loadToSplashMs === null && this.stats.firstIdleMs !== null)
      this.stats.loadToSplashMs = performance.now();
    if (this.keyAt !== null) {
      this.stats.keyToPresentMs.push(performance.now() - this.keyAt);
      this.keyAt = null;
    }
  }

  tone(on, hz) {
    if (!this.audio || this.audio.state !== 'running') return;
    if (on && !this.oscillator) {
      const o = this.audio.createOscillator();
      const gain = this.audio.createGain();
      o.type = 'square';
      o.frequency.value = hz;
      gain.gain.value = 0.05;
      o.connect(gain).connect(this.audio.destination);
      o.start();
      o.stop(this.audio.currentTime + BELL_MS / 1000);  // a bell, never a stuck tone
      o.onended = () => { if (this.oscillator === o) this.oscillator = null; };
      this.oscillator = o;
    } else if (!on && this.oscillator) {
      this.oscillator.stop();
      this.oscillator = null;
    }
  }

  idleWanted() {
    if (this.stats.firstIdleMs === null) this.stats.firstIdleMs = performance.now();
    return this.idleWaiters.length > 0;
  }

  idle(json) { this.settleIdle(() => JSON.parse(json)); }

  waitForStart() {
    return new Promise((resolve) => {
      this.startWaiter = resolve;
      if (!this.everStarted || this.restartAsked) this.start();
    });
  }

  // `how`: 0 by itself (or halted), 1 with an exception, 2 out of memory.
  ended(status, how, message, screen) {
    this.running = false;
    this.lastEnd = { status, message, screen };
    this.view.still();
    this.tone(false, 0);
    this.text.ended(screen);
    if (this.restartAsked) return;  // the next run starts at once
    this.finished = true;
    if (how === 2) {
      this.fail('memory');
    } else if (how === 1) {
      this.fail('exception', { message });
    } else {
      $('ended-text').textContent = `The program has ended (exit status ${status}).`;
      $('ended').hidden = false;
      $('start-again').focus();
      this.setState('ended');
    }
    this.settleIdle(() => null);
  }

  // --- The page's side ---

  setState(state) { document.title = `${TITLE} — ${state}`; }

  // The runtime is up: keys typed so far go to the program (which keeps
  // them for its first run), and from now on each key as it comes.
  runtimeReady() {
    removeEventListener('keydown', early.listener);
    for (const k of early.keys) this.sendKey(k.key, k.code, k.modifiers);
    early.keys.length = 0;
    setIcon((c) => {
      const p = this.module._qx415_glyph(c);
      return this.module.HEAPU8.subarray(p, p + 16);
    });
    this.becameReady();
  }

  start() {
    if (!this.startWaiter) return;
    const c = this.choices;
    const code = ADAPTERS.indexOf(c.adapter) * 4 + (c.pointing ? 2 : 0) + (c.mouse ? 1 : 0);
    const resolve = this.startWaiter;
    this.startWaiter = null;
    this.everStarted = true;
    this.restartAsked = false;
    this.running = true;
    this.finished = false;
    $('ended').hidden = true;
    $('failure').hidden = true;
    this.canvas.focus();
    this.setState('running');
    resolve(code);
  }

  // Starts the program again with the form's choices, ending a run first.
  restart() {
    this.choices = readForm();
    const c = this.choices;
    const query = '?' + new URLSearchParams({
      adapter: c.adapter, mouse: c.mouse ? '1' : '0', pointing: c.pointing ? '1' : '0' });
    if (this.dead) {
      location.search = query;  // a runtime that faulted starts afresh only in a new page
      return;
    }
    history.replaceState(null, '', query);
    if (this.running) {
      this.restartAsked = true;
      this.call(() => this.module._qx415_stop());
      if (this.sleeper) this.sleeper.done(true);
    } else {
      this.start();
    }
  }

  // Says what failed (js/failures.js), with the one button that can help.
  fail(kind, details) {
    const f = failure(kind, details);
    removeEventListener('keydown', early.listener);  // keys no program will take are the browser's again
    const action = $('failure-action');
    action.hidden = !f.action;
    action.textContent = f.action === 'restart' ? 'Start it again' : 'Reload the page';
    action.onclick = f.action === 'restart' ? () => this.restart() : () => location.reload();
    // Without a program that can run, the controls that need one would not help.
    early.show(f.text, this.everStarted, !f.action);
    (f.action ? action : $('failure-text')).focus();
  }

  // The runtime faulted (a trap, or memory refused): it cannot go on.
  crashed(what) {
    if (this.dead) return;
    this.dead = true;
    this.running = false;
    this.finished = true;
    this.view.still();
    const message = String(what && what.message !== undefined ? `${what.name}: ${what.message}` : what)
      .replace(/\. Build with .*$/, '').replace(/^Aborted\((.*)\)$/, '$1');
    this.fail(/OOM|out of memory|enlarge memory|allocation failed/i.test(message) ? 'memory-fatal' : 'trap',
      { message });
    this.settleIdle(() => null);
  }

  // A call into the program from the page: a fault in it ends the runtime.
  call(f) {
    if (this.dead || !this.module) return undefined;
    try {
      return f();
    } catch (err) {
      if (!isFault(err)) throw err;
      this.crashed(err);
      return undefined;
    }
  }

  // Input reached the program's backlog: a sleep that waits for it ends.
  woke() {
    if (this.sleeper && this.sleeper.wakeOnInput) this.sleeper.done(true);
  }

  screen() {
    return JSON.parse(this.module.UTF8ToString(this.module._qx415_screen_json()));
  }

  // The screen now: the running program's, or the one the last run left.
  currentScreen() {
    if (this.running) return this.call(() => this.screen()) || null;
    return this.lastEnd ? this.lastEnd.screen : null;
  }

  settleIdle(snapshot) {
    if (!this.idleWaiters.length) return;
    const waiters = this.idleWaiters;
    this.idleWaiters = [];
    const s = snapshot();
    for (const w of waiters) w(s);
  }

  // A promise of the screen at the program's next poll with nothing
  // waiting (at once when it is waiting for input now; null once it ended).
  whenIdle() {
    return new Promise((resolve) => {
      this.idleWaiters.push(resolve);
      if (this.finished) this.settleIdle(() => null);
      else if (this.sleeper && this.sleeper.forever) this.settleIdle(() => this.screen());
    });
  }

  withString(s, f) {
    const m = this.module;
    const size = m.lengthBytesUTF8(s) + 1;
    const p = m._malloc(size);
    m.stringToUTF8(s, p, size);
    try { return f(p); } finally { m._free(p); }
  }

  // A key event's key and code to the program (modifier bits: 1 Shift,
  // 2 Ctrl, 4 Alt, 8 Meta); true when it is a PC key, which it took.
  sendKey(key, code, modifiers) {
    return this.call(() => this.withString(key, (k) => this.withString(code,
      (c) => this.module._qx415_key(k, c, modifiers))));
  }

  key(e) {
    if (isFocusKey(e)) {
      e.preventDefault();
      this.moveFocus(e.target);
      return;
    }
    if (isFormControl(e.target) || !this.module || this.finished) return;
    this.unlockAudio();
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    if (!this.sendKey(e.key, e.code, mods)) return;
    e.preventDefault();
    this.keyAt = e.timeStamp;
    this.woke();
  }

  // From the screen to the first of the page's controls, from them back.
  moveFocus(from) {
    if (from === this.canvas || !(from instanceof Element) || !from.closest('aside, #failure')) {
      const first = [...document.querySelectorAll('#failure button, aside button, aside select, aside input')]
        .find((c) => c.offsetParent !== null && !c.disabled);
      if (first) first.focus();
    } else {
      this.canvas.focus();
    }
  }

  pointer(e) {
    if (!this.running || !this.view.image) return;
    const r = this.canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) / r.width * this.view.cols * 8);
    const y = Math.floor((e.clientY - r.top) / r.height * this.view.rows * 8);
    if (this.pointerUnits && this.pointerUnits[0] === x && this.pointerUnits[1] === y) return;
    this.pointerUnits = [x, y];
    this.call(() => this.module._qx415_pointer(x, y));
    this.woke();
  }

  buttons(e) {
    if (!this.running) return;
    this.unlockAudio();
    e.preventDefault();
    // A click that only brings the keyboard focus back to the screen is no
    // button press, in either mode.
    if (e.type === 'pointerdown' && !(document.hasFocus() && document.activeElement === this.canvas)) {
      this.canvas.focus();
      this.focusPress = true;
      return;
    }
    if (this.focusPress) {
      if (e.type === 'pointerup') this.focusPress = false;
      return;
    }
    this.pointer(e);
    this.call(() => this.module._qx415_buttons(e.buttons));
    this.woke();
  }

  scroll(e) {
    if (!this.running) return;
    e.preventDefault();
    const arrow = this.wheel.feed(e.deltaY, e.deltaMode, e.timeStamp);
    if (!arrow) return;
    this.call(() => this.module._qx415_wheel(arrow < 0 ? 1 : 0));
    this.woke();
  }

  // A file for C:\UPLOADS; returns its DOS name or throws why not.
  upload(name, bytes) {
    if (this.dead) throw new Error('the program has stopped');
    const m = this.module;
    const data = m._malloc(Math.max(1, bytes.length));
    if (!data) throw new Error('there is not enough memory for it');
    try {
      m.HEAPU8.set(bytes, data);
      const answer = this.withString(name, (n) => m.UTF8ToString(m._qx415_upload(n, data, bytes.length)));
      if (answer.startsWith('\n')) throw new Error(answer.slice(1));
      return answer;
    } finally {
      m._free(data);
    }
  }

  // The screen's rows onto the clipboard: a copy event while nothing of
  // the page's own text is selected.
  copy(e) {
    const selection = document.getSelection();
    if (selection && !selection.isCollapsed && !$('screen-text').contains(selection.anchorNode)) return;
    const screen = this.currentScreen();
    if (!screen) return;
    e.clipboardData.setData('text/plain', clipboardText(screen));
    e.preventDefault();
    $('copy-status').textContent = `Copied the screen's ${screen.rows.length} rows.`;
  }

  async copyButton() {
    if (document.execCommand('copy')) return;
    const screen = this.currentScreen();
    if (!screen) return;
    await navigator.clipboard.writeText(clipboardText(screen));
    $('copy-status').textContent = `Copied the screen's ${screen.rows.length} rows.`;
  }

  unlockAudio() {
    if (!this.audio && window.AudioContext) this.audio = new AudioContext();
    if (this.audio && this.audio.state === 'suspended') this.audio.resume();
  }
}

function isFormControl(target) {
  return target instanceof HTMLElement && target.closest('input, select, button, textarea, a') !== null;
}

function readForm() {
  return { adapter: $('adapter').value, mouse: $('mouse').checked, pointing: $('pointing').checked };
}

// An address's choice switched off; an absent one stays on.
const off = (value) => ['0', 'no', 'false', 'off'].includes((value || '1').toLowerCase());

function choicesFromUrl() {
  const params = new URLSearchParams(location.search);
  const adapter = (params.get('adapter') || 'vga').toLowerCase();
  return {
    adapter: ADAPTERS.includes(adapter) ? adapter : 'vga',
    mouse: !off(params.get('mouse')),
    pointing: !off(params.get('pointing')),  // a browser is where people click
  };
}

function listen(page) {
  window.addEventListener('keydown', (e) => page.key(e));
  const canvas = page.canvas;
  canvas.addEventListener('pointermove', (e) => page.pointer(e));
  canvas.addEventListener('pointerdown', (e) => page.buttons(e));
  canvas.addEventListener('pointerup', (e) => page.buttons(e));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('wheel', (e) => page.scroll(e), { passive: false });
  document.addEventListener('dragover', (e) => { e.preventDefault(); e.dataTransfer.dropEffect = 'copy'; });
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    const items = Array.from(e.dataTransfer.items || []).filter((i) => i.kind === 'file');
    const folders = items.map((i) => Boolean(i.webkitGetAsEntry && i.webkitGetAsEntry()?.isDirectory));
    page.uploads.add(e.dataTransfer.files, folders);
  });
  $('choose-files').addEventListener('click', () => $('files').click());
  $('files').addEventListener('change', (e) => {
    page.uploads.add(e.target.files);
    e.target.value = '';
  });
  document.addEventListener('copy', (e) => page.copy(e));
  $('copy-screen').addEventListener('click', () => page.copyButton());
  $('back-to-screen').addEventListener('click', () => page.canvas.focus());
  $('choices').addEventListener('submit', (e) => { e.preventDefault(); page.restart(); });
  $('start-again').addEventListener('click', () => page.restart());
  // A fault out of the program's own run reaches the page as an error
  // nobody caught.
  window.addEventListener('unhandledrejection', (e) => {
    if (!isFault(e.reason)) return;
    e.preventDefault();
    page.crashed(e.reason);
  });
  window.addEventListener('error', (e) => {
    if (!isFault(e.error)) return;
    e.preventDefault();
    page.crashed(e.error);
  });
}

// The server's answer for one of the page's files, for the failure's sentence.
async function probe(file) {
  try {
    const r = await fetch(new URL(file, import.meta.url), { method: 'HEAD', cache: 'no-store' });
    return { status: r.status, statusText: r.statusText };
  } catch {
    return {};
  }
}

// Fetches and compiles qx415.wasm for Emscripten, saying what failed.
async function instantiate(page, imports, receive) {
  let response;
  try {
    response = await fetch(new URL('qx415.wasm', import.meta.url), { credentials: 'same-origin' });
  } catch {
    return page.fail('wasm', {});
  }
  if (!response.ok) return page.fail('wasm', { status: response.status, statusText: response.statusText });
  try {
    const streaming = WebAssembly.instantiateStreaming &&
      (response.headers.get('Content-Type') || '').startsWith('application/wasm');
    const result = streaming ? await WebAssembly.instantiateStreaming(response, imports)
      : await WebAssembly.instantiate(await response.arrayBuffer(), imports);
    receive(result.instance, result.module);
  } catch (err) {
    page.fail('bad-wasm', { message: err.message });
  }
  return undefined;
}

async function main() {
  const page = new Page(choicesFromUrl());
  $('adapter').value = page.choices.adapter;
  $('mouse').checked = page.choices.mouse;
  $('pointing').checked = page.choices.pointing;
  window.qx415 = {
    screen: () => (page.running ? page.screen() : null),
    idle: () => page.whenIdle(),
    upload: (name, bytes) => page.upload(name, bytes),
    // How the last run ended: its status, a message and its last screen.
    ended: () => (page.finished ? page.lastEnd : null),
    stats: () => page.stats,
    // For the tests: the program traps ('trap') or runs out of memory
    // ('memory') at the end of its next wait, as a fault would make it.
    fault: (kind) => page.call(() => page.module._qx415_fault(kind === 'trap' ? 1 : 2)),
  };
  listen(page);
  if (location.protocol === 'file:') return;  // index.html has said why nothing runs
  if (typeof WebAssembly !== 'object') {
    page.fail('no-wasm');
    return;
  }
  let createQx415;
  try {
    ({ default: createQx415 } = await import('./qx415.js'));
  } catch {
    page.fail('script', await probe('qx415.js'));
    return;
  }
  // The program starts as soon as the runtime is up, before the promise settles.
  await createQx415({
    page,
    preRun: [(module) => { page.module = module; }],
    onRuntimeInitialized: () => page.runtimeReady(),
    instantiateWasm: (imports, receive) => {
      instantiate(page, imports, receive);
      return {};
    },
    onAbort: (what) => page.crashed(what),
  }).catch((err) => page.crashed(err));
}

main();
