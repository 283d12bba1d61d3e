// The browser's zoom as the page opens, in the browser's own window: the
// screen enlarged and scrolled to, its first row in view, the bar and the
// screen keeping their size; and a display's own scale, which Firefox
// shows to the page as it shows a zoom, taken as none.  In Chromium, and
// in Firefox (BROWSER=firefox).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {describe, test} = require('node:test');
const {ENGINE, keysFrom, PageUnderTest, programs, rolesOf, withZoomedBrowser} = require('./harness.js');

const first = rolesOf(programs[0]);
const WINDOW = {width: 1280, height: 720};

// Runs `body(page)` on the page opened at `zoom` on a display of scale
// `scale`, in a window of `window` screen pixels at scale 1.  With
// `visited`, the page was opened at 100% before in the same profile (as
// Firefox needs to tell its zoom); else this is the first opening, which
// Chromium tells by its window.
async function atZoom(zoom, body, {window = WINDOW, scale = 1, visited = ENGINE === 'firefox'} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'square-profile-'));
  const opened = (at, atScale, run) => withZoomedBrowser(at, {width: window.width * atScale, height: window.height * atScale}, async (browser) => {
    const page = new PageUnderTest(browser);
    try {
      await page.open('#' + first.name, null, {keepStorage: true});
      await page.expectScreen(first.title.screen);
      return await run(page);
    } finally {
      await page.close();
    }
  }, {profile, scale: atScale});
  try {
    const normal = visited ? await opened(1, 1, measure) : null;
    return await opened(zoom, scale, async (page) => body(page, normal));
  } finally {
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// The title screen's size in screen and CSS pixels, where it stands in its
// room, and how far the room scrolls, once the page is fitted and at rest
// (the same font over ten frames).
async function measure(page) {
  await page.page.evaluate(() => document.fonts.ready.then(() => undefined));
  await page.settled();
  const fonts = await page.page.evaluate(() => new Promise((resolve) => {
    const seen = [];
    const look = () => {
      seen.push(document.querySelector('.xterm-accessibility').style.fontSize);
      if (seen.length < 10) requestAnimationFrame(look);
      else resolve([...new Set(seen)]);
    };
    requestAnimationFrame(look);
  }));
  assert.equal(fonts.length, 1, `the screen's font over ten frames: ${fonts}`);
  return page.page.evaluate(() => {
    const main = document.querySelector('main');
    const rect = document.querySelector('.xterm-screen').getBoundingClientRect();
    return {screenPixels: rect.height * devicePixelRatio, cssPixels: rect.height, width: rect.width, ratio: devicePixelRatio,
            left: rect.left + main.scrollLeft - main.getBoundingClientRect().left,
            scrollWidth: main.scrollWidth, scrollHeight: main.scrollHeight,
            scrolls: main.scrollHeight > main.clientHeight || main.scrollWidth > main.clientWidth};
  });
}

describe(`the zoom as the page opens (${ENGINE})`, {timeout: 180000}, () => {
  test('at the browser\'s zoom of 200% the text is at least 1.5 times larger, and all of the screen can be scrolled to', async () => {
    // Against the opening at 100% before it, or, where the zoom is told at
    // the first opening, a first opening at 100%.
    let normal = ENGINE === 'firefox' ? null : await atZoom(1, measure, {visited: false});
    const zoomed = await atZoom(2, (page, visit) => {
      normal ??= visit;
      return measure(page);
    });
    const figures = JSON.stringify({normal, zoomed});
    assert.equal(zoomed.ratio, 2, figures);
    assert.ok(zoomed.screenPixels >= 1.5 * normal.screenPixels, figures);
    assert.ok(zoomed.scrolls, figures);
    assert.ok(zoomed.left >= 0 && zoomed.scrollWidth >= zoomed.width && zoomed.scrollHeight >= zoomed.cssPixels, figures);
  });

  test('on a display whose own scale is 2, after an opening at 100%, the screen fits its window as at 100%', () =>
    atZoom(1, async (page, normal) => {
      const scaled = await measure(page);
      const figures = JSON.stringify({normal, scaled});
      assert.equal(scaled.ratio, 2, figures);
      assert.equal(scaled.scrolls, false, figures);
      assert.ok(Math.abs(scaled.cssPixels / normal.cssPixels - 1) < 0.05, figures);
    }, {scale: 2, visited: true}));

  // At 200% a result screen, and the screen a run ends on, open with their
  // first row in view: the view follows the cursor only while a line is
  // typed, and the focus that the run's end moves to the bar scrolls
  // nothing.
  const firstRowCases = [
    {name: 'the result screen', keys: first.first_result.keys, screen: first.first_result.screen},
    {name: 'the screen a run ends on', keys: first.ended.keys, screen: first.ended.screen, ended: true},
  ];
  for (const {name, keys, screen, ended} of firstRowCases) {
    test(`at the browser's zoom of 200% ${name} opens with row 1 in view`, () =>
      atZoom(2, async (page) => {
        const view = () => page.page.evaluate(() => {
          const main = document.querySelector('main').getBoundingClientRect();
          const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
          return {firstRowShown: screen.top >= main.top - 0.5, scrolled: document.querySelector('main').scrollTop,
                  pageScrolled: scrollY};
        });
        await page.type(keys);
        await page.expectScreen(screen);
        if (ended) await page.expectEnded(first.name, 0);
        await page.settled();
        assert.deepEqual(await view(), {firstRowShown: true, scrolled: 0, pageScrolled: 0});
      }));
  }

  // The bar's buttons come and go, «Сохранить» with the results and
  // «Запустить снова» at the end: the bar keeps its height and the screen
  // its size from the title on, at 200% as at 100% in a window where the
  // bar's state and buttons take a row of their own.
  for (const [zoom, window] of [[2, {width: 1280, height: 720}], [1, {width: 1024, height: 600}]]) {
    test(`the bar and the screen keep their size as the bar's buttons come, at ${zoom * 100}% in ${window.width}×${window.height}`, () =>
      atZoom(zoom, async (page) => {
        // The screen's font and height (its width is the renderer's too,
        // which changes at the first key).
        const sizes = () => page.page.evaluate(() => ({
          bar: document.querySelector('header').getBoundingClientRect().height,
          font: document.querySelector('.xterm-accessibility').style.fontSize,
          height: document.querySelector('.xterm-screen').getBoundingClientRect().height,
        }));
        await page.settled();
        const title = await sizes();
        await page.type(first.first_result.keys);
        await page.expectScreen(first.first_result.screen);
        await page.settled();
        const result = await sizes();
        await page.type(keysFrom(first.first_result, first.ended));
        await page.expectEnded(first.name, 0);
        await page.settled();
        assert.deepEqual({result, ended: await sizes()}, {result: title, ended: title});
      }, {window}));
  }
});
