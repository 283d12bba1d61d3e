// The page's parts that hold no element of their own, each run alone in
// node: the typed bytes' queue, the edits that become keys, and what the
// screen reader is told.  (The other parts are the browser suites'.)
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {describe, mock, test} = require('node:test');
const vm = require('node:vm');

const PARTS = path.join(__dirname, '..', 'page', 'parts');

// The declarations `names` of the part `file`, run in strict mode in a
// context of its own that holds `globals`.
function loadPart(file, names, globals = {}) {
  const code = fs.readFileSync(path.join(PARTS, file), 'utf8');
  const context = vm.createContext({TextEncoder, setTimeout, clearTimeout, ...globals});
  return vm.runInContext(`'use strict';\n${code}\n;({${names.join(', ')}})`, context, {filename: file});
}

describe('the typed bytes\' queue (keyboard.js)', () => {
  const {Keyboard} = loadPart('keyboard.js', ['Keyboard']);
  const bytes = (text) => new TextEncoder().encode(text);

  test('bytes are taken in order, across pushes and in pieces of any size', () => {
    const keyboard = new Keyboard();
    keyboard.push(bytes('05'));
    keyboard.push(bytes(''));
    keyboard.push(bytes('031990\r'));
    assert.equal(keyboard.available(), 9);
    const taken = [];
    for (const size of [1, 3, 4, 8]) {
      const into = new Uint8Array(size);
      taken.push(Buffer.from(into.subarray(0, keyboard.readInput(into))).toString());
    }
    assert.deepEqual(taken, ['0', '503', '1990', '\r']);
    assert.equal(keyboard.available(), 0);
  });

  test('a wait ends with the bytes pushed, at once when some are there, with 0 when its time runs out', async () => {
    const keyboard = new Keyboard();
    assert.equal(await keyboard.waitInput(0), 0);
    const waiting = keyboard.waitInput(-1);
    keyboard.push(bytes('ab'));
    assert.equal(await waiting, 2);
    assert.equal(await keyboard.waitInput(-1), 2);
    keyboard.discardInput();
    assert.equal(keyboard.available(), 0);

    mock.timers.enable({apis: ['setTimeout']});
    try {
      const timed = loadPart('keyboard.js', ['Keyboard'], {setTimeout, clearTimeout}).Keyboard;
      const idle = new timed();
      const wait = idle.waitInput(40);
      mock.timers.tick(40);
      assert.equal(await wait, 0);
    } finally {
      mock.timers.reset();
    }
  });
});

describe('edits of the input element as keys (line-edits.js)', () => {
  const {editBytes, isKeyEdit} = loadPart('line-edits.js', ['editBytes', 'isKeyEdit']);

  test('an edit becomes the Backspaces and characters that make it, a line break Enter', () => {
    const cases = [
      ['', '0503', '0503'],
      ['05031991', '0503', '\x7f'.repeat(4)],
      ['0503 1991', '0503 1990', '\x7f0'],
      ['0503', '1990', '\x7f'.repeat(4) + '1990'],
      ['0503', '0503', ''],
      ['05', '05\r\n03\n19\r90', '\r03\r19\r90'],
      ['x😀', 'x', '\x7f'],  // a character, not a UTF-16 unit, a Backspace
    ];
    for (const [old, now, want] of cases) assert.equal(editBytes(old, now), want, JSON.stringify([old, now]));
  });

  test('the browser\'s own edit for a key is known by what it does', () => {
    const cases = [
      [{inputType: 'insertText', data: '5'}, '5', true],
      [{inputType: 'insertText', data: '6'}, '5', false],  // other text: no key's
      [{inputType: 'insertLineBreak', data: null}, '\r', true],
      [{inputType: 'deleteContentBackward', data: null}, '\x7f', true],
      [{inputType: 'insertCompositionText', data: '5'}, '5', false],
      [{inputType: 'insertReplacementText', data: '5'}, '5', false],
      [null, '5', false],  // a composition's end
    ];
    for (const [event, data, want] of cases) assert.equal(isKeyEdit(event, data), want, JSON.stringify([event, data]));
  });
});

describe('what a screen reader is told (announcer.js)', () => {
  // The screen's rows as the emulator holds them, and the live region.
  const screen = {rows: Array(25).fill('')};
  const term = {buffer: {active: {viewportY: 0, getLine: (i) => ({translateToString: () => screen.rows[i]})}}};
  const document = {createElement: () => ({textContent: ''})};
  const {Announcer} = loadPart('announcer.js', ['Announcer'], {term, ROWS: 25, document, printout: {textContent: ''}});
  const region = {lines: null, replaceChildren(...children) {
    this.lines = children.map((child) => child.textContent);
  }};
  const told = (announcer) => {
    region.lines = null;
    announcer.announce();
    return region.lines;
  };

  test('a new screen is told row by row without its frame; an edit of one row as what changed; typed echo not again', () => {
    const announcer = new Announcer(region);
    screen.rows[0] = '╔════╗ Квадрат Пифагора ║';
    screen.rows[1] = ':  11 : ---- : 2';
    assert.deepEqual(told(announcer), ['Квадрат Пифагора', '11 2']);
    screen.rows[1] = ':  11 : ---- : 2 0503';
    announcer.typed('0503');
    assert.equal(told(announcer), null);
    screen.rows[1] = ':  11 : ---- : 2 0503 результат';
    assert.deepEqual(told(announcer), ['результат']);
    assert.equal(told(announcer), null);  // nothing changed
    announcer.reset();
    assert.deepEqual(told(announcer), ['Квадрат Пифагора', '11 2 0503 результат']);
  });
});

describe('the browser\'s zoom (zoom.js)', () => {
  const {viewOf, zoomAtOpening, zoomNow} = loadPart('zoom.js', ['viewOf', 'zoomAtOpening', 'zoomNow']);
  // A window as the page measures it: inner and outer sizes, pixel ratio.
  const view = (innerWidth, innerHeight, outerWidth, outerHeight, devicePixelRatio) =>
    viewOf({innerWidth, innerHeight, outerWidth, outerHeight, devicePixelRatio});
  // Firefox in a 1366×768 window, its toolbars 86 px high at 100%, and
  // Chromium in 1280×720: as each measures them.
  const firefox = {
    unzoomed: view(1366, 682, 1366, 768, 1),
    zoomed: view(683, 341, 683, 384, 2),           // its zoom at 200%
    scaled: view(683, 299, 683, 384, 2),           // a display scale of 2
    fullscreen: view(683, 384, 683, 384, 2),       // at 200%, no toolbars
    moreToolbars: view(1366, 654, 1366, 768, 1),   // a bookmarks toolbar shown
  };
  const chromium = {unzoomed: view(1280, 633, 1280, 720, 1), zoomed: view(640, 316, 1280, 720, 2)};
  const remembered = (opening) => ({ratio: opening.ratio, toolbars: opening.toolbars});

  const openings = [
    {name: 'a first opening at 100% is remembered', opened: firefox.unzoomed, unzoomed: null,
     want: {zoom: 1, remember: remembered(firefox.unzoomed)}},
    {name: 'a first opening zoomed reads as 100%, and is remembered as it', opened: firefox.zoomed, unzoomed: null,
     want: {zoom: 1, remember: remembered(firefox.zoomed)}},
    {name: 'a later opening at 200% in Firefox is zoomed', opened: firefox.zoomed, unzoomed: remembered(firefox.unzoomed),
     want: {zoom: 2, remember: null}},
    {name: 'an opening at 100% after one zoomed is remembered', opened: firefox.unzoomed, unzoomed: remembered(firefox.zoomed),
     want: {zoom: 1, remember: remembered(firefox.unzoomed)}},
    {name: 'a display\'s scale is no zoom, and is remembered', opened: firefox.scaled, unzoomed: remembered(firefox.unzoomed),
     want: {zoom: 1, remember: remembered(firefox.scaled)}},
    {name: 'with no toolbars nothing tells, and the remembered opening stays', opened: firefox.fullscreen,
     unzoomed: remembered(firefox.unzoomed), want: {zoom: 1, remember: null}},
    {name: 'toolbars changed at the same ratio are remembered', opened: firefox.moreToolbars,
     unzoomed: remembered(firefox.unzoomed), want: {zoom: 1, remember: remembered(firefox.moreToolbars)}},
    {name: 'Chromium\'s window tells its zoom on a first opening, which is not remembered', opened: chromium.zoomed,
     unzoomed: null, want: {zoom: 2, remember: null}},
    {name: 'Chromium at 100% is remembered', opened: chromium.unzoomed, unzoomed: remembered(chromium.zoomed),
     want: {zoom: 1, remember: remembered(chromium.unzoomed)}},
  ];
  for (const {name, opened, unzoomed, want} of openings) {
    // (made plain: the part's objects are of the part's own context)
    test(name, () => assert.deepEqual(JSON.parse(JSON.stringify(zoomAtOpening(opened, unzoomed))), want));
  }

  test('after the opening, a zoom shows as the ratio grown at the same width on the display, whatever the opening\'s zoom', () => {
    const cases = [
      {opened: firefox.unzoomed, openedZoom: 1, now: firefox.zoomed, want: 2},
      {opened: firefox.zoomed, openedZoom: 2, now: firefox.unzoomed, want: 1},
      {opened: firefox.zoomed, openedZoom: 2, now: view(455, 227, 455, 256, 3), want: 3},
      {opened: firefox.unzoomed, openedZoom: 1, now: view(1366, 682, 1366, 768, 2), want: 1},  // another display
      {opened: firefox.zoomed, openedZoom: 2, now: view(2732, 1364, 2732, 1536, 0.5), want: 1},  // 50%: never below 1
      {opened: chromium.unzoomed, openedZoom: 1, now: chromium.zoomed, want: 2},
    ];
    assert.deepEqual(cases.map(({opened, openedZoom, now}) => zoomNow(now, opened, openedZoom)), cases.map(({want}) => want));
  });
});
