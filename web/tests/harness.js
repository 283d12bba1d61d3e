// Drives the page in headless Chromium (or Firefox, where the suite runs
// with BROWSER=firefox) as a person would: real key events from the
// keyboard, and the screen read as the page shows it.
//
// The page is opened from file:// (PAGE_DIR).  Every request it makes is
// watched: one for anything but a file of the page's own folder is refused
// and recorded, and a test that saw one fails.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const {after, before, describe} = require('node:test');
const fs = require('node:fs');
const path = require('node:path');
const {launchChromium, launchFirefox} = require('../tools/chromium.js');
const {copyToClipboard} = require('../tools/clipboard.js');

const PAGE_DIR = process.env.PAGE_DIR;
const PAGE_URL = 'file://' + path.join(PAGE_DIR, 'index.html');
const ROWS = 25;
// The engine the suites run in: 'chromium', or 'firefox'.
const ENGINE = process.env.BROWSER === 'firefox' ? 'firefox' : 'chromium';
// Printable characters typed as text with no key event (TYPING=text).
const TEXT_TYPING = process.env.TYPING === 'text';
const launchBrowser = () => (ENGINE === 'firefox' ? launchFirefox() : launchChromium());

// The screens that the programs' own tests expect (web/tests/expected_screens.cpp).
const expected = JSON.parse(execFileSync(process.execPath, [process.env.EXPECTED_SCREENS], {encoding: 'utf8'}));

// The programs in the build's order, the first the page's default.
const programs = Object.keys(expected);

// The stages that the page's shared suites take a program through, each
// with the keys that reach it from the start and the screen it shows.
// Every program declares them all (its folder's tests/roles.json).
const ROLES = ['title', 'date_read', 'date_begun', 'first_result', 'last_screen', 'ended', 'break_title'];

function rolesOf(program) {
  const file = path.join(__dirname, '..', '..', program, 'tests', 'roles.json');
  const declared = JSON.parse(fs.readFileSync(file, 'utf8'));
  const roles = {name: program};
  for (const role of ROLES) {
    const {keys, screen} = declared[role] ?? {};
    assert.equal(typeof keys, 'string', `${program}: the keys of its role ${role}`);
    assert.equal(typeof expected[program][screen], 'string', `${program}: the screen of its role ${role}`);
    roles[role] = {keys, screen: expected[program][screen]};
  }
  return roles;
}

// The keys that lead on from the stage `from` to the stage `to`.
function keysFrom(from, to) {
  assert.ok(to.keys.startsWith(from.keys), `${JSON.stringify(to.keys)} goes on from ${JSON.stringify(from.keys)}`);
  return to.keys.slice(from.keys.length);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `read` until it gives `want` or `timeoutMs` passes; then the last
// value read is compared, so that a failure prints it whole.
async function eventually(read, want, timeoutMs, message) {
  const deadline = Date.now() + timeoutMs;
  let value = await read();
  while (value !== want && Date.now() < deadline) {
    await sleep(20);
    value = await read();
  }
  assert.equal(value, want, message);
}

class PageUnderTest {
  constructor(browser) {
    this.browser = browser;
    this.foreign = [];  // requests refused
    this.requests = [];  // all but data: URLs
    this.errors = [];
  }

  // Opens the page at the address `hash` ('#' and a program's name, or '')
  // in an emulated `viewport` (puppeteer's: size, pixel ratio, a phone's
  // touch), or with null in the browser's own window.  With `programHeld`
  // the programs' module is compiled only at releaseProgram(): what is
  // typed until then meets a page whose run takes no keys yet, as on a
  // machine slow to compile it.  With `lineReports` the page counts the
  // reports of the line that the module makes (lineReports()).  The page
  // opens with nothing kept from an earlier page (its local storage
  // cleared), each test on its own; with `keepStorage`, with what the
  // browser kept.
  async open(hash = '', viewport = {width: 1024, height: 768}, {programHeld = false, lineReports = false, keepStorage = false} = {}) {
    this.page = await this.browser.newPage();
    if (!keepStorage) {
      await this.page.evaluateOnNewDocument(() => {
        try {
          localStorage.clear();
        } catch {
          // a document that has none (about:blank)
        }
      });
    }
    if (lineReports) {
      // The module's factory, as its script defines it, made into one whose
      // page counts the calls of its line().
      await this.page.evaluateOnNewDocument(() => {
        window.lineReports = 0;
        let factory;
        Object.defineProperty(window, 'createSquareModule', {
          configurable: true,
          get: () => factory,
          set: (made) => {
            factory = (options) => made({...options, page: {...options.page, line: (...args) => {
              ++window.lineReports;
              options.page.line(...args);
            }}});
          },
        });
      });
    }
    if (programHeld) {
      await this.page.evaluateOnNewDocument(() => {
        const instantiate = WebAssembly.instantiate.bind(WebAssembly);
        let release;
        const released = new Promise((resolve) => {
          release = resolve;
        });
        window.releaseProgram = release;
        WebAssembly.instantiate = (...args) => released.then(() => instantiate(...args));
      });
    }
    this.page.on('pageerror', (error) => this.errors.push(String(error)));
    this.page.on('console', (message) => {
      // a refused request (the page's own policy) or a failed script shows here
      if (message.type() === 'error') this.errors.push(message.text());
    });
    if (viewport) await this.page.setViewport(viewport);
    await this.page.setRequestInterception(true);
    this.page.on('request', (request) => {
      const url = request.url();
      if (url.startsWith('data:')) {
        request.continue();  // the module's own code, embedded in its script
      } else if (url.startsWith('file://' + PAGE_DIR + '/')) {
        this.requests.push(url);
        request.continue();
      } else {
        this.requests.push(url);
        this.foreign.push(url);
        request.abort('blockedbyclient');
      }
    });
    await this.page.goto(PAGE_URL + hash);
    return this;
  }

  async releaseProgram() {
    await this.page.evaluate(() => window.releaseProgram());
  }

  async close() {
    if (this.page) await this.page.close();
    assert.deepEqual(this.foreign, [], 'requests that left the page');
    assert.deepEqual(this.errors, [], 'errors in the page');
  }

  // ==== The keyboard ====

  // Types `text`: its characters as key presses, or, where the suite runs
  // with TYPING=text, each printable one as text with no key event (as a
  // phone's keyboard, an input method or dictation types it), the others
  // (Enter, Backspace, Esc) still as keys.
  async type(text) {
    if (!TEXT_TYPING) {
      await this.page.keyboard.type(text);
      return;
    }
    for (const character of text) {
      if (/[\u0000-\u001f\u007f]/u.test(character)) await this.page.keyboard.type(character);
      else await this.insertText(character);
    }
  }

  async press(key) {
    await this.page.keyboard.press(key);
  }

  async withModifier(modifier, key) {
    await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(key);
    await this.page.keyboard.up(modifier);
  }

  async ctrlC() {
    await this.withModifier('Control', 'KeyC');
  }

  // A key of a layout other than the US one (which is all the keyboard API
  // knows): pressed and released with the character it types, as a
  // Russian keyboard's key sends it.
  async pressLayoutKey(character, code, keyCode) {
    if (ENGINE === 'firefox') {
      // Firefox's driver presses a key by the character it types.
      await this.page.keyboard.press(character);
      return;
    }
    const session = await this.page.createCDPSession();
    try {
      const key = {key: character, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode};
      await session.send('Input.dispatchKeyEvent', {type: 'keyDown', text: character, unmodifiedText: character, ...key});
      await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
    } finally {
      await session.detach();
    }
  }

  // A character entered with no key event of its own, as an input method
  // or a phone's on-screen keyboard enters it.
  async typeCharacter(character) {
    await this.page.keyboard.sendCharacter(character);
  }

  // Text of any length inserted at once with no key event, as dictation
  // or a word offered by the keyboard enters it.
  async insertText(text) {
    if (ENGINE === 'firefox') {
      await this.page.evaluate((inserted) => document.execCommand('insertText', false, inserted), text);
      return;
    }
    const session = await this.page.createCDPSession();
    try {
      await session.send('Input.insertText', {text});
    } finally {
      await session.detach();
    }
  }

  // Types `text` as a phone's keyboard does, each character under the
  // "unidentified" key 229 as an edit of the input element: text inserted,
  // '\b' a deletion before the caret, '\r' a line break.  (Firefox's driver
  // has no such key: there the page is handed the key's events, and the
  // edit is the browser's own editing command.)
  async typeOnPhone(text) {
    if (ENGINE === 'firefox') {
      await this.page.evaluate((characters) => {
        const area = document.activeElement;
        const key = (type) => {
          const event = new KeyboardEvent(type, {key: 'Unidentified', bubbles: true, cancelable: true});
          Object.defineProperty(event, 'keyCode', {value: 229});
          area.dispatchEvent(event);
        };
        for (const character of characters) {
          key('keydown');
          if (character === '\b') document.execCommand('delete');
          else if (character === '\r') document.execCommand('insertLineBreak');
          else document.execCommand('insertText', false, character);
          key('keyup');
        }
      }, text);
      return;
    }
    const session = await this.page.createCDPSession();
    try {
      const key = {windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229, key: 'Unidentified', code: ''};
      for (const character of text) {
        const commands = {'\b': ['deleteBackward'], '\r': ['insertNewline']}[character];
        await session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...key, ...(commands ? {commands} : {})});
        if (!commands) await session.send('Input.insertText', {text: character});
        await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
      }
    } finally {
      await session.detach();
    }
  }

  // The reports of the line counted since the page opened (open's
  // `lineReports`).
  async lineReports() {
    return this.page.evaluate(() => window.lineReports);
  }

  // The input element's text and its selection.
  async inputElement() {
    return this.page.$eval('.xterm-helper-textarea', (area) => ({text: area.value, start: area.selectionStart, end: area.selectionEnd}));
  }

  // An input method's composition: its text as it grows (and is mended),
  // then committed as `committed`.
  async compose(steps, committed) {
    const session = await this.page.createCDPSession();
    try {
      for (const text of steps) {
        const end = text.length;
        await session.send('Input.imeSetComposition', {text, selectionStart: end, selectionEnd: end});
      }
      await session.send('Input.insertText', {text: committed});
    } finally {
      await session.detach();
    }
  }

  // Pastes `text` as a person does: copied in another page (select all,
  // Ctrl-C), then pasted into the terminal with Shift-Insert.  (Put into the
  // other page's text field at once, so that it may be of any size.)
  async paste(text) {
    await this.copy(text);
    await this.pasteCopied();
  }

  async copy(text) {
    await copyToClipboard(this.browser, text);
  }

  async pasteCopied() {
    await this.page.bringToFront();
    await this.withModifier('Shift', 'Insert');
  }

  // ==== The page's clock ====

  // Runs `body` with the page's clock stopped: its timers wait while the
  // page takes every event the test sends, as on a phone too busy to run
  // them.  `body` is given `advance(ms)`, which lets the clock move on by
  // `ms` (as soon as the page is idle); at the end it moves on by
  // `settleMs`, for the page to do what its timers had waiting, and then
  // on in steps of 100 ms until `until()`, the state the test waits for:
  // the clock stays stopped after (the browser has no way back to its
  // own), and work off the page's thread, as a module compiling, may end
  // only after the settling.
  async withClockStopped(body, settleMs, until) {
    const session = await this.page.createCDPSession();
    try {
      const advance = (ms) => new Promise((resolve) => {
        session.once('Emulation.virtualTimeBudgetExpired', resolve);
        session.send('Emulation.setVirtualTimePolicy', {policy: 'advance', budget: ms});
      });
      await session.send('Emulation.setVirtualTimePolicy', {policy: 'pause'});
      await body(advance);
      await advance(settleMs);
      for (const deadline = Date.now() + 10000; !(await until()) && Date.now() < deadline;) await advance(100);
    } finally {
      await session.detach();
    }
  }

  // Waits until the page has done what the events sent so far set going:
  // the tasks they queued and two frames (a change of size is observed in
  // one frame and fitted in the next).  A state of the page, not a time.
  async settled() {
    await this.page.evaluate(() => new Promise((resolve) => {
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0)));
    }));
  }

  // ==== The screen ====

  // The 25 rows of the terminal as the page shows them, trailing blanks
  // removed, joined by line breaks: the form of the expected screens.
  async screen() {
    const rows = await this.page.$$eval('.xterm-accessibility-tree > div', (divs) => divs.map((d) => d.textContent));
    assert.equal(rows.length, ROWS, 'rows on the screen');
    return rows.map((row) => row.replace(/[\s\u00a0]+$/u, '')).join('\n');
  }

  async expectScreen(want, timeoutMs = 10000) {
    await eventually(() => this.screen(), want, timeoutMs, 'the screen');
  }

  // Where the cursor stands (column, row, from 1): the emulator keeps the
  // input element at the cursor's cell.
  async cursor() {
    return this.page.$eval('.xterm-helper-textarea', (area) => {
      const width = parseFloat(area.style.width);
      const height = parseFloat(area.style.height);
      return [Math.round(parseFloat(area.style.left) / width) + 1, Math.round(parseFloat(area.style.top) / height) + 1];
    });
  }

  async expectCursor(column, row) {
    await eventually(async () => (await this.cursor()).join(','), `${column},${row}`, 5000, 'the cursor');
  }

  async status() {
    return this.page.$eval('#status', (line) => line.textContent);
  }

  async expectEnded(edition, exitStatus, timeoutMs = 10000) {
    await eventually(() => this.status(), `Программа ${edition} завершилась, код ${exitStatus}`, timeoutMs, 'the state of the run');
  }

  async expectRunning(edition) {
    await eventually(() => this.status(), `Программа ${edition} работает`, 10000, 'the state of the run');
  }
}

// A suite of tests on one browser.  `body` is given `withPage(hash, test,
// viewport, options)`, which opens the page at `hash` in a fresh tab (with
// open's `options`), runs `test` on it and closes it, and `browser()`, for
// a test that opens a page itself.
function describeOnPages(name, body) {
  describe(name, {timeout: 180000}, () => {
    let browser;
    before(async () => {
      browser = await launchBrowser();
    });
    after(async () => {
      if (browser) await browser.close();
    });
    async function withPage(hash, test, viewport, options) {
      const page = new PageUnderTest(browser);
      try {
        await page.open(hash, viewport, options);
        await test(page);
      } finally {
        await page.close();
      }
    }
    body(withPage, () => browser);
  });
}

// A program's own suite (its folder's tests/web.test.js): `body` is given
// `withPage(test, viewport)`, which opens the page at the program's
// address, `breakAtEachStage(stages)` (expectBreakAtEachStage for it) and
// its expected `screens`.
function describeProgram(program, body) {
  describeOnPages(`${program} in the page`, (openPage) => body({
    withPage: (test, viewport) => openPage('#' + program, test, viewport),
    breakAtEachStage: (stages) => expectBreakAtEachStage(openPage, program, stages),
    screens: expected[program],
  }));
}

// Ctrl-C at each stage of a run of `edition`: for each stage, in a fresh
// page, the keys that lead to it, the screen they show, and the screen
// after Ctrl-C, which ends the run with status 255.
async function expectBreakAtEachStage(withPage, edition, stages) {
  for (const stage of stages) {
    await withPage('#' + edition, async (page) => {
      await page.type(stage.keys);
      await page.expectScreen(stage.before);
      await page.ctrlC();
      await page.expectEnded(edition, 255);
      await page.expectScreen(stage.after);
    });
  }
}

// A browser of its own (of the suite's engine) on the profile folder
// `profile`, which the caller keeps (with what the browser kept there at
// an earlier launch) and removes: its pages open at the browser's zoom
// `zoom` (1 is 100%), as a person sets it, on a display whose own scale
// is `scale`, in a window of `width`×`height` screen pixels that the
// pages fill.
async function withZoomedBrowser(zoom, {width, height}, body, {profile, scale = 1}) {
  let browser;
  try {
    if (ENGINE === 'firefox') {
      execFileSync('python3', [path.join(__dirname, '..', 'tools', 'firefox_zoom.py'), profile, String(zoom)]);
      browser = await launchFirefox({userDataDir: profile, windowSize: {width, height},
                                     prefs: {'layout.css.devPixelsPerPx': String(scale)}});
    } else {
      fs.mkdirSync(path.join(profile, 'Default'), {recursive: true});
      // The zoom level is the power of 1.2 that gives the factor.
      fs.writeFileSync(path.join(profile, 'Default', 'Preferences'),
                       JSON.stringify({partition: {default_zoom_level: {x: Math.log(zoom) / Math.log(1.2)}}}));
      // (The window's size is given in the display's scaled pixels.)
      browser = await launchChromium({userDataDir: profile, windowSize: {width: width / scale, height: height / scale},
                                      args: [`--force-device-scale-factor=${scale}`]});
    }
    return await body(browser);
  } finally {
    if (browser) await browser.close();
  }
}

module.exports = {describeOnPages, describeProgram, ENGINE, eventually, expectBreakAtEachStage, expected, keysFrom, PageUnderTest, PAGE_DIR, programs, rolesOf, sleep, withZoomedBrowser};
