// The screen as text for assistive technology and the clipboard: the 25
// rows in a visually hidden element, a line naming the highlighted item
// and the cursor's row, and a polite live summary of what changed, given
// only once the screen has been still for a moment, so that an animation
// (a zooming window) is not read cell by cell. The rows are exactly those
// qx415-headless prints, and so is what a copy puts on the clipboard.

// Box drawing, blocks and shades: the frames and shadows, not words.
const FRAME = /[\u2500-\u259F\u25A0\u25AC\u25B2\u25BA\u25BC\u25C4]/;
const FRAMES = new RegExp(FRAME.source, 'g');

// The row's words: frames and shadows taken out, blanks run together.
export function cleanText(row) {
  return row.replace(FRAMES, ' ').replace(/\s+/g, ' ').trim();
}

// Items shown highlighted, in reading order: runs of one attribute on a
// row, holding a letter or digit and no frame, whose background differs
// from that of the cells on both sides while those two agree (a bar
// item, a menu's or list's bar, a picker's entry). Hot letters and
// disabled items change only the foreground; a window's row carries its
// frame.
export function highlightedItems(screen) {
  const items = [];
  screen.attrs.forEach((attrs, r) => {
    const text = Array.from(screen.rows[r]);
    for (let start = 0; start < attrs.length;) {
      let end = start + 1;
      while (end < attrs.length && attrs[end] === attrs[start]) end++;
      if (start > 0 && end < attrs.length) {
        const back = (a) => (a >> 4) & 7;
        const left = back(attrs[start - 1]), right = back(attrs[end]);
        const run = text.slice(start, end).join('');
        if (left === right && back(attrs[start]) !== left && /[\p{L}\p{N}]/u.test(run) && !FRAME.test(run))
          items.push(cleanText(run));
      }
      start = end;
    }
  });
  return items;
}

function cursorShows(screen) {
  return screen.cursor.shape !== 'hidden' && screen.cursor.row >= 1 && screen.cursor.row <= screen.rows.length;
}

// What the screen shows now, in a sentence or two: the highlighted items
// and the cursor's row.
export function describeScreen(screen) {
  const parts = [];
  const items = highlightedItems(screen);
  if (items.length) parts.push(`Highlighted: ${items.join(', ')}.`);
  if (cursorShows(screen)) {
    const { row, col } = screen.cursor;
    parts.push(`The cursor is on row ${row}, column ${col}: ${cleanText(screen.rows[row - 1]) || 'blank'}.`);
  }
  return parts.join(' ');
}

// Words as sentences: each ends with a full stop unless it ends with a
// mark of its own.
function sentences(words) {
  return words.map((w) => (/[.!?:]$/.test(w) ? w : w + '.')).join(' ');
}

// The characters of `row` that differ from `was` (the whole row when
// there was none), from the first that differs to the last.
function changedSpan(row, was) {
  const now = Array.from(row), then = was == null ? [] : Array.from(was);
  let first = 0, last = now.length - 1;
  while (first <= last && now[first] === then[first]) first++;
  while (last >= first && now[last] === then[last]) last--;
  return now.slice(first, last + 1).join('');
}

// What changed from `before` to `now`, for the live region: the words
// that appeared when a window or view opened (three rows or more
// changed), the highlighted item when it moved, the cursor's row when the
// cursor moved or its row changed. Empty when nothing worth saying changed.
export function summarizeChange(before, now) {
  const changed = now.rows.map((row, r) => (before && before.rows[r] === row ? -1 : r)).filter((r) => r >= 0);
  const parts = [];
  if (changed.length >= 3) {
    const words = changed.map((r) => cleanText(changedSpan(now.rows[r], before && before.rows[r]))).filter((w) => w);
    if (words.length) parts.push(sentences(words));
  }
  const items = highlightedItems(now).join(', ');
  if (items && (!before || items !== highlightedItems(before).join(', '))) parts.push(`Highlighted: ${items}.`);
  if (cursorShows(now)) {
    const { row, col } = now.cursor;
    const moved = !before || before.cursor.row !== row || before.cursor.col !== col;
    if (moved || changed.includes(row - 1))
      parts.push(`Cursor on row ${row}: ${cleanText(now.rows[row - 1]) || 'blank'}.`);
  }
  return parts.join(' ');
}

// The screen as qx415-headless prints it: 25 rows, each ended by a new line.
export function clipboardText(screen) {
  return screen.rows.map((row) => row + '\n').join('');
}

export const QUIET_MS = 250;   // the screen still this long: read what changed
const LONGEST_MS = 1000;       // a screen changing all along still updates the rows this often

export class ScreenText {
  // `elements`: rows (a container), now (the description), news (the live
  // region); `current()` gives the screen now ({rows, attrs, cursor}) or null.
  constructor(elements, current) {
    this.el = elements;
    this.current = current;
    this.rows = [];
    for (let r = 0; r < 25; r++) {
      const row = document.createElement('div');
      this.el.rows.append(row);
      this.rows.push(row);
    }
    this.announced = null;  // the screen the live region spoke of last
    this.timer = 0;
    this.pendingSince = null;
  }

  // The screen changed: update once it is still, and while it keeps
  // changing at most every LONGEST_MS without a word in the live region.
  changed() {
    const now = performance.now();
    if (this.pendingSince === null) this.pendingSince = now;
    clearTimeout(this.timer);
    if (now - this.pendingSince >= LONGEST_MS) {
      this.pendingSince = now;
      this.show(this.current(), false);
    }
    this.timer = setTimeout(() => this.settle(), QUIET_MS);
  }

  settle() {
    this.timer = 0;
    this.pendingSince = null;
    this.show(this.current(), true);
  }

  // The screen a run left, once it has ended.
  ended(screen) {
    clearTimeout(this.timer);
    this.timer = 0;
    this.pendingSince = null;
    this.show(screen, true);
  }

  show(screen, announce) {
    if (!screen) return;
    screen.rows.forEach((text, r) => {
      if (this.rows[r] && this.rows[r].textContent !== text) this.rows[r].textContent = text;
    });
    const description = describeScreen(screen);
    if (this.el.now.textContent !== description) this.el.now.textContent = description;
    if (!announce) return;
    const news = summarizeChange(this.announced, screen);
    this.announced = screen;
    if (news) this.el.news.textContent = news;
  }
}
