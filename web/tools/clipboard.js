// Puts text on the browser's clipboard as a person does: in a page of its
// own, typed into a text field at once (so that it may be of any size),
// then selected and copied with Ctrl-A, Ctrl-C.  For the tests and the
// benchmark, which then paste it into the page with Shift-Insert.
'use strict';

async function copyToClipboard(browser, text) {
  const helper = await browser.newPage();
  try {
    await helper.setContent('<textarea></textarea>');
    await helper.focus('textarea');
    await helper.$eval('textarea', (area, value) => {
      area.value = value;
    }, text);
    await helper.keyboard.down('Control');
    await helper.keyboard.press('KeyA');
    await helper.keyboard.press('KeyC');
    await helper.keyboard.up('Control');
  } finally {
    await helper.close();
  }
}

module.exports = {copyToClipboard};
