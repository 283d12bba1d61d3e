// Takes the README's picture of the page: squarebox's first result screen
// for the date 05031990, in headless Chromium.
//
//   NODE_PATH=build/web/web/npm/node_modules node web/tools/screenshot.js build/web/page web/screen-one.png
'use strict';

const path = require('node:path');
const {launchChromium} = require('./chromium.js');

const [pageDir, output] = process.argv.slice(2);

(async () => {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 960, height: 600});
    await page.goto('file://' + path.resolve(pageDir, 'index.html') + '#squarebox');
    await page.keyboard.type('x05031990\r');
    const wanted = 'Нажмите любую клавишу для дополнительной расшифровки...';
    await page.waitForFunction((text) => document.querySelector('.xterm-accessibility-tree').textContent.includes(text),
                               {timeout: 20000}, wanted);
    await page.screenshot({path: output});
  } finally {
    await browser.close();
  }
})();
