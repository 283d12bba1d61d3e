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
