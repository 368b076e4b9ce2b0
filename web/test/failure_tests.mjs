// When the page cannot run its program it says so in one sentence, with a
// button only where one helps; keys typed before the program runs reach
// it in order, and the browser does not act on them meanwhile.

import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import { assertSameScreen, ctx, headlessOptions } from './browser_context.mjs';
import { headlessScreens, idle, openPage } from './harness.mjs';

const SERVE = 'build the page with web/build and serve its folder with web/serve.';

// The failure the page shows: its sentence, its button (or null), the title.
async function failureShown(page) {
  await page.waitForFunction(() => !document.getElementById('failure').hidden, { polling: 50, timeout: 10000 });
  return page.evaluate(() => {
    const button = document.getElementById('failure-action');
    return { text: document.getElementById('failure-text').textContent,
      button: button.hidden ? null : button.textContent, title: document.title,
      focused: document.activeElement && document.activeElement.id,
      restart: !document.getElementById('restart').disabled };
  });
}

// A page whose requests for `file` the server answers with 404.
async function pageWithout(file) {
  const page = await ctx.browser.newPage();
  await page.setRequestInterception(true);
  page.on('request', (r) => (r.url().endsWith('/' + file) ? r.respond({ status: 404, body: '' }) : r.continue()));
  await page.goto(ctx.server.url);
  return page;
}

export function failureTests() {
  const missing = [
    { file: 'qx415.js', text: `The program's script qx415.js could not be loaded (the server answered 404 Not Found): ${SERVE}` },
    { file: 'qx415.wasm', text: `The program qx415.wasm could not be loaded (the server answered 404 Not Found): ${SERVE}` },
    { file: 'page.js', text: `The page’s own script (page.js or one of its modules) could not be loaded: ${SERVE}` },
  ];
  for (const m of missing) {
    test(`without ${m.file}: a sentence, no button, and F5 reloads again`, async () => {
      const page = await pageWithout(m.file);
      const shown = await failureShown(page);
      assert.deepEqual([shown.text, shown.button, shown.title], [m.text, null, 'QX415 — failed']);
      assert.equal(shown.restart, false, '"Restart with these" is offered');
      assert.equal(await page.evaluate(() => {
        const e = new KeyboardEvent('keydown', { key: 'F5', code: 'F5', cancelable: true });
        dispatchEvent(e);
        return e.defaultPrevented;
      }), false, 'the page still keeps F5 from the browser');
      await page.close();
    });
  }

  test('opened as a file: a sentence that says to serve it', async () => {
    const page = await ctx.browser.newPage();
    await page.goto('file://' + path.join(ctx.pageDir, 'index.html'));
    const shown = await failureShown(page);
    assert.match(shown.text, /^This page was opened as a file, .* serve its folder with web\/serve/);
    assert.equal(shown.button, null);
    assert.equal(shown.restart, false, '"Restart with these" is offered');
    await page.close();
  });

  test('without WebAssembly: a sentence, no button', async () => {
    const page = await ctx.browser.newPage();
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(ctx.server.url);
    const shown = await failureShown(page);
    assert.equal(shown.text, 'This browser cannot run the program: it has no WebAssembly, or WebAssembly is turned ' +
      'off in its settings.');
    assert.equal(shown.button, null);
    assert.equal(shown.restart, false, '"Restart with these" is offered');
    await page.close();
  });

  // Faults of the running program (made by the test hook at its next
  // wait) and what gets it going again: starting it again after running
  // out of memory, a new page after a trap.
  const faults = [
    { kind: 'memory', name: 'out of memory: a sentence, and starting again works', button: 'Start it again',
      text: 'The program ran out of memory and stopped; starting it again gives it back what it held.',
      recover: (page) => page.keyboard.press('Enter') },
    { kind: 'trap', name: 'a trap: a sentence, and reloading starts afresh', button: 'Reload the page',
      text: 'The program stopped on an internal error (RuntimeError: unreachable); reloading the page starts it ' +
        'afresh.',
      recover: async (page) => {
        await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
        await page.waitForFunction(() => window.qx415 !== undefined);
      } },
  ];
  for (const f of faults) {
    test(f.name, async () => {
      const page = await openPage(ctx.browser, ctx.server.url);
      await idle(page);
      await page.evaluate((kind) => window.qx415.fault(kind), f.kind);
      await page.keyboard.type('x');
      const shown = await failureShown(page);
      assert.deepEqual(shown, { text: f.text, button: f.button, title: 'QX415 — failed', focused: 'failure-action',
        restart: true });
      await f.recover(page);
      const splash = await idle(page);
      assert.match(splash.rows[6], /║ +QX415 +║/);
      assert.equal(await page.title(), 'QX415 — running');
      await page.close();
    });
  }

  // page.js (and with it everything but index.html's first lines) held
  // back: the keys typed meanwhile, F5 among them, wait for the program.
  test('keys typed before the program runs reach it in order; F5 does not reload the page', async () => {
    const page = await ctx.browser.newPage();
    await page.setViewport({ width: 900, height: 450 });
    await page.setRequestInterception(true);
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    page.on('request', (r) => (r.url().endsWith('/page.js') ? release(r) : r.continue()));
    let navigations = 0;
    page.on('framenavigated', (f) => { if (f === page.mainFrame()) navigations++; });
    const loading = page.goto(ctx.server.url);  // its DOMContentLoaded waits for page.js
    await page.waitForFunction(() => window.qx415Early && document.getElementById('screen'), { polling: 10 });
    assert.equal(await page.evaluate(() => window.qx415 === undefined), true, 'page.js ran before the keys');
    await page.keyboard.type('x');
    await page.keyboard.press('F5');
    await page.keyboard.type('df');
    (await held).continue();
    await loading;
    await page.waitForFunction(() => window.qx415 !== undefined);
    const got = await idle(page);
    const want = headlessScreens(ctx.headless, '"x" F5 "d" "f" screen', headlessOptions('')).screens[0];
    assertSameScreen(got, want, 'after the early keys');
    assert.equal(navigations, 1, 'the page was loaded again');
    await page.close();
  });
}
