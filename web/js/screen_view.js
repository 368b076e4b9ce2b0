// The PC's screen on the page: a canvas scaled to fit the window, the
// cursor's cell laid over it and blinking by a CSS animation (the
// compositor's work, no timer), and blinking characters redrawn, just
// their cells, at the PC's text blink rate. Nothing runs while nothing on
// the screen blinks, or while the tab is hidden.
//
// Scaling: by a whole number of display pixels while the screen fits at
// its own size or more (every pixel crisp), smoothly below that. On a
// narrow or portrait window the panel goes below the screen (the
// stylesheet's NARROW query) and the screen fits the window itself.

export const FRAME_MS = 1000 / 70;       // the PC's display refresh
export const TEXT_MS = 32 * FRAME_MS;    // blinking text's period
export const NARROW = '(max-width: 879.98px), (orientation: portrait)';
const SCREEN_W = 640, SCREEN_H = 400;    // 40 columns are drawn twice as wide

// How the screen fits a space of `width` x `height` CSS pixels on a
// display of `ratio` display pixels to one CSS pixel: its size in CSS
// pixels and whether its pixels stay crisp.
export function fitScreen(width, height, ratio) {
  let scale = Math.min(width * ratio / SCREEN_W, height * ratio / SCREEN_H);
  const crisp = scale >= 1;
  if (crisp) scale = Math.floor(scale);
  return { width: SCREEN_W * scale / ratio, height: SCREEN_H * scale / ratio, crisp };
}

export class ScreenView {
  constructor(canvas, cursor, box) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    this.cursor = cursor;
    this.cursorContext = cursor.getContext('2d');
    this.cursorImage = this.cursorContext.createImageData(8, 16);
    this.box = box;
    this.image = null;      // the screen with blinking text shown, no cursor
    this.dark = null;       // the same with blinking text dark, while any blinks
    this.blinking = [];     // runs of blinking cells: row, column, count, ...
    this.textTimer = 0;
    this.textDark = false;  // the phase the canvas shows blinking cells in
    this.cursorAt = null;   // { row, col } while the cursor shows
    this.narrow = window.matchMedia(NARROW);
    this.narrow.addEventListener('change', () => this.fit());
    window.addEventListener('resize', () => this.fit());
    document.addEventListener('visibilitychange', () => this.scheduleText());
  }

  get cols() { return this.image ? this.image.width / 8 : 80; }
  get rows() { return this.image ? this.image.height / 16 : 25; }

  // One picture from the program: see qx415_js_present.
  present(frame) {
    if (!this.image || this.image.width !== frame.width || this.image.height !== frame.height) {
      this.canvas.width = frame.width;
      this.canvas.height = frame.height;
      this.image = this.context.createImageData(frame.width, frame.height);
      this.fit();
    }
    this.image.data.set(frame.pixels);
    this.context.putImageData(this.image, 0, 0);
    this.blinking = frame.blinking;
    if (frame.dark) {
      if (!this.dark || this.dark.data.length !== frame.dark.length)
        this.dark = this.context.createImageData(frame.width, frame.height);
      this.dark.data.set(frame.dark);
    } else {
      this.dark = null;
    }
    this.textDark = false;
    this.scheduleText();
    this.showCursor(frame.cursor);
  }

  // Nothing blinks any more: the run is over.
  still() {
    this.blinking = [];
    this.dark = null;
    this.scheduleText();
    this.showCursor(null);
  }

  showCursor(cursor) {
    if (!cursor) {
      this.cursorAt = null;
      this.cursor.hidden = true;
      return;
    }
    this.cursorImage.data.set(cursor.pixels);
    this.cursorContext.putImageData(this.cursorImage, 0, 0);
    this.cursorAt = { row: cursor.row, col: cursor.col };
    this.placeCursor();
    if (!this.cursor.hidden) return;
    this.cursor.hidden = false;
    // The blink keeps the PC's phase (counted from the page's start), as
    // the text's does, however often the cursor comes and goes.
    for (const a of this.cursor.getAnimations()) a.startTime = 0;
  }

  placeCursor() {
    if (!this.cursorAt) return;
    const w = parseFloat(this.canvas.style.width) / this.cols, h = parseFloat(this.canvas.style.height) / this.rows;
    const s = this.cursor.style;
    s.left = `${this.cursorAt.col * w}px`;
    s.top = `${this.cursorAt.row * h}px`;
    s.width = `${w}px`;
    s.height = `${h}px`;
  }

  // Blinking text: one timer to the next change of phase, and only while
  // some cell blinks and the page can be seen.
  scheduleText() {
    clearTimeout(this.textTimer);
    this.textTimer = 0;
    const wanted = this.blinking.length > 0 && this.dark && !document.hidden;
    if (!wanted) {
      if (this.textDark && this.image) this.drawBlinking(this.image);
      this.textDark = false;
      return;
    }
    const now = performance.now();
    const dark = Math.floor(now / (TEXT_MS / 2)) % 2 === 1;
    if (dark !== this.textDark) {
      this.drawBlinking(dark ? this.dark : this.image);
      this.textDark = dark;
    }
    const next = (Math.floor(now / (TEXT_MS / 2)) + 1) * (TEXT_MS / 2);
    this.textTimer = setTimeout(() => this.scheduleText(), next - now);
  }

  drawBlinking(image) {
    const b = this.blinking;
    for (let i = 0; i < b.length; i += 3)
      this.context.putImageData(image, 0, 0, b[i + 1] * 8, b[i] * 16, b[i + 2] * 8, 16);
  }

  // The screen at the largest size that fits: in the window itself on a
  // narrow or portrait window, beside the panel otherwise.
  fit() {
    const ratio = window.devicePixelRatio || 1;
    let width, height;
    if (this.narrow.matches) {
      width = document.documentElement.clientWidth;
      height = window.innerHeight;
    } else {
      ({ width, height } = this.box.getBoundingClientRect());
    }
    const size = fitScreen(width, height, ratio);
    for (const c of [this.canvas, this.cursor]) c.classList.toggle('crisp', size.crisp);
    this.canvas.style.width = `${size.width}px`;
    this.canvas.style.height = `${size.height}px`;
    this.placeCursor();
  }
}
