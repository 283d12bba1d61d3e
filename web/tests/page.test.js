// The page itself: its addresses, a new run after one ends, the screen
// fitted to the window on a desktop and a phone, and the requests it makes.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const {describeOnPages, expected, PageUnderTest, PAGE_DIR} = require('./harness.js');

describeOnPages('the page', (withPage, browser) => {
  const current = (page) => page.page.$eval('nav a[aria-current="page"]', (link) => link.textContent);

  test('each program has an address of its own; with none it is squarebox', async () => {
    const cases = [
      {hash: '', edition: 'squarebox', title: expected.squarebox.title},
      {hash: '#squarebox', edition: 'squarebox', title: expected.squarebox.title},
      {hash: '#squaregrid', edition: 'squaregrid', title: expected.squaregrid.title},
    ];
    for (const c of cases) {
      await withPage(c.hash, async (page) => {
        await page.expectScreen(c.title);
        await page.expectRunning(c.edition);
        assert.equal(await current(page), c.edition);
      });
    }
  });

  test('the choice of program starts it in place of the run that was on', () =>
    withPage('#squarebox', async (page) => {
      await page.type('x0503');
      await page.expectScreen(expected.squarebox.prompt_0503);
      await page.page.click('#edition-squaregrid');
      await page.expectScreen(expected.squaregrid.title);
      assert.equal(await current(page), 'squaregrid');
      assert.match(page.page.url(), /#squaregrid$/);
      // The keys go to the new run alone.
      await page.type('x12');
      await page.expectScreen(expected.squaregrid.prompt_12);
    }));

  test('after a run ends a new one starts without reloading, and runs whole again', () =>
    withPage('#squarebox', async (page) => {
      const restart = () => page.page.$eval('#restart', (button) => button.hidden);
      assert.equal(await restart(), true);
      await page.ctrlC();
      await page.expectEnded('squarebox', 255);
      await page.expectScreen(expected.squarebox.break_title);
      await page.type('x');  // keys after the end go nowhere
      assert.equal(await restart(), false);
      const navigations = page.requests.filter((url) => url.endsWith('index.html') || url.includes('index.html#')).length;
      await page.page.click('#restart');
      await page.expectRunning('squarebox');
      await page.expectScreen(expected.squarebox.title);
      await page.type('x05031990\r');
      await page.expectScreen(expected.squarebox.screen_one);
      await page.type('kq');
      await page.expectEnded('squarebox', 0);
      await page.expectScreen(expected.squarebox.screen_two);
      assert.equal(page.requests.filter((url) => url.endsWith('index.html') || url.includes('index.html#')).length,
                   navigations, 'the page was loaded again');
    }));

  test('every file the page loads is in its own folder', () =>
    withPage('#squarebox', async (page) => {
      await page.expectScreen(expected.squarebox.title);
      const files = page.requests.map((url) => url.slice(('file://' + PAGE_DIR + '/').length).replace(/#.*$/, ''));
      assert.deepEqual(files.sort(),
                       ['addon-webgl.js', 'index.html', 'page.css', 'page.js', 'square.js', 'xterm.css', 'xterm.js']);
    }));

  test('a request for another host is refused and seen', async () => {
    // The watch on requests that every test relies on.
    const page = new PageUnderTest(browser());
    await page.open('#squarebox');
    await page.page.goto('http://example.invalid/').catch(() => {});
    assert.deepEqual(page.foreign, ['http://example.invalid/']);
    await assert.rejects(page.close(), /requests that left the page/);
  });

  // The 80×25 cells fit, with the font scaled to the room there is.
  async function screenBox(page) {
    return page.page.evaluate(() => {
      const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
      const room = document.querySelector('main').getBoundingClientRect();
      return {screen: {width: screen.width, height: screen.height, left: screen.left, top: screen.top},
              room: {width: room.width, height: room.height, left: room.left, top: room.top},
              canvases: document.querySelectorAll('.xterm-screen canvas').length};
    });
  }

  const windows = [
    {name: 'a desktop', viewport: {width: 1280, height: 800}},
    {name: 'a small window', viewport: {width: 700, height: 450}},
    {name: 'a phone held upright', viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}},
    {name: 'a phone on its side', viewport: {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true}},
  ];
  for (const w of windows) {
    test(`the screen fits the window on ${w.name}`, () =>
      withPage('#squarebox', async (page) => {
        await page.expectScreen(expected.squarebox.title);
        const {screen, room, canvases} = await screenBox(page);
        assert.ok(canvases > 0, 'the screen is drawn by the WebGL renderer');
        assert.ok(screen.left >= room.left && screen.top >= room.top, JSON.stringify({screen, room}));
        assert.ok(screen.width <= room.width && screen.height <= room.height, JSON.stringify({screen, room}));
        // Filled in one direction at least: not fitted by a tiny font.
        assert.ok(screen.width > 0.8 * room.width || screen.height > 0.8 * room.height, JSON.stringify({screen, room}));
      }, w.viewport));
  }

  test('on a phone, a tap on the screen and its keyboard type the date', () =>
    withPage('#squarebox', async (page) => {
      await page.expectScreen(expected.squarebox.title);
      await page.page.evaluate(() => document.activeElement.blur());
      await page.page.tap('#terminal');
      assert.equal(await page.page.evaluate(() => document.activeElement.className), 'xterm-helper-textarea');
      // An on-screen keyboard enters text with no key events of its own.
      for (const digit of 'x05031990') await page.typeCharacter(digit);
      await page.press('Enter');
      await page.expectScreen(expected.squarebox.screen_one);
    }, windows[2].viewport));
});
