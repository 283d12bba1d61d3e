// The browser's zoom as the page opens, in the browser's own window: the
// zoom the browser was left at, against a display's own scale, which
// Firefox shows to the page alike.  In Chromium, and in Firefox
// (BROWSER=firefox).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {describe, test} = require('node:test');
const {ENGINE, PageUnderTest, programs, rolesOf, withZoomedBrowser} = require('./harness.js');

const first = rolesOf(programs[0]);
const WINDOW = {width: 1280, height: 720};

// The title screen's size in screen pixels and in CSS pixels, and whether
// the screen's room scrolls, in a browser launched at `zoom` and `scale`
// with the profile `profile`.
const measure = (profile, zoom, {scale = 1} = {}) => withZoomedBrowser(zoom, {width: WINDOW.width * scale, height: WINDOW.height * scale}, async (browser) => {
  const page = new PageUnderTest(browser);
  try {
    await page.open('#' + first.name, null, {keepStorage: true});
    await page.expectScreen(first.title.screen);
    // Fitted once its fonts are there, then at rest: the same font over
    // ten frames.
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
    return await page.page.evaluate(() => {
      const main = document.querySelector('main');
      const height = document.querySelector('.xterm-screen').getBoundingClientRect().height;
      return {screenPixels: height * devicePixelRatio, cssPixels: height, ratio: devicePixelRatio,
              scrolls: main.scrollHeight > main.clientHeight || main.scrollWidth > main.clientWidth};
    });
  } finally {
    await page.close();
  }
}, {profile, scale});

describe(`the zoom as the page opens (${ENGINE})`, {timeout: 180000}, () => {
  // Each case opens the page at 100% first, as a visit before, then again
  // with the same profile.
  const withProfile = async (body) => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'square-profile-'));
    try {
      return await body(profile, await measure(profile, 1));
    } finally {
      fs.rmSync(profile, {recursive: true, force: true});
    }
  };

  test('opened again at the browser\'s zoom of 200%, the text is at least 1.5 times larger and the room scrolls to it', () =>
    withProfile(async (profile, normal) => {
      const zoomed = await measure(profile, 2);
      const figures = JSON.stringify({normal, zoomed});
      assert.equal(zoomed.ratio, 2, figures);
      assert.ok(zoomed.screenPixels >= 1.5 * normal.screenPixels, figures);
      assert.ok(zoomed.scrolls, figures);
    }));

  test('opened again on a display whose own scale is 2, the screen fits its window as at 100%', () =>
    withProfile(async (profile, normal) => {
      const scaled = await measure(profile, 1, {scale: 2});
      const figures = JSON.stringify({normal, scaled});
      assert.equal(scaled.ratio, 2, figures);
      assert.equal(scaled.scrolls, false, figures);
      assert.ok(Math.abs(scaled.cssPixels / normal.cssPixels - 1) < 0.05, figures);
    }));
});
