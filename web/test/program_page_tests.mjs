// A program of one's own in a page: examples/planets built by
// qx415_add_web_page runs on the same front end with the same hooks, and
// shows what its own headless run (planets --headless) shows.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { assertSameScreen, ctx, headlessOptions } from './browser_context.mjs';
import { headlessScreens, idle, openPage, play, webDir } from './harness.mjs';

export function programPageTests() {
  test('examples/planets in its page shows what planets --headless shows', { skip: !ctx.planets && 'no QX415_PLANETS' },
    async () => {
      const script = fs.readFileSync(path.join(webDir, '..', 'examples', 'planets.script'), 'utf8');
      const want = headlessScreens(ctx.planets, script, ['--headless', ...headlessOptions('')]);
      assert.equal(want.status, 0, want.stderr);
      const page = await openPage(ctx.browser, ctx.server.url + 'cmake/examples/planets_page/');
      const got = await play(page, script);
      const wanted = want.screens.filter((s) => !s.end);
      assert.equal(got.length, wanted.length);
      got.forEach((s, i) => assertSameScreen(s, wanted[i], `screen ${i + 1}`));
      assertSameScreen(await idle(page), want.screens.at(-1), 'the end of the script');
      assert.equal(await page.title(), 'Planets — running');
      assert.equal(await page.$eval('#screen', (c) => c.getAttribute('aria-label')), "Planets: the program's screen");
      assert.deepEqual(page.errors, []);
      await page.close();
    });
}
