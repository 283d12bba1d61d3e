// The page itself: its addresses, a new run after one ends, the screen
// fitted to the window on a desktop and a phone, and the requests it makes.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test} = require('node:test');
const {launchChromium} = require('../tools/chromium.js');
const {describeOnPages, eventually, expected, keysFrom, PageUnderTest, PAGE_DIR, programs, rolesOf, sleep} = require('./harness.js');

// The page runs the first program listed; the choice of program switches to the second.
const first = rolesOf(programs[0]);
const second = rolesOf(programs[1]);

const PHONE_UPRIGHT = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
const PHONE_SIDEWAYS = {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

describeOnPages('the page', (withPage, browser) => {
  const current = (page) => page.page.$eval('nav a[aria-current="page"]', (link) => link.textContent);

  test('each program has an address of its own; with none it is the first listed', async () => {
    const cases = [
      {hash: '', edition: programs[0]},
      ...programs.map((program) => ({hash: '#' + program, edition: program})),
      // names that every object has are no programs
      ...['#toString', '#__proto__', '#constructor'].map((hash) => ({hash, edition: programs[0]})),
    ];
    for (const c of cases) {
      await withPage(c.hash, async (page) => {
        await page.expectScreen(expected[c.edition].title);
        await page.expectRunning(c.edition);
        assert.equal(await current(page), c.edition);
      });
    }
  });

  test('the choice of program starts it in place of the run that was on', () =>
    withPage('#' + first.name, async (page) => {
      await page.type(first.date_begun.keys);
      await page.expectScreen(first.date_begun.screen);
      await page.page.click('#edition-' + second.name);
      await page.expectScreen(second.title.screen);
      assert.equal(await current(page), second.name);
      assert.ok(page.page.url().endsWith('#' + second.name), page.page.url());
      // The keys go to the new run alone.
      await page.type(second.date_begun.keys);
      await page.expectScreen(second.date_begun.screen);
    }));

  test('a run left for another writes no more on the screen', () =>
    withPage('#' + first.name, async (page) => {
      await page.expectScreen(first.title.screen);
      // Esc passes the title screen once its wait is over: by then the run
      // is left for the other program's.  The page's clock stands until the new
      // run is on, then moves on past the Esc's wait, and on until the new
      // run, its module compiled, shows its title.
      await page.withClockStopped(async () => {
        await page.press('Escape');
        await page.page.evaluate((id) => document.getElementById(id).click(), 'edition-' + second.name);
      }, 1000, async () => (await page.screen()) === second.title.screen);
      await page.expectScreen(second.title.screen);
      assert.equal(await page.screen(), second.title.screen);
    }));

  for (const key of ['Enter', 'Space']) {
    test(`${key} held as the run ends starts nothing; a fresh ${key} on the button starts the next run`, () =>
      withPage('#' + first.name, async (page) => {
        await page.type(first.last_screen.keys);
        await page.expectScreen(first.last_screen.screen);
        const keyboard = page.page.keyboard;
        await keyboard.down(key);  // ends the run
        await page.expectEnded(first.name, 0);
        assert.equal(await page.page.evaluate(() => document.activeElement.id), 'restart');
        for (let i = 0; i < 5; ++i) await keyboard.down(key);  // its repeats, on the button
        await keyboard.up(key);
        await page.settled();
        assert.equal(await page.status(), `Программа ${first.name} завершилась, код 0`);
        await page.expectScreen(first.last_screen.screen);
        await page.press(key);
        await page.expectRunning(first.name);
        await page.expectScreen(first.title.screen);
        // Text with no key event of its own (a phone's dictation, an emoji
        // panel) still reaches the new run.
        for (const character of first.date_begun.keys) await page.typeCharacter(character);
        await page.expectScreen(first.date_begun.screen);
      }));
  }

  test('after a run ends a new one starts without reloading, and runs whole again', () =>
    withPage('#' + first.name, async (page) => {
      const restart = () => page.page.$eval('#restart', (button) => button.hidden);
      assert.equal(await restart(), true);
      await page.ctrlC();
      await page.expectEnded(first.name, 255);
      await page.expectScreen(first.break_title.screen);
      await page.type('x');  // keys after the end go nowhere
      assert.equal(await restart(), false);
      const navigations = page.requests.filter((url) => url.endsWith('index.html') || url.includes('index.html#')).length;
      await page.page.click('#restart');
      await page.expectRunning(first.name);
      await page.expectScreen(first.title.screen);
      await page.type(first.first_result.keys);
      await page.expectScreen(first.first_result.screen);
      await page.type(keysFrom(first.first_result, first.ended));
      await page.expectEnded(first.name, 0);
      await page.expectScreen(first.ended.screen);
      assert.equal(page.requests.filter((url) => url.endsWith('index.html') || url.includes('index.html#')).length,
                   navigations, 'the page was loaded again');
    }));

  test('every file the page loads is in its own folder; the WebGL renderer\'s comes with the first key', () =>
    withPage('#' + first.name, async (page) => {
      const files = () => page.requests.map((url) => url.slice(('file://' + PAGE_DIR + '/').length).replace(/#.*$/, ''))
          .filter((file) => file !== 'icon.svg').sort();
      await page.expectScreen(first.title.screen);
      assert.deepEqual(files(), ['index.html', 'page.css', 'page.js', 'square.js', 'xterm.css', 'xterm.js']);
      await page.type('x');
      await page.page.waitForSelector('.xterm-screen canvas');
      assert.deepEqual(files(), ['addon-webgl.js', 'index.html', 'page.css', 'page.js', 'square.js', 'xterm.css', 'xterm.js']);
    }));

  // The first screens cost the page's start little: the DOM renderer, no
  // blinking cursor.  The first key brings the WebGL renderer (frame lines
  // joined) and the blink, before any screen with a frame.
  test('the DOM renderer and a still cursor until the first key, then the WebGL renderer for the frames', () =>
    withPage('#' + first.name, async (page) => {
      await page.expectScreen(first.title.screen);
      const renderer = () => page.page.evaluate(() => ({
        canvases: document.querySelectorAll('.xterm-screen canvas').length,
        rows: document.querySelector('.xterm-rows')?.textContent.includes('Квадрат Пифагора') ?? false,
        blink: document.querySelectorAll('.xterm-cursor-blink').length > 0,
      }));
      assert.deepEqual(await renderer(), {canvases: 0, rows: true, blink: false});
      await page.type(first.date_read.keys);
      await page.expectScreen(first.date_read.screen);
      await page.page.waitForSelector('.xterm-screen canvas');
      await page.type(keysFrom(first.date_read, first.first_result));
      await page.expectScreen(first.first_result.screen);
      const now = await renderer();
      assert.ok(now.canvases > 0 && !now.rows, JSON.stringify(now));
    }));

  // When the WebGL renderer takes over at the first key, the screen's box
  // and everything around it stay where they were, and so does the screen
  // itself where a font whose cells both renderers draw alike fits as
  // well.  Where it would be below the least size or lower the rows by a
  // pixel, the WebGL renderer's cells, whole device pixels, come out
  // narrower, and the screen with them, within its box.
  const RENDERER_WINDOWS = [
    {viewport: {width: 1280, height: 800}, sameScreen: true},
    {viewport: {width: 1024, height: 768, deviceScaleFactor: 1.5}, sameScreen: true},
    {viewport: {width: 1024, height: 768}, sameScreen: false},
    {viewport: {width: 700, height: 450}, sameScreen: false},
  ];
  for (const {viewport, sameScreen} of RENDERER_WINDOWS) {
    test(`the screen's box stays where it was when the renderer changes, in ${JSON.stringify(viewport)}`, () =>
      withPage('#' + first.name, async (page) => {
        await page.expectScreen(first.title.screen);
        await page.settled();
        const boxes = () => page.page.evaluate(() => Object.fromEntries(['#terminal', '.xterm-screen', 'footer'].map((selector) => {
          const rect = document.querySelector(selector).getBoundingClientRect();
          return [selector, [rect.left, rect.top, rect.width, rect.height]];
        })));
        const before = await boxes();
        await page.type(first.date_read.keys);
        await page.expectScreen(first.date_read.screen);
        await page.page.waitForSelector('.xterm-screen canvas');
        await page.settled();
        const after = await boxes();
        // To a pixel: the emulator sizes its screen in whole CSS pixels,
        // which each renderer rounds its own way.
        const stayed = (selector) => after[selector].every((edge, i) => Math.abs(edge - before[selector][i]) <= 1);
        const figures = JSON.stringify({before, after});
        assert.ok(stayed('#terminal') && stayed('footer'), figures);
        assert.equal(stayed('.xterm-screen'), sameScreen, figures);
      }, viewport));
  }

  test('a request for another host is refused and seen', async () => {
    // The watch on requests that every test relies on.
    const page = new PageUnderTest(browser());
    await page.open('#' + first.name);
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
              font: parseFloat(document.querySelector('.xterm-accessibility').style.fontSize),
              scrollWidth: document.querySelector('main').scrollWidth};
    });
  }

  // `heightShare`: the least share of the window's height the screen takes.
  // Upright, a phone has not the width for 80 columns of legible text (12
  // px): the screen scrolls sideways, and the page says how to see it whole.
  const windows = [
    {name: 'a desktop', viewport: {width: 1280, height: 800}, heightShare: 0.8},
    {name: 'a small window', viewport: {width: 700, height: 450}, heightShare: 0},
    {name: 'a phone held upright', viewport: PHONE_UPRIGHT, heightShare: 0, upright: true},
    {name: 'a phone on its side', viewport: PHONE_SIDEWAYS, heightShare: 0.85},
  ];
  for (const w of windows) {
    test(`the screen fits the window on ${w.name}, or scrolls with legible text`, () =>
      withPage('#' + first.name, async (page) => {
        await page.expectScreen(first.title.screen);
        const {screen, room, font, scrollWidth} = await screenBox(page);
        const box = JSON.stringify({screen, room, font, scrollWidth});
        assert.ok(font >= 12, box);
        assert.ok(screen.left >= room.left && screen.top >= room.top, box);
        if (w.upright) {
          assert.ok(screen.width > room.width && scrollWidth >= screen.width, box);
        } else {
          assert.ok(screen.width <= room.width && screen.height <= room.height, box);
          // Filled in one direction at least: not fitted by a tiny font.
          assert.ok(screen.width > 0.8 * room.width || screen.height > 0.8 * room.height, box);
        }
        assert.ok(screen.height >= w.heightShare * w.viewport.height, box);
        assert.equal(await page.page.$eval('#turn', (line) => line.checkVisibility()), Boolean(w.upright));
      }, w.viewport));
  }

  // A phone on its side, with and without the browser's toolbar: the whole
  // screen in view, the page not scrolling, at the largest font that fits
  // (the screen takes the height); the bar and the help beside it where
  // they fit, else folded into the control «Меню», which brings them.
  const SIDEWAYS = [[667, 375], [740, 360], [740, 304], [844, 340], [844, 390]];
  for (const [width, height] of SIDEWAYS) {
    test(`a phone on its side at ${width}×${height} shows the whole screen at the largest font, the bar giving way`, () =>
      withPage('#' + first.name, async (page) => {
        await page.expectScreen(first.title.screen);
        const layout = () => page.page.evaluate(() => {
          const rect = (selector) => {
            const element = document.querySelector(selector);
            if (!element || !element.checkVisibility()) return null;
            const r = element.getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
          };
          const main = document.querySelector('main');
          return {screen: rect('.xterm-screen'), header: rect('header'), footer: rect('footer'), menu: rect('#menu'),
                  view: {width: innerWidth, height: innerHeight},
                  scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth ||
                           main.scrollTop !== 0 || main.scrollLeft !== 0,
                  cell: document.querySelector('.xterm-screen').offsetHeight / 25};
        });
        const whole = (l) => l.screen.left >= 0 && l.screen.top >= 0 && l.screen.right <= l.view.width &&
                             l.screen.bottom <= l.view.height && !l.scrolls;
        // Once the fitting is done: the same layout twice running.
        let found = await layout();
        for (const deadline = Date.now() + 5000; Date.now() < deadline;) {
          await sleep(100);
          const again = await layout();
          if (whole(again) && JSON.stringify(again) === JSON.stringify(found)) break;
          found = again;
        }
        const text = JSON.stringify(found);
        const {screen, view} = found;
        assert.ok(whole(found), text);
        // The largest font: cells one pixel higher would not fit (cell
        // sizes are whole pixels).
        assert.ok((found.cell + 1) * 25 > view.height, text);
        const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
        if (found.header) {
          assert.ok(found.footer && apart(found.header, screen) && apart(found.footer, screen) && !found.menu, text);
        } else {
          assert.ok(found.menu && !found.footer && apart(found.menu, screen), text);
          await page.page.tap('#menu');
          const opened = await layout();
          assert.ok(opened.header && opened.footer, JSON.stringify(opened));
          await page.page.tap('#menu');
          assert.equal((await layout()).header, null);
        }
        // The screen a run ends on stays whole in view: the bar beside it
        // where it was, else behind the control, which takes the focus and
        // opens on the button that starts the next run.
        await page.ctrlC();
        await page.expectEnded(first.name, 255);
        const ended = await layout();
        const endedText = JSON.stringify(ended);
        assert.ok(whole(ended), endedText);
        const focused = () => page.page.evaluate(() => document.activeElement.id);
        if (found.header) {
          assert.ok(ended.header && apart(ended.header, ended.screen), endedText);
          assert.equal(await focused(), 'restart');
        } else {
          assert.ok(ended.header === null && ended.menu && apart(ended.menu, ended.screen), endedText);
          assert.equal(await focused(), 'menu');
          await page.press('Enter');
          assert.ok((await layout()).header);
          assert.equal(await focused(), 'restart');
        }
      }, {width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true}));
  }

  // Upright, the screen scrolls sideways and the hint says what turning the
  // phone gives: larger text only where it does.
  for (const c of [{width: 390, height: 844, larger: true}, {width: 360, height: 600, larger: false}]) {
    test(`upright at ${c.width}×${c.height} the hint promises ${c.larger ? 'a larger text' : 'the whole screen alone'}`, () =>
      withPage('#' + first.name, async (page) => {
        await page.expectScreen(first.title.screen);
        const hint = await page.page.$eval('#turn', (line) => line.checkVisibility() && line.textContent);
        assert.equal(hint, c.larger ? 'Поверните телефон: экран будет виден целиком, а текст станет крупнее.' :
                                      'Поверните телефон: экран будет виден целиком.');
      }, {width: c.width, height: c.height, deviceScaleFactor: 3, isMobile: true, hasTouch: true}));
  }

  test('with a phone\'s keyboard open the row being typed stays in view', () =>
    withPage('#' + second.name, async (page) => {
      await page.expectScreen(second.title.screen);
      await page.type(second.date_begun.keys);
      await page.expectScreen(second.date_begun.screen);
      // The keyboard takes most of the height (the page resizes with it).
      await page.page.setViewport({width: 844, height: 150, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
      await page.type('0');
      const inView = () => page.page.evaluate(() => {
        const cursor = document.querySelector('.xterm-helper-textarea').getBoundingClientRect();
        return cursor.top >= 0 && cursor.bottom <= innerHeight;
      });
      await page.page.waitForFunction(() => {
        const cursor = document.querySelector('.xterm-helper-textarea').getBoundingClientRect();
        return cursor.top >= 0 && cursor.bottom <= innerHeight;
      }, {timeout: 5000}).catch(() => {});
      assert.equal(await inView(), true);
    }, PHONE_SIDEWAYS));

  // The reading kept: «Сохранить» on the result screens and after the end
  // saves the run's text dump, as the program's output sent to a file writes it.
  test('«Сохранить» saves the run\'s screens as text, from the result screens on', () =>
    withPage('#' + first.name, async (page) => {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'square-save-'));
      // Downloads go to the folder while this session is attached.
      const session = await browser().target().createCDPSession();
      try {
        await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
        const visible = () => page.page.$eval('#save', (button) => button.checkVisibility());
        await page.expectScreen(first.title.screen);
        assert.equal(await visible(), false);
        await page.type(first.date_read.keys);
        await page.expectScreen(first.date_read.screen);
        assert.equal(await visible(), false);
        await page.type(keysFrom(first.date_read, first.first_result));
        await page.expectScreen(first.first_result.screen);
        await page.page.waitForSelector('#save:not([hidden])');
        await page.type(keysFrom(first.first_result, first.ended));
        await page.expectEnded(first.name, 0);
        await page.page.click('#save');
        const file = path.join(folder, first.name + '.txt');
        const deadline = Date.now() + 10000;
        while (!fs.existsSync(file) && Date.now() < deadline) await sleep(50);
        const page_ = (screen) => screen + '\n\f\n';
        assert.equal(fs.readFileSync(file, 'utf8'),
                     [first.title, first.first_result, first.last_screen]
                         .filter((stage, i, stages) => i === 0 || stage.keys !== stages[i - 1].keys)
                         .map((stage) => page_(stage.screen)).join(''));
      } finally {
        await session.detach();
        fs.rmSync(folder, {recursive: true, force: true});
      }
    }));

  test('printed, the page is the screen on show as text, black on white, on one page, without the bar and the help', () =>
    withPage('#' + first.name, async (page) => {
      const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'square-print-'));
      try {
        await page.type(first.first_result.keys);
        await page.expectScreen(first.first_result.screen);
        const file = path.join(folder, 'screen.pdf');
        await page.page.pdf({path: file, format: 'A4'});
        const info = execFileSync('pdfinfo', [file], {encoding: 'utf8'});
        assert.match(info, /^Pages:\s+1$/m);
        const text = execFileSync('pdftotext', ['-layout', file, '-'], {encoding: 'utf8'});
        const rows = text.replace(/\f/g, '').split('\n').map((row) => row.trimEnd());
        const printed = rows.join('\n').replace(/^\n+|\n+$/g, '');
        const want = first.first_result.screen.replace(/^\n+|\n+$/g, '');
        assert.equal(printed.replace(/^ +/gm, ''), want.replace(/^ +/gm, ''));
        assert.doesNotMatch(text, new RegExp(['Квадрат Пифагора', ...programs].join('\\s+') + '|Введите дату рождения в формате'));
        await page.page.emulateMediaType('print');
        const styles = await page.page.evaluate(() => {
          const style = (selector) => getComputedStyle(document.querySelector(selector));
          return {text: style('#printout').color, page: style('body').backgroundColor,
                  shown: ['header', 'footer', '#terminal', '#printout'].map((s) => style(s).display !== 'none')};
        });
        await page.page.emulateMediaType(null);
        assert.deepEqual(styles, {text: 'rgb(0, 0, 0)', page: 'rgb(255, 255, 255)', shown: [false, false, false, true]});
      } finally {
        fs.rmSync(folder, {recursive: true, force: true});
      }
    }));

  // A default font of 24 or 32 px (the browser's setting) enlarges the
  // bar and the help: the screen's text grows with them.
  test('a larger default font of the browser makes the screen\'s text larger, never smaller', () =>
    withPage('#' + first.name, async (page) => {
      const cells = [];
      const session = await page.page.createCDPSession();
      try {
        for (const size of [16, 24, 32]) {
          await session.send('Page.setFontSizes', {fontSizes: {standard: size, fixed: size}});
          await page.page.reload();
          await page.expectScreen(first.title.screen);
          await eventually(() => page.page.evaluate(() => parseFloat(getComputedStyle(document.documentElement).fontSize)), size, 5000, 'the page\'s font');
          await page.settled();
          cells.push(await page.page.evaluate(() => document.querySelector('.xterm-screen').offsetHeight / 25));
        }
      } finally {
        await session.detach();
      }
      assert.ok(cells[1] > cells[0] && cells[2] > cells[1], JSON.stringify(cells));
    }, {width: 1280, height: 800}));

  // The cursor blinks from the first key on, but not for a user who asked
  // for less motion.  (Without WebGL the emulator draws the cursor as an
  // element, whose class says whether it blinks.)
  test('the cursor blinks after the first key, and never under reduced motion', async () => {
    const browser = await launchChromium({args: ['--disable-3d-apis']});
    try {
      const blinks = [];
      for (const motion of ['no-preference', 'reduce']) {
        const page = new PageUnderTest(browser);
        try {
          await page.open('#' + first.name);
          await page.page.emulateMediaFeatures([{name: 'prefers-reduced-motion', value: motion}]);
          await page.type(first.date_read.keys);
          await page.expectScreen(first.date_read.screen);
          await page.settled();
          blinks.push(await page.page.$$eval('.xterm-rows .xterm-cursor', (cursors) => cursors.map((c) => c.classList.contains('xterm-cursor-blink'))));
        } finally {
          await page.close();
        }
      }
      assert.deepEqual(blinks, [[true], [false]]);
    } finally {
      await browser.close();
    }
  });

  // Zoomed after it opened, as a browser's zoom shows to the page: its
  // pixel ratio doubled and its window halved in CSS pixels.
  test('zoomed to 200% after it opened, the text is at least 1.5 times larger', () =>
    withPage('#' + first.name, async (page) => {
      await page.expectScreen(first.title.screen);
      const height = () => page.page.evaluate(() =>
        document.querySelector('.xterm-screen').getBoundingClientRect().height * devicePixelRatio);
      const normal = await height();
      await page.page.setViewport({width: 640, height: 360, deviceScaleFactor: 2});
      await eventually(() => page.page.evaluate(() => innerWidth), 640, 5000, 'the zoomed window');
      await page.settled();
      const zoomed = await height();
      assert.ok(zoomed >= 1.5 * normal, JSON.stringify({normal, zoomed}));
    }, {width: 1280, height: 720}));

  test('a phone\'s pinch zoom enlarges the screen and the page leaves it so', () =>
    withPage('#' + first.name, async (page) => {
      await page.expectScreen(first.title.screen);
      const size = () => page.page.evaluate(() => document.querySelector('.xterm-screen').getBoundingClientRect().height);
      const before = await size();
      const session = await page.page.createCDPSession();
      try {
        await session.send('Emulation.setPageScaleFactor', {pageScaleFactor: 2});
        await eventually(() => page.page.evaluate(() => visualViewport.scale), 2, 5000, 'the pinch zoom');
        await page.settled();
        assert.equal(await size(), before);
      } finally {
        await session.send('Emulation.setPageScaleFactor', {pageScaleFactor: 1});
        await session.detach();
      }
    }, PHONE_SIDEWAYS));

  test('on a phone, a tap on the screen or below it brings up the keyboard, which types the date', () =>
    withPage('#' + first.name, async (page) => {
      await page.expectScreen(first.title.screen);
      const focused = () => page.page.evaluate(() => document.activeElement.className);
      const {screen, room} = await screenBox(page);
      const taps = [
        [screen.left + screen.width / 2, screen.top + screen.height / 2],
        [room.left + 5, (screen.top + screen.height + room.top + room.height) / 2],  // the black below
      ];
      for (const [x, y] of taps) {
        await page.page.evaluate(() => document.activeElement.blur());
        assert.notEqual(await focused(), 'xterm-helper-textarea');
        await page.page.touchscreen.tap(x, y);
        assert.equal(await focused(), 'xterm-helper-textarea', `a tap at ${x}, ${y}`);
      }
      // An on-screen keyboard enters text with no key events of its own.
      for (const key of first.first_result.keys) {
        if (key === '\r') await page.press('Enter');
        else await page.typeCharacter(key);
      }
      await page.expectScreen(first.first_result.screen);
    }, PHONE_UPRIGHT));

  test('the page\'s own things: its icon, a dark scheme, Russian names, the way out of the terminal', () =>
    withPage('#' + first.name, async (page) => {
      await page.expectScreen(first.title.screen);
      const found = await page.page.evaluate(() => ({
        icon: document.querySelector('link[rel="icon"]').getAttribute('href'),
        scheme: getComputedStyle(document.documentElement).colorScheme,
        label: document.querySelector('.xterm-helper-textarea').getAttribute('aria-label'),
        footer: document.querySelector('footer').textContent.replace(/\s+/g, ' ').trim(),
        viewport: document.querySelector('meta[name="viewport"]').content,
      }));
      assert.deepEqual(found, {
        icon: 'icon.svg',
        scheme: 'dark',
        label: 'Ввод для программы',
        footer: 'Введите дату рождения в формате ДДММГГГГ (например, 05031990) и нажмите Enter. ' +
                'Ctrl-C прерывает программу. Клавиша Tab — тоже клавиша программы, из экрана выводит Shift+Tab. ' +
                'Вставка: Ctrl+Shift+V или Shift+Insert. ' +
                'Всё работает в браузере, ничего не отправляется в сеть.',
        // A phone's keyboard shrinks the layout: told to Chromium, which
        // knows the setting, and not in the page's own text, for which
        // WebKit warns at every load.
        viewport: 'width=device-width, initial-scale=1, interactive-widget=resizes-content',
      });
      assert.doesNotMatch(fs.readFileSync(`${PAGE_DIR}/index.html`, 'utf8'), /interactive-widget/);
      assert.equal(fs.readFileSync(`${PAGE_DIR}/icon.svg`, 'utf8'), fs.readFileSync(`${__dirname}/../../packaging/squarebox.svg`, 'utf8'));
      // Tab stays in the terminal; Shift+Tab leaves it.
      const focused = () => page.page.evaluate(() => document.activeElement.className || document.activeElement.id);
      await page.press('Tab');
      assert.equal(await focused(), 'xterm-helper-textarea');
      await page.withModifier('Shift', 'Tab');
      assert.notEqual(await focused(), 'xterm-helper-textarea');
    }));

  // axe-core's checks of accessibility (WCAG 2.2 A and AA and its best
  // practices), on the title screen, a result screen and after the end.
  test('axe-core finds no fault of accessibility at the start, on a result screen and after the end', () =>
    withPage('#' + first.name, async (page) => {
      const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
      await page.page.evaluate(axe);
      const violations = () => page.page.evaluate(async () => {
        // (no preload: it would fetch the style sheets, which file:// refuses)
        const results = await window.axe.run(document, {resultTypes: ['violations'], preload: false});
        return results.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
      });
      await page.expectScreen(first.title.screen);
      assert.deepEqual(await violations(), [], 'at the start');
      await page.type(first.first_result.keys);
      await page.expectScreen(first.first_result.screen);
      assert.deepEqual(await violations(), [], 'on the first result screen');
      await page.type(keysFrom(first.first_result, first.ended));
      await page.expectEnded(first.name, 0);
      assert.deepEqual(await violations(), [], 'after the end');
    }));

  for (const [where, viewport] of [['a desktop', null], ['a phone held upright', PHONE_UPRIGHT]]) {
    test(`without scripts the page says, in Russian, why nothing runs, on ${where}`, async () => {
      const page = new PageUnderTest(browser());
      page.page = await browser().newPage();
      try {
        if (viewport) await page.page.setViewport(viewport);
        await page.page.setJavaScriptEnabled(false);
        await page.page.goto('file://' + PAGE_DIR + '/index.html');
        const message = await page.page.$eval('main', (main) => main.innerText.trim());
        assert.equal(message, 'Программы работают в самой странице и без JavaScript не запускаются: ' +
                              'разрешите его для этой страницы и откройте её снова.');
      } finally {
        await page.page.close();
      }
    });
  }
});
