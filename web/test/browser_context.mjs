// What the browser tests share: one static server for the built pages and
// one Chromium, started before the tests and closed after them, the
// programs to compare with and their options for the page's choices, and
// the comparison of two screens.

import assert from 'node:assert/strict';
import { after, before } from 'node:test';

import { launch, serve } from './harness.mjs';

export const ctx = {
  pageDir: process.env.QX415_PAGE,
  headless: process.env.QX415_HEADLESS,
  planets: process.env.QX415_PLANETS,
  chromium: process.env.QX415_CHROMIUM || '/usr/bin/chromium',
  server: null,
  browser: null,
};

before(async () => {
  ctx.server = await serve(ctx.pageDir);
  ctx.browser = await launch(ctx.chromium);
});
after(async () => {
  await ctx.browser?.close();
  ctx.server?.close();
});

// qx415-headless's options for the page's choices: a mouse that points
// unless the address says otherwise.
export function headlessOptions(query) {
  const params = new URLSearchParams(query);
  const options = [];
  if (params.get('adapter')) options.push('--adapter', params.get('adapter'));
  options.push(params.get('mouse') === '0' ? '--no-mouse' : '--mouse');
  if (params.get('pointing') !== '0') options.push('--pointing');
  return options;
}

export function assertSameScreen(got, want, label) {
  assert.ok(got, `${label}: the page gave no screen`);
  assert.deepEqual(got.rows, want.rows, `${label}: text`);
  assert.deepEqual(got.cursor, want.cursor, `${label}: cursor`);
  got.attrs.forEach((row, r) => assert.deepEqual(row, want.attrs[r], `${label}: attributes of row ${r + 1}`));
}
