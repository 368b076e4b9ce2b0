// The QX415 page: the emulated PC's screen on a canvas, keys, pointer and
// wheel into it, dropped files onto its drive C:, the start-up choices,
// and the test hook window.qx415 (screen() and idle()).

import createQx415 from './qx415.js';

const ADAPTERS = ['mono', 'cga', 'ega', 'mcga', 'vga'];
const FRAME_MS = 1000 / 70;  // the PC's display refresh
const WHEEL_STEP = 50;       // pixels of wheel travel for one Up or Down
const BELL_MS = 120;

const $ = (id) => document.getElementById(id);

class Page {
  constructor(choices) {
    this.choices = choices;
    this.canvas = $('screen');
    this.context = this.canvas.getContext('2d', { alpha: false });
    this.image = null;
    this.running = false;
    this.everStarted = false;
    this.finished = false;   // a run ended and no other has started
    this.lastEnd = null;      // { status, message, screen } of the run that ended
    this.startWaiter = null;  // resolves the program's wait for the next run
    this.restartAsked = false;
    this.sleeper = null;      // { done(v), wakeOnInput, forever }
    this.idleWaiters = [];
    this.blinkTimer = 0;
    this.blinkPhase = -1;
    this.audio = null;
    this.oscillator = null;
    this.pointerUnits = null;
    this.focusPress = false;  // the press that brought the focus back is still down
    this.wheel = 0;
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

  present(pixels, width, height, blinks) {
    if (!this.image || this.image.width !== width || this.image.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
      this.image = this.context.createImageData(width, height);
      this.fit();
    }
    this.image.data.set(pixels);
    this.context.putImageData(this.image, 0, 0);
    // The first picture after the program first waited: the splash, complete.
    if (this.stats.loadToSplashMs === null && this.stats.firstIdleMs !== null)
      this.stats.loadToSplashMs = performance.now();
    if (this.keyAt !== null) {
      this.stats.keyToPresentMs.push(performance.now() - this.keyAt);
      this.keyAt = null;
    }
    this.blink(blinks);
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

  ended(status, message, screen) {
    this.running = false;
    this.finished = true;
    this.lastEnd = { status, message, screen };
    this.blink(false);
    this.tone(false, 0);
    if (this.restartAsked) return;  // the next run starts at once
    $('ended-text').textContent =
      `The program has ended (exit status ${status}).` + (message ? ` ${message}` : '');
    $('ended').hidden = false;
    $('start-again').focus();
    this.settleIdle(() => null);
  }

  // --- The page's side ---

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
    this.canvas.focus();
    resolve(code);
  }

  // Starts the program again with the form's choices, ending a run first.
  restart() {
    this.choices = readForm();
    const c = this.choices;
    history.replaceState(null, '', '?' + new URLSearchParams({
      adapter: c.adapter, mouse: c.mouse ? '1' : '0', pointing: c.pointing ? '1' : '0' }));
    if (this.running) {
      this.restartAsked = true;
      this.module._qx415_stop();
      if (this.sleeper) this.sleeper.done(true);
    } else {
      this.start();
    }
  }

  // Input reached the program's backlog: a sleep that waits for it ends.
  woke() {
    if (this.sleeper && this.sleeper.wakeOnInput) this.sleeper.done(true);
  }

  screen() {
    return JSON.parse(this.module.UTF8ToString(this.module._qx415_screen_json()));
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

  // Blinking text and the cursor, at the PC's rates: the cursor every 8
  // frames, text every 16. No timer runs while nothing blinks.
  blink(on) {
    if (!on) {
      clearInterval(this.blinkTimer);
      this.blinkTimer = 0;
      this.blinkPhase = -1;
      return;
    }
    if (this.blinkTimer) return;
    this.blinkTimer = setInterval(() => {
      const frame = Math.floor(performance.now() / FRAME_MS);
      const phase = (frame >> 3) & 3;  // bit 0: cursor off, bit 1: text off
      if (phase === this.blinkPhase) return;
      this.blinkPhase = phase;
      this.module._qx415_redraw((phase & 2) ? 0 : 1, (phase & 1) ? 0 : 1);
    }, FRAME_MS * 4);
  }

  // The largest whole multiple of the screen's pixels that fits, in the
  // display's own pixels, so that every one stays crisp.
  fit() {
    if (!this.image) return;
    const dpr = window.devicePixelRatio || 1;
    const box = $('screen-box').getBoundingClientRect();
    const width = 640, height = 400;  // 40 columns are drawn twice as wide
    const scale = Math.max(1, Math.floor(Math.min(box.width * dpr / width, box.height * dpr / height)));
    this.canvas.style.width = `${width * scale / dpr}px`;
    this.canvas.style.height = `${height * scale / dpr}px`;
  }

  withString(s, f) {
    const m = this.module;
    const size = m.lengthBytesUTF8(s) + 1;
    const p = m._malloc(size);
    m.stringToUTF8(s, p, size);
    try { return f(p); } finally { m._free(p); }
  }

  key(e) {
    if (!this.running || isFormControl(e.target)) return;
    this.unlockAudio();
    const mods = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
    const taken = this.withString(e.key, (k) => this.withString(e.code, (c) => this.module._qx415_key(k, c, mods)));
    if (!taken) return;
    e.preventDefault();
    this.keyAt = e.timeStamp;
    this.woke();
  }

  pointer(e) {
    if (!this.running || !this.image) return;
    const r = this.canvas.getBoundingClientRect();
    const cols = this.image.width / 8, rows = this.image.height / 16;
    const x = Math.floor((e.clientX - r.left) / r.width * cols * 8);
    const y = Math.floor((e.clientY - r.top) / r.height * rows * 8);
    if (this.pointerUnits && this.pointerUnits[0] === x && this.pointerUnits[1] === y) return;
    this.pointerUnits = [x, y];
    this.module._qx415_pointer(x, y);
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
    this.module._qx415_buttons(e.buttons);
    this.woke();
  }

  scroll(e) {
    if (!this.running) return;
    e.preventDefault();
    const pixels = e.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? e.deltaY : e.deltaY * WHEEL_STEP;
    this.wheel += pixels;
    while (Math.abs(this.wheel) >= WHEEL_STEP) {
      const up = this.wheel < 0;
      this.wheel += up ? WHEEL_STEP : -WHEEL_STEP;
      this.module._qx415_wheel(up ? 1 : 0);
    }
    this.woke();
  }

  // A file for C:\UPLOADS; returns its DOS name or throws why not.
  upload(name, bytes) {
    const m = this.module;
    const data = m._malloc(Math.max(1, bytes.length));
    try {
      m.HEAPU8.set(bytes, data);
      const answer = this.withString(name, (n) => m.UTF8ToString(m._qx415_upload(n, data, bytes.length)));
      if (answer.startsWith('\n')) throw new Error(answer.slice(1));
      return answer;
    } finally {
      m._free(data);
    }
  }

  async uploadFiles(files) {
    const list = $('uploads');
    for (const file of files) {
      const item = document.createElement('li');
      try {
        const name = this.upload(file.name, new Uint8Array(await file.arrayBuffer()));
        item.textContent = `C:\\UPLOADS\\${name}`;
        item.title = file.name;
      } catch (err) {
        item.textContent = `${file.name}: ${err.message}`;
        item.className = 'error';
      }
      list.append(item);
    }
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
  };
  window.addEventListener('keydown', (e) => page.key(e));
  window.addEventListener('resize', () => page.fit());
  const canvas = page.canvas;
  canvas.addEventListener('pointermove', (e) => page.pointer(e));
  canvas.addEventListener('pointerdown', (e) => page.buttons(e));
  canvas.addEventListener('pointerup', (e) => page.buttons(e));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('wheel', (e) => page.scroll(e), { passive: false });
  document.addEventListener('dragover', (e) => { e.preventDefault(); e.dataTransfer.dropEffect = 'copy'; });
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    page.uploadFiles(e.dataTransfer.files);
  });
  $('files').addEventListener('change', (e) => {
    page.uploadFiles(e.target.files);
    e.target.value = '';
  });
  $('choices').addEventListener('submit', (e) => { e.preventDefault(); page.restart(); });
  $('start-again').addEventListener('click', () => page.restart());
  // The program starts as soon as the runtime is up, before the promise settles.
  await createQx415({ page, preRun: [(module) => { page.module = module; }] });
}

main().catch((err) => {
  $('ended-text').textContent = `The page could not start: ${err.message || err}`;
  $('ended').hidden = false;
});
