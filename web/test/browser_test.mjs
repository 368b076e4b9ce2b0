// The web page in the system's Chromium: the same scripts as qx415-headless
// give the same screens, keys and the pointer as real input events; the
// canvas is the PNG picture of the same screen; the run ends and starts
// again; dropped files show on drive C:. Then what a visitor meets
// (visitor_tests.mjs), failures and the first moments
// (failure_tests.mjs), and a program of one's own in a page
// (program_page_tests.mjs), all in the one browser.
//   node --test web/test/browser_test.mjs
//   (QX415_PAGE, QX415_HEADLESS, QX415_CHROMIUM; QX415_PLANETS, the example
//   program, for its page)

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { assertSameScreen, ctx, headlessOptions } from './browser_context.mjs';
import { failureTests } from './failure_tests.mjs';
import { decodePng, headlessScreens, idle, openPage, play, script } from './harness.mjs';
import { programPageTests } from './program_page_tests.mjs';
import { visitorTests } from './visitor_tests.mjs';

const { headless } = ctx;

// Each script on the page and through qx415-headless with the same profile
// (Zoom Windows is played with the accessibility tree, visitor_tests.mjs).
const cases = [
  { name: 'frames', query: '' },
  { name: 'shadows', query: '?mouse=0' },
  { name: 'payment', query: '?adapter=mono' },
  { name: 'viewer', query: '' },
  { name: 'mouse', query: '?pointing=0' },
  { name: 'pointing', query: '' },
];

describe('the page shows what qx415-headless shows', { concurrency: true }, () => {
  for (const c of cases) {
    test(c.name + (c.query ? ` (${c.query.slice(1)})` : ''), async () => {
      const want = headlessScreens(headless, script(c.name), headlessOptions(c.query));
      assert.equal(want.status, 0, want.stderr);
      const page = await openPage(ctx.browser, ctx.server.url, c.query);
      const got = await play(page, script(c.name));
      const wanted = want.screens.filter((s) => !s.end);
      assert.equal(got.length, wanted.length);
      got.forEach((s, i) => assertSameScreen(s, wanted[i], `screen ${i + 1}`));
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }

  test('quit ends with the found screen, then the program starts again afresh', async () => {
    const want = headlessScreens(headless, script('quit'), headlessOptions(''));
    const page = await openPage(ctx.browser, ctx.server.url);
    await play(page, script('quit'));
    await page.waitForFunction(() => window.qx415.ended() !== null, { timeout: 10000, polling: 50 });
    const ended = await page.evaluate(() => window.qx415.ended());
    assert.equal(ended.status, want.status);
    assertSameScreen(ended.screen, want.screens.at(-1), 'end');
    assert.equal(await idle(page), null);
    const notice = await page.$eval('#ended', (e) => (e.hidden ? '' : e.textContent));
    assert.match(notice, /The program has ended/);
    assert.equal(await page.title(), 'QX415 — ended');
    await page.click('#start-again');
    const splash = await idle(page);
    assert.match(splash.rows[6], /║ +QX415 +║/);
    assert.equal(await page.title(), 'QX415 — running');
    // A fresh program: its menu bar is back on its first item.
    await page.keyboard.type('x');
    const bar = await idle(page);
    const first = headlessScreens(headless, '"x" screen', headlessOptions('')).screens[0];
    assertSameScreen(bar, first, 'after starting again');
    await page.close();
  });

  test('a click that brings the focus back to the screen presses no button', async () => {
    for (const query of ['', '?pointing=0']) {
      const page = await openPage(ctx.browser, ctx.server.url, query);
      await play(page, '"x" point:1,10');
      await idle(page);
      const menu = headlessScreens(headless, '"x" screen', headlessOptions(query)).screens[0];
      await page.focus('#adapter');
      await play(page, 'click:left');
      assertSameScreen(await idle(page), menu, `${query || 'pointing'}: after the focus click`);
      // With the focus on the screen, the same click chooses Frames.
      const frames = headlessScreens(headless, '"x" point:1,10 click:left screen', headlessOptions(query));
      const [got] = await play(page, 'click:left screen');
      assertSameScreen(got, frames.screens[0], `${query || 'pointing'}: the next click`);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
  });

  test('a dropped file is read-only in C:\\UPLOADS and opens in the viewer', async () => {
    const page = await openPage(ctx.browser, ctx.server.url);
    await idle(page);
    const name = await page.evaluate(() => window.qx415.upload('My notes.txt',
      new TextEncoder().encode('First line\r\nSecond line\r\n')));
    assert.equal(name, 'MYNOTE~1.TXT');
    await play(page, '"x" "d" "l" Enter Down Down Down Enter');
    const listing = await idle(page);
    assert.equal(listing.rows[5].slice(9, 25), '║ ABOUT   .TXT ║');
    assert.equal(listing.rows[6].slice(9, 25), '║ MYNOTE~1.TXT ║');
    await play(page, 'Down Enter');
    const viewer = await idle(page);
    assert.match(viewer.rows[0], /C:\\UPLOADS\\MYNOTE~1\.TXT/);
    assert.equal(viewer.rows[1].trim(), 'First line');
    assert.equal(viewer.rows[2].trim(), 'Second line');
    await page.close();
  });

  test('DOS Utilities list the built-in drive', async () => {
    const page = await openPage(ctx.browser, ctx.server.url);
    const screens = await play(page, '"x" "d" "d" Space screen');
    const text = screens[0].rows.join('\n');
    assert.match(text, /THE DEFAULT DRIVE IS C/);
    assert.match(text, /README  \.TXT RELEAS~1\.TXT/);
    await page.close();
  });
});

test('the canvas shows the main screen as qx415-headless --png draws it', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qx415-png-'));
  try {
    const run = spawnSync(headless, ['--mouse', '--png', dir], { input: '"x" screen' });
    assert.equal(run.status, 0, String(run.stderr));
    const want = decodePng(fs.readFileSync(path.join(dir, 'screen-0001.png')));
    const page = await openPage(ctx.browser, ctx.server.url);
    await play(page, '"x"');
    await idle(page);
    const canvas = await page.$('#screen');
    const got = decodePng(Buffer.from(await canvas.screenshot({ type: 'png' })));
    assert.equal(got.width, want.width);
    assert.equal(got.height, want.height);
    let differing = 0;
    for (let i = 0; i < got.rgba.length; i += 4)
      if (got.rgba[i] !== want.rgba[i] || got.rgba[i + 1] !== want.rgba[i + 1] || got.rgba[i + 2] !== want.rgba[i + 2])
        differing++;
    assert.equal(differing, 0, `${differing} pixels differ`);
    await page.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

describe('a visitor', { concurrency: true }, visitorTests);
describe('failures and the first moments', { concurrency: true }, failureTests);
describe('a program of its own in a page', programPageTests);
