// squaregrid in the page: whole runs typed key by key, screens compared
// whole with those the program's own tests expect.
'use strict';

const {test} = require('node:test');
// The harness of web/tests, on NODE_PATH (web/CMakeLists.txt).
const {describeProgram} = require('harness.js');

describeProgram('squaregrid', ({withPage, breakAtEachStage, screens}) => {

  test('a full run shows the title, the prompt and the page, and ends with status 0', () =>
    withPage(async (page) => {
      await page.expectScreen(screens.title);
      await page.expectCursor(1, 25);
      await page.press('F1');
      await page.expectScreen(screens.prompt);
      await page.type('12031985');
      await page.expectScreen(screens.prompt_12031985);
      await page.press('Enter');
      await page.expectScreen(screens.page_12031985);
      await page.expectCursor(1, 25);
      await page.type('q');
      await page.expectEnded('squaregrid', 0);
      // Row 25 held only the cursor: the page stays as it was.
      await page.expectScreen(screens.page_12031985);
      await page.expectCursor(1, 25);
    }));

  test('an empty date typed ahead gives the page of empty cells', () =>
    withPage(async (page) => {
      await page.type(' \rq');
      await page.expectEnded('squaregrid', 0);
      await page.expectScreen(screens.page_empty);
    }));

  test('the 127th character of the date is refused', () =>
    withPage(async (page) => {
      // 126 blanks fill the line; the 9 after them would show in the grid.
      await page.type('x' + ' '.repeat(126) + '9\r');
      await page.expectScreen(screens.page_empty);
      await page.press('Escape');
      await page.expectEnded('squaregrid', 0);
    }));

  test('Ctrl-C at each stage writes ^C, ends with status 255 and keeps the screen', () =>
    breakAtEachStage([
      {keys: '', before: screens.title, after: screens.break_title},
      {keys: 'x12', before: screens.prompt_12, after: screens.break_prompt_12},
      {keys: 'x12031985\r', before: screens.page_12031985, after: screens.break_page_12031985},
    ]));
});
