// The page's modules that decide without a browser: the wheel's notches,
// the screen's highlighted items and what a change is read as, how the
// screen fits a window, which failures offer a button, which files are
// refused before they are read.
//   node --test web/test/modules_test.mjs

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { failure } from '../js/failures.js';
import { clipboardText, cleanText, describeScreen, highlightedItems, summarizeChange } from '../js/screen_text.js';
import { fitScreen } from '../js/screen_view.js';
import { MAX_BYTES, refusal } from '../js/uploads.js';
import { MIN_INTERVAL_MS, WheelNotches } from '../js/wheel.js';

const PIXEL = 0, LINE = 1, PAGE = 2;

describe('the wheel gives one arrow a notch', () => {
  // Each case: wheel events as [deltaY, deltaMode, time], the arrows wanted.
  const cases = [
    { name: 'a notch of 100 px', events: [[100, PIXEL, 0]], arrows: [1] },
    { name: 'a notch of 120 px, then another', events: [[120, PIXEL, 0], [120, PIXEL, 200]], arrows: [1, 1] },
    { name: 'five notches of 120 px never make six arrows',
      events: [0, 1, 2, 3, 4].map((i) => [120, PIXEL, i * 100]), arrows: [1, 1, 1, 1, 1] },
    { name: 'a notch split into three pieces', events: [[40, PIXEL, 0], [40, PIXEL, 5], [40, PIXEL, 10]],
      arrows: [0, 0, 1] },
    { name: 'a touchpad: small deltas, an arrow a notch of travel',
      events: Array.from({ length: 25 }, (_, i) => [10, PIXEL, i * 16]), arrows: Array.from({ length: 25 },
        (_, i) => (i === 9 || i === 19 ? 1 : 0)) },
    { name: 'a line notch of 3 lines (Firefox)', events: [[3, LINE, 0], [-3, LINE, 100]], arrows: [1, -1] },
    { name: 'a page notch', events: [[1, PAGE, 0]], arrows: [1] },
    { name: 'the pieces of one line notch within the interval',
      events: [[1, LINE, 0], [1, LINE, 8], [1, LINE, MIN_INTERVAL_MS - 1], [1, LINE, MIN_INTERVAL_MS + 10]],
      arrows: [1, 0, 0, 1] },
    { name: 'a turn back starts a new notch', events: [[60, PIXEL, 0], [-60, PIXEL, 100], [-60, PIXEL, 110]],
      arrows: [0, 0, -1] },
    { name: 'no vertical travel', events: [[0, PIXEL, 0]], arrows: [0] },
  ];
  for (const c of cases) {
    test(c.name, () => {
      const wheel = new WheelNotches();
      assert.deepEqual(c.events.map(([d, m, t]) => wheel.feed(d, m, t)), c.arrows);
    });
  }
});

// A screen of a few rows: `rows` as text, `attrs` as one letter a cell
// from `key` (a: the bar, b: a highlight on it, ...).
function screen(rows, attrs, key, cursor = { row: 1, col: 1, shape: 'hidden' }) {
  return { rows, attrs: attrs.map((line) => Array.from(line, (ch) => key[ch])), cursor };
}

describe("the screen's text", () => {
  // A bar (grey, 70h) with "Two" highlighted (07h) and hot letters (7Fh)
  // over a blue desktop (17h) and its shadow (08h); a pull-down (70h, its
  // frame in it) with "beta" highlighted and a disabled "gamma" (78h: the
  // foreground alone changed).
  const key = { a: 0x70, b: 0x07, h: 0x7F, d: 0x78, w: 0x17, s: 0x08 };
  const bar = screen(
    [' One  Two  Three ',
     '║ alpha ║        ',
     '║ beta  ║        ',
     '║ gamma ║        '],
    ['ahaaabbbbbhaaaaaa',
     'aaaaaaaaaswwwwwww',
     'abbbbbbbaswwwwwww',
     'adddddddaswwwwwww'], key);

  test('names the highlighted items: background apart from both sides, text, no frame', () => {
    assert.deepEqual(highlightedItems(bar), ['Two', 'beta']);
  });

  test('reads rows without frames or shadows', () => {
    assert.equal(cleanText('║ ░▒ Pop  Windows ─┐'), 'Pop Windows');
  });

  test('names the cursor\'s row and column', () => {
    const form = { ...bar, cursor: { row: 2, col: 4, shape: 'normal' } };
    assert.equal(describeScreen(form), 'Highlighted: Two, beta. The cursor is on row 2, column 4: alpha.');
    assert.equal(describeScreen({ ...bar, cursor: { row: 2, col: 4, shape: 'hidden' } }), 'Highlighted: Two, beta.');
  });

  test('a moved highlight is read as the item alone', () => {
    const moved = screen(bar.rows, ['ahaaabbbbbhaaaaaa', 'abbbbbbbaswwwwwww', 'aaaaaaaaaswwwwwww',
      'adddddddaswwwwwww'], key);
    assert.equal(summarizeChange(bar, moved), 'Highlighted: Two, alpha.');
  });

  test('the first screen is read whole', () => {
    assert.equal(summarizeChange(null, bar), 'One Two Three. alpha. beta. gamma. Highlighted: Two, beta.');
  });

  test('a window that opens is read by its words', () => {
    const blank = screen([' One  Two  Three ', '', '', ''], ['ahaaabbbbbhaaaaaa', '', '', ''], key);
    assert.equal(summarizeChange(blank, bar), 'alpha. beta. gamma. Highlighted: Two, beta.');
  });

  test('the cursor\'s row is read when the cursor moves or its row changes, and nothing when all is still', () => {
    const at = (col, text) => ({ ...bar, rows: [bar.rows[0], text, bar.rows[2], bar.rows[3]],
      cursor: { row: 2, col, shape: 'normal' } });
    assert.equal(summarizeChange(at(3, '║ alpha ║        '), at(4, '║ alpha ║        ')), 'Cursor on row 2: alpha.');
    assert.equal(summarizeChange(at(4, '║ alpha ║        '), at(4, '║ alphas║        ')), 'Cursor on row 2: alphas.');
    assert.equal(summarizeChange(bar, bar), '');
  });

  test('is copied as the rows, each ended by a new line', () => {
    assert.equal(clipboardText({ rows: ['ab ', ' c'] }), 'ab \n c\n');
  });
});

describe('the screen fits any window', () => {
  const cases = [
    { name: 'beside the panel, twice its size', space: [1390, 900, 1], want: { width: 1280, height: 800, crisp: true } },
    { name: 'at its own size', space: [700, 500, 1], want: { width: 640, height: 400, crisp: true } },
    { name: 'smoothly below its own size', space: [480, 800, 1], want: { width: 480, height: 300, crisp: false } },
    { name: 'by whole display pixels on a dense display', space: [700, 500, 2],
      want: { width: 640, height: 400, crisp: true } },
    { name: 'limited by the height', space: [2000, 500, 1], want: { width: 640, height: 400, crisp: true } },
  ];
  for (const c of cases) test(c.name, () => assert.deepEqual(fitScreen(...c.space), c.want));
});

test('failures offer a button only where it helps', () => {
  const actions = Object.fromEntries(['script', 'wasm', 'bad-wasm', 'no-wasm', 'memory', 'memory-fatal', 'exception',
    'trap'].map((k) => [k, failure(k, { status: 404, statusText: 'Not Found', message: 'm' }).action]));
  assert.deepEqual(actions, { script: null, wasm: null, 'bad-wasm': null, 'no-wasm': null, memory: 'restart',
    'memory-fatal': 'reload', exception: 'restart', trap: 'reload' });
  assert.equal(failure('wasm', { status: 404, statusText: 'Not Found' }).text,
    'The program qx415.wasm could not be loaded (the server answered 404 Not Found): ' +
    'build the page with web/build and serve its folder with web/serve.');
});

test('folders and files over the limit are refused before they are read', () => {
  assert.equal(refusal({ size: 10 }, false), null);
  assert.equal(refusal({ size: MAX_BYTES }, false), null);
  assert.match(refusal({ size: MAX_BYTES + 1 }, false), /larger than 32 MB/);
  assert.match(refusal({ size: 0 }, true), /is a folder/);
});
