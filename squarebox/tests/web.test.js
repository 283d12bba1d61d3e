// squarebox in the page: whole runs typed key by key, screens compared
// whole with those the program's own tests expect.
'use strict';

const {test} = require('node:test');
// The harness of web/tests, on NODE_PATH (web/CMakeLists.txt).
const {describeProgram} = require('harness.js');

describeProgram('squarebox', ({withPage, breakAtEachStage, screens}) => {

  test('a full run shows each screen and ends with status 0, the last screen left standing', () =>
    withPage(async (page) => {
      await page.expectScreen(screens.title);
      await page.expectCursor(41, 17);
      await page.press('F1');
      await page.expectScreen(screens.prompt);
      await page.expectCursor(43, 1);
      await page.press('Enter');  // an empty line keeps the prompt waiting
      await page.type('05031990');
      await page.expectScreen(screens.prompt_empty_line_05031990);
      await page.press('Enter');
      await page.expectScreen(screens.screen_one);
      await page.expectCursor(56, 25);
      await page.press('ArrowUp');
      await page.expectScreen(screens.screen_two);
      await page.expectCursor(34, 24);
      await page.type('q');
      await page.expectEnded('squarebox', 0);
      await page.expectScreen(screens.screen_two);
      await page.expectCursor(1, 25);
    }));

  test('keys typed while the page is still starting are all taken, in order', () =>
    withPage(async (page) => {
      // Typed at once as the page opens, without waiting for the title screen.
      await page.type('x05031990 rest of the line\rk');
      await page.expectScreen(screens.screen_two);
      await page.type('q');
      await page.expectEnded('squarebox', 0);
    }));

  test('Ctrl-C at each stage writes ^C, ends with status 255 and keeps the screen', () =>
    breakAtEachStage([
      {keys: '', before: screens.title, after: screens.break_title},
      {keys: 'x', before: screens.prompt, after: screens.break_prompt},
      {keys: 'x0503', before: screens.prompt_0503, after: screens.break_prompt_0503},
      {keys: 'x05031990\r', before: screens.screen_one, after: screens.break_screen_one},
      {keys: 'x05031990\rk', before: screens.screen_two, after: screens.break_screen_two},
    ]));

  test('function, cursor and Alt keys type nothing at the prompt and pass the title and result screens', () =>
    withPage(async (page) => {
      await page.expectScreen(screens.title);
      await page.press('F5');
      await page.expectScreen(screens.prompt);
      await page.press('F1');
      await page.type('05');
      await page.press('ArrowLeft');
      await page.press('Home');
      await page.press('Insert');
      await page.withModifier('Alt', 'KeyX');
      await page.press('F12');
      await page.type('031990');
      await page.press('Enter');
      await page.expectScreen(screens.screen_one);
      await page.press('PageDown');
      await page.expectScreen(screens.screen_two);
      await page.press('F10');
      await page.expectEnded('squarebox', 0);
    }));

  test('Backspace takes back the last character and Esc the whole line', () =>
    withPage(async (page) => {
      await page.type('x0599');
      await page.press('Backspace');
      await page.press('Backspace');
      await page.type('03');
      await page.expectScreen(screens.prompt_0503);
      await page.press('Escape');
      await page.expectScreen(screens.prompt);  // once the Esc timeout has passed
      await page.press('Backspace');            // on an empty line: nothing
      await page.type('0503');
      await page.ctrlC();
      await page.expectEnded('squarebox', 255);
      await page.expectScreen(screens.break_prompt_0503);
    }));

  test('a blank types one blank, a Cyrillic letter one character, and characters outside the set nothing', () =>
    withPage(async (page) => {
      await page.type('x1 2');
      await page.pressLayoutKey('Я', 'KeyZ', 90);       // on a Russian layout
      await page.typeCharacter('€');                    // from an input method
      await page.pressLayoutKey('ё', 'Backquote', 192);
      await page.typeCharacter('😀');
      await page.ctrlC();
      await page.expectEnded('squarebox', 255);
      await page.expectScreen(screens.break_prompt_typed);
    }));

  test('a pasted date and key press work as typed ones', () =>
    withPage(async (page) => {
      await page.type('x');
      await page.expectScreen(screens.prompt);
      await page.paste('12 05 1990\nk');
      await page.expectScreen(screens.screen_two_12);
      await page.type('q');
      await page.expectEnded('squarebox', 0);
    }));
});
