// What a visitor meets on the page, with real Chromium input: files chosen
// and dropped, windows of every size, the keyboard alone, the screen's
// text in the accessibility tree and on the clipboard, the wheel, the
// page's icon and labels, and no timer while the program waits.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { assertSameScreen, ctx, headlessOptions } from './browser_context.mjs';
import {
  accessibilityNodes, chooseFiles, decodePng, dropFiles, focused, headlessScreens, idle, openPage, play, pressWith, script,
} from './harness.mjs';

const NARROW = { width: 480, height: 800 };
const SMALL = { width: 700, height: 500 };
const WIDE = { width: 1600, height: 900 };

const text = (page, selector) => page.$eval(selector, (e) => e.textContent);

// The listed uploads once there are `n` of them: each item's text, and
// whether its DOS name took more than one line.
async function uploadsListed(page, n) {
  await page.waitForFunction((k) => document.querySelectorAll('#uploads li').length >= k, { polling: 50 }, n);
  return page.$$eval('#uploads li', (items) => items.map((li) => {
    const name = li.querySelector('.dos-name');
    return { text: li.textContent, broken: name ? name.getClientRects().length !== 1 : false };
  }));
}

// A name too long for Linux to keep: its drop comes from a DataTransfer
// the page makes, the way a browser on macOS or Windows hands it over.
const LONG_NAME = '日'.repeat(90) + '.txt';

export function visitorTests() {
  test('files: every file chosen, each drop, each under a DOS name of its own or with a message', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qx415-files-'));
    try {
      const file = (name, content) => {
        fs.writeFileSync(path.join(dir, name), content);
        return path.join(dir, name);
      };
      const chosen = [file('notes.txt', 'one\r\n'), file('Über.txt', 'two\r\n'), file('big.bin', ''),
        file('a.txt', 'three\r\n')];
      fs.truncateSync(chosen[2], 33 * 1024 * 1024);  // sparse: over the page's limit, never read
      const page = await openPage(ctx.browser, ctx.server.url, '', NARROW);
      await idle(page);
      // The chooser from the keyboard: out of the screen, along to it, Enter.
      await pressWith(page, ['Control'], 'KeyM');
      while ((await focused(page)) !== 'choose-files') await page.keyboard.press('Tab');
      await chooseFiles(page, () => page.keyboard.press('Enter'), chosen);
      await uploadsListed(page, 4);
      await dropFiles(page, [file('...', 'dots\r\n')]);
      await uploadsListed(page, 5);
      await dropFiles(page, [file(' ', 'blank\r\n'), path.join(dir, 'notes.txt')]);
      await uploadsListed(page, 7);
      await page.evaluate((name) => {
        const data = new DataTransfer();
        data.items.add(new File(['long\r\n'], name));
        document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
      }, LONG_NAME);
      const listed = await uploadsListed(page, 8);
      assert.deepEqual(listed.map((i) => i.text), [
        'C:\\UPLOADS\\NOTES.TXT', 'C:\\UPLOADS\\ÜBER.TXT',
        'big.bin was not added: it is larger than 32 MB, more than the page keeps.', 'C:\\UPLOADS\\A.TXT',
        'C:\\UPLOADS\\~1 ...', 'C:\\UPLOADS\\~2  ', 'C:\\UPLOADS\\NOTES~1.TXT notes.txt',
        `C:\\UPLOADS\\~1.TXT ${LONG_NAME}`,
      ]);
      assert.deepEqual(listed.filter((i) => i.broken), [], 'a DOS name broken over two lines');
      // The program finds each under that name: the picker lists them all,
      // and the long name opens in the viewer under its alias.
      await page.$eval('#screen', (c) => c.focus());
      const [listing] = await play(page, '"x" "d" "l" Enter Down Down Down Enter screen');
      const names = listing.rows.slice(5, 14).map((r) => r.slice(11, 23).trim());
      assert.deepEqual(names, ['ÜBER    .TXT', 'A       .TXT', 'ABOUT   .TXT', 'NOTES   .TXT', 'NOTES~1 .TXT', '~1',
        '~1      .TXT', '~2', '..\\']);
      const [viewer] = await play(page, 'Esc "l" "C:\\\\UPLOADS\\\\~1.TXT" Enter screen');
      assert.match(viewer.rows[0], /C:\\UPLOADS\\~1\.TXT/);
      assert.equal(viewer.rows[1].trim(), 'long');
      assert.deepEqual(page.errors, []);
      await page.close();
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  // Each size: the screen's box in CSS pixels, crisp or smooth, the panel
  // below it or beside it.
  const sizes = [
    { name: '480 x 800', viewport: NARROW, screen: [0, 0, 480, 300], crisp: false, panelBelow: true },
    { name: '700 x 500', viewport: SMALL, screen: [30, 0, 640, 400], crisp: true, panelBelow: true },
    { name: '1600 x 900', viewport: WIDE, screen: [55, 50, 1280, 800], crisp: true, panelBelow: false },
  ];
  for (const size of sizes) {
    test(`a ${size.name} window: the screen fits, the panel's labels fit, the pointer finds its cells`, async () => {
      const page = await openPage(ctx.browser, ctx.server.url, '', size.viewport);
      await idle(page);
      const look = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        const r = canvas.getBoundingClientRect(), panel = document.querySelector('aside').getBoundingClientRect();
        const overflowing = [...document.querySelectorAll('aside *')].filter((e) => e.scrollWidth > e.clientWidth + 1
          && getComputedStyle(e).overflowX !== 'auto').map((e) => e.id || e.tagName);
        return { screen: [r.left, r.top, r.width, r.height], crisp: canvas.classList.contains('crisp'),
          panelBelow: panel.top >= r.bottom, panelBeside: panel.left >= r.right,
          pageWidth: document.documentElement.scrollWidth, overflowing };
      });
      assert.deepEqual(look.screen, size.screen);
      assert.equal(look.crisp, size.crisp);
      assert.equal(look.panelBelow, size.panelBelow);
      assert.equal(look.panelBeside, !size.panelBelow);
      assert.equal(look.pageWidth, size.viewport.width, 'the page scrolls sideways');
      assert.deepEqual(look.overflowing, [], 'controls whose labels do not fit');
      // The pointer's clicks land on the cells under it.
      const want = headlessScreens(ctx.headless, script('pointing'), headlessOptions('')).screens
        .filter((s) => !s.end);
      const got = await play(page, script('pointing'));
      got.forEach((s, i) => assertSameScreen(s, want[i], `screen ${i + 1}`));
      await page.close();
    });
  }

  test('the keyboard alone: Ctrl+M leaves the screen, Tab goes through the controls and back', async () => {
    const page = await openPage(ctx.browser, ctx.server.url);
    await play(page, '"x"');
    const bar = await idle(page);
    assert.match(await text(page, 'aside .hint'), /Ctrl\+M goes from the screen to these controls and back/);
    await pressWith(page, ['Control'], 'KeyM');
    const order = [await focused(page)];
    for (let i = 0; i < 6; i++) {
      await page.keyboard.press('Tab');
      order.push(await focused(page));
    }
    assert.deepEqual(order, ['adapter', 'mouse', 'pointing', 'restart', 'choose-files', 'copy-screen',
      'back-to-screen']);
    await page.keyboard.press('Enter');
    assert.equal(await focused(page), 'screen');
    await pressWith(page, ['Control'], 'KeyM');
    assert.equal(await focused(page), 'adapter');
    await pressWith(page, ['Shift'], 'Tab');
    assert.equal(await focused(page), 'screen');
    // The program saw none of it.
    assertSameScreen(await page.evaluate(() => window.qx415.screen()), bar, 'after moving the focus');
    // The choices from the keyboard: Monochrome, then "Restart with these".
    await pressWith(page, ['Control'], 'KeyM');
    for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowDown');
    assert.equal(await page.$eval('#adapter', (s) => s.value), 'mono');
    while ((await focused(page)) !== 'restart') await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => location.search.includes('adapter=mono'), { polling: 50 });
    const splash = await idle(page);
    const want = headlessScreens(ctx.headless, 'screen', headlessOptions('?adapter=mono')).screens[0];
    assertSameScreen(splash, want, 'the splash of the monochrome PC');
    assert.equal(await focused(page), 'screen');
    await page.close();
  });

  // Zoom Windows as well: its windows grow step by step, and the live
  // region speaks when the screen stands still (in the pauses between the
  // windows) of what appeared, not at every step.
  test("assistive technology: the rows, the highlighted item and the cursor's row in Chromium's tree; " +
    'the zoom read once it is still', async () => {
    const page = await openPage(ctx.browser, ctx.server.url);
    await page.evaluate(() => {
      window.newsRead = [];
      new MutationObserver(() => window.newsRead.push(document.getElementById('screen-news').textContent))
        .observe(document.getElementById('screen-news'), { childList: true, characterData: true, subtree: true });
    });
    const want = headlessScreens(ctx.headless, '"x" screen "d" "z" screen "x" "f" screen', headlessOptions(''))
      .screens.filter((s) => !s.end);
    const [bar] = await play(page, '"x" screen');
    assertSameScreen(bar, want[0], 'the bar');
    await page.waitForFunction(() => window.newsRead.length > 0, { polling: 50 });
    let nodes = await accessibilityNodes(page);
    const names = new Set(nodes.filter((n) => n.role === 'StaticText').map((n) => n.name));
    assert.deepEqual(bar.rows.filter((row) => !names.has(row)), [],
      'rows not in the accessibility tree as qx415-headless prints them');
    const screen = nodes.find((n) => n.role === 'application');
    assert.equal(screen.name, "QX415: the program's screen");
    assert.equal(screen.description, 'Highlighted: Frames.');
    const news = nodes.find((n) => n.role === 'StaticText' && n.live === 'polite' && n.name.includes('Highlighted'));
    assert.ok(news, 'no text in a polite live region');
    assert.equal(news.name,
      'Frames Titles Shadows Demos Quit. Use arrow keys to change selection - Return to select. Highlighted: Frames.');

    const heard = await page.evaluate(() => window.newsRead.length);
    const [zoomed] = await play(page, '"d" "z" screen');
    assertSameScreen(zoomed, want[1], 'the zoomed windows');
    await page.waitForFunction((n) => window.newsRead.length > n && document.getElementById('screen-rows')
      .textContent === window.qx415.screen().rows.join(''), { polling: 50 }, heard);
    const read = await page.evaluate((n) => window.newsRead.slice(n), heard);
    assert.deepEqual(read, ['Pop Windows. Zoom Windows. List / File Window. DOS Utilities. Field Input. ' +
      'Windows can be zoomed. onto the screen. Highlighted: Demos, Zoom Windows.',
      'HOW ABOUT THAT !!! Press any key to continue...'], 'what the live region said');

    // The payment form: the cursor in its first field.
    const [form] = await play(page, '"x" "f" screen');
    assertSameScreen(form, want[2], 'the payment form');
    await page.waitForFunction(() => document.getElementById('screen-now').textContent.includes('cursor'),
      { polling: 50 });
    nodes = await accessibilityNodes(page);
    assert.equal(nodes.find((n) => n.role === 'application').description,
      'Highlighted: Demos, Field Input. The cursor is on row 7, column 28: Principal Amount: Field Input.');
    await page.close();
  });

  test('copying: Ctrl+C on the screen and "Copy screen" give the rows as qx415-headless prints them', async () => {
    const page = await openPage(ctx.browser, ctx.server.url);
    await ctx.browser.defaultBrowserContext().overridePermissions(ctx.server.url,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await play(page, '"x"');
    await idle(page);
    const want = headlessScreens(ctx.headless, '"x" screen', headlessOptions('')).screens[0].rows
      .map((r) => r + '\n').join('');
    const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
    await pressWith(page, ['Control'], 'KeyC', { commands: ['copy'] });
    assert.equal(await clipboard(), want);
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await pressWith(page, ['Control'], 'KeyM');
    while ((await focused(page)) !== 'copy-screen') await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('copy-status').textContent !== '', { polling: 50 });
    assert.equal(await clipboard(), want);
    assert.equal(await text(page, '#copy-status'), "Copied the screen's 25 rows.");
    await page.close();
  });

  // The mouse as keys (a pointing mouse would also follow the pointer
  // the wheel is turned under).
  test('the wheel: one arrow a notch, in pixels (100, 120, or in pieces) and in lines', async () => {
    const page = await openPage(ctx.browser, ctx.server.url, '?pointing=0');
    await play(page, '"x" Right Right Down');
    const session = await page.createCDPSession();
    const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
    const screens = [];
    const step = async (events) => {
      for (const e of events) await e();
      screens.push(await idle(page));
    };
    // A line notch as Firefox sends it (Chromium makes none of its own).
    await step([() => page.$eval('#screen', (c) => c.dispatchEvent(new WheelEvent('wheel',
      { deltaY: 3, deltaMode: WheelEvent.DOM_DELTA_LINE, bubbles: true, cancelable: true })))]);
    // Pixel notches, stamped from now on as a wheel's would be.
    const t0 = Date.now() / 1000;
    const wheel = (deltaY, at) => session.send('Input.dispatchMouseEvent',
      { type: 'mouseWheel', x: box[0] + 300, y: box[1] + 100, deltaX: 0, deltaY, timestamp: t0 + at });
    await step([() => wheel(120, 0.2)]);
    await step([() => wheel(100, 0.4)]);
    await step([() => wheel(40, 0.6), () => wheel(40, 0.605), () => wheel(40, 0.61)]);
    await step([() => wheel(-120, 1)]);
    const want = headlessScreens(ctx.headless, '"x" Right Right Down Down screen Down screen Down screen ' +
      'Down screen Up screen', headlessOptions('?pointing=0')).screens.filter((s) => !s.end);
    screens.forEach((s, i) => assertSameScreen(s, want[i], `after wheel step ${i + 1}`));
    await page.close();
  });

  test('while the program waits, the page runs no timer and no frame; the cursor blinks in its place', async () => {
    const page = await openPage(ctx.browser, ctx.server.url);
    await page.evaluate(() => {
      window.scheduled = 0;
      for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame']) {
        const original = window[name];
        window[name] = (...args) => { window.scheduled++; return original.apply(window, args); };
      }
    });
    const [form] = await play(page, '"x" "d" "f" screen');
    // The screen's text settles once; then nothing is scheduled while the
    // cursor blinks on twice.
    await page.waitForFunction(() => document.getElementById('screen-now').textContent.includes('cursor'),
      { polling: 50 });
    const cursor = await page.evaluate(() => new Promise((resolve) => {
      const overlay = document.getElementById('cursor');
      const before = window.scheduled;
      let iterations = 0;
      overlay.addEventListener('animationiteration', () => {
        if (++iterations < 2) return;
        const r = overlay.getBoundingClientRect(), s = document.getElementById('screen').getBoundingClientRect();
        resolve({ scheduled: window.scheduled - before, animations: overlay.getAnimations().length,
          cell: [(r.left - s.left) / r.width, (r.top - s.top) / r.height, r.width, r.height] });
      });
    }));
    assert.equal(cursor.scheduled, 0, 'timers or frames while the program waited');
    assert.equal(cursor.animations, 1);
    assert.deepEqual(cursor.cell, [form.cursor.col - 1, form.cursor.row - 1, 8, 16]);
    await page.close();
  });

  test("the page's icon is drawn from the PC's glyphs", async () => {
    const page = await openPage(ctx.browser, ctx.server.url);
    const [bar] = await play(page, '"x" screen');
    const icon = decodePng(Buffer.from((await page.$eval('link[rel=icon]', (l) => l.href)).split(',')[1], 'base64'));
    assert.deepEqual([icon.width, icon.height], [32, 32]);
    // Its "Q" against the Q of Quit on the bar (white on grey), pixel for pixel.
    const canvas = decodePng(Buffer.from(await (await page.$('#screen')).screenshot({ type: 'png' })));
    const col = bar.rows[0].indexOf('Quit');
    const glyph = (y, x) => canvas.rgba[((y * canvas.width) + col * 8 + x) * 4] === 0xFF;
    const drawn = (y, x) => icon.rgba[((y * 2) * 32 + x * 2) * 4] === 0xFF;  // yellow, not blue
    for (let y = 0; y < 16; y++)
      for (let x = 0; x < 8; x++) assert.equal(drawn(y, x), glyph(y, x), `pixel ${x},${y} of the Q`);
    await page.close();
  });
}
