// The line that a phone's keyboard edits: the page's input element holds
// the line as the program reports it, after keys that do nothing, after
// Esc, refused characters, line breaks and a new run.  Runs in Chromium
// and in Firefox (BROWSER=firefox).  Screens compared whole.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const {describeOnPages, ENGINE, eventually, keysFrom, programs, rolesOf} = require('./harness.js');

// The page's first program, by the stages its line of input is seen at.
const program = rolesOf(programs[0]);
// The keys that open the line the date is read on, a part of the date
// typed there, and the whole date, whose reading is the first result.
const opening = program.date_read.keys;
const begun = keysFrom(program.date_read, program.date_begun);
const date = keysFrom(program.date_read, program.first_result).replace(/\r$/u, '');
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// The prompt's screen with `text` typed on its line.
const promptRow = program.date_begun.screen.split('\n')[0].slice(0, -begun.length);
const promptWith = (text) => [promptRow + text, ...program.date_begun.screen.split('\n').slice(1)].join('\n').replace(/ +$/mu, '');
// The prompt's screen with `count` ones typed, wrapped at column 80.
const onesTyped = (count) => {
  const first = 80 - promptRow.length;
  const rows = program.date_read.screen.split('\n');
  rows.splice(0, 3, promptRow + '1'.repeat(first), '1'.repeat(80), '1'.repeat(count - first - 80));
  return rows.join('\n');
};

// The screen shows `text` on the prompt's line, and the input element
// holds it with its caret at the end: what the keyboard sees is the
// program's line.
async function expectLine(page, text, screen = promptWith(text)) {
  await page.expectScreen(screen);
  const end = text.length;
  await eventually(async () => JSON.stringify(await page.inputElement()), JSON.stringify({text, start: end, end}), 5000, 'the input element');
}

describeOnPages(`the line the program reports (${ENGINE})`, (withPage) => {
  // Ways of typing text with no key event: as a phone's keyboard types it
  // (key 229), and as dictation or a character panel enters it.
  const textWays = [
    {name: 'a phone keyboard', type: (page, text) => page.typeOnPhone(text)},
    {name: 'text with no key event', type: async (page, text) => {
      for (const character of text) await page.typeCharacter(character);
    }},
  ];
  // Keys that the line read takes as doing nothing, though their default
  // moves the input element's caret.
  const idleKeys = ['ArrowUp', 'ArrowLeft', 'Home', 'PageUp'];
  for (const way of textWays) {
    for (const key of idleKeys) {
      test(`after ${key} ${way.name} goes on at the line's end`, () =>
        withPage('#' + program.name, async (page) => {
          await page.type(opening);
          await page.expectScreen(program.date_read.screen);
          await way.type(page, date.slice(0, -1));
          await expectLine(page, date.slice(0, -1));
          await page.press(key);
          await way.type(page, date.slice(-1));
          await expectLine(page, date);
        }, PHONE));
    }
  }

  // Typed before the program takes any key (its module still compiling,
  // as on a busy machine): the page holds the element's edits until the
  // run takes them all, each once and in order, and then the element holds
  // the program's line.
  const typedAhead = [
    {name: 'keys, a layout\'s keys and text with no key event between them', line: '1 2Яё',
     type: async (page) => {
       await page.type(opening + '1 2');
       await page.pressLayoutKey('Я', 'KeyZ', 90);
       await page.typeCharacter('\u20ac');  // no character of code page 866
       await page.pressLayoutKey('ё', 'Backquote', 192);
       await page.typeCharacter('\u{1f600}');
     }},
    {name: 'text with no key event', line: begun,
     type: async (page) => {
       for (const character of opening + begun) await page.typeCharacter(character);
     }},
    {name: 'a phone keyboard', line: begun, type: (page) => page.typeOnPhone(opening + begun)},
  ];
  for (const way of typedAhead) {
    test(`${way.name}, typed before the program starts, reach it once each and in order`, () =>
      withPage('#' + program.name, async (page) => {
        await way.type(page);
        await page.releaseProgram();
        await expectLine(page, way.line);
      }, undefined, {programHeld: true}));
  }

  // As a desktop types: keys, a function key and an arrow, then the rest
  // as text with no key event, and Enter: the reading of the date typed.
  test('the date typed with keys, F5 and Up, then text with no key event gives its reading', () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      await page.type(begun);
      await page.press('F5');
      await page.press('ArrowUp');
      await expectLine(page, begun);
      for (const character of date.slice(begun.length)) await page.typeCharacter(character);
      await page.press('Enter');
      await page.expectScreen(program.first_result.screen);
    }));

  test('after Esc the phone keyboard edits an empty line', () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      await page.typeOnPhone('1212');
      await page.press('Escape');
      await expectLine(page, '');
      await page.typeOnPhone('0503');
      await expectLine(page, '0503');
      await page.typeOnPhone('\b\b');
      await expectLine(page, '05');
    }, PHONE));

  test('characters the line refuses, then a full line: the element holds what the line took', () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      await page.typeOnPhone('\u20ac\u20ac');  // no character of code page 866
      await expectLine(page, '');
      await page.insertText('1'.repeat(130));
      await expectLine(page, '1'.repeat(126), onesTyped(126));
      // A Backspace rubs out the line's last character, not a refused one.
      await page.typeOnPhone('\b');
      await expectLine(page, '1'.repeat(125), onesTyped(125));
    }, PHONE));

  test('a line break typed on the phone ends the line: the next starts empty', () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      // A blank line leaves the word read waiting, a row lower.
      await page.typeOnPhone('  \r');
      const rows = program.date_read.screen.split('\n');
      await page.expectScreen([promptRow + '  ', ...rows.slice(1)].join('\n').replace(/ +$/mu, ''));
      await eventually(async () => (await page.inputElement()).text, '', 5000, 'the input element');
      await page.typeOnPhone(date + '\r');
      await page.expectScreen(program.first_result.screen);
    }, PHONE));

  test('a new run starts with an empty line, whatever the last run\'s line held', () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      await page.typeOnPhone('0503');
      await expectLine(page, '0503');
      await page.ctrlC();
      await page.expectEnded(program.name, 255);
      await page.page.click('#restart');
      await page.expectScreen(program.title.screen);
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      await page.typeOnPhone('1');
      await expectLine(page, '1');
    }, PHONE));

  // The browser's own edit for a key may not be the key's data (a
  // keyboard layout's key, an input method taking a key up into a
  // composition): whatever the element then holds beyond the key's
  // data is typed as well, and the element shows the program's line.
  // Only Chromium's driver sends such keys.
  test('a key whose own edit differs from its data, or is a composition', {skip: ENGINE !== 'chromium'}, () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      const session = await page.page.createCDPSession();
      try {
        const key = {key: '0', code: 'Digit0', windowsVirtualKeyCode: 48, nativeVirtualKeyCode: 48};
        await session.send('Input.dispatchKeyEvent', {type: 'keyDown', text: '5', unmodifiedText: '5', ...key});
        await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
      } finally {
        await session.detach();
      }
      await expectLine(page, '05');
      await page.press('Digit0');
      await page.compose(['3'], '3');
      await expectLine(page, '0503');
    }, PHONE));
});
