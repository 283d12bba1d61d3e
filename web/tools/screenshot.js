// Takes the README's picture of the page: its default program's first
// result screen, in headless Chromium.
//
//   NODE_PATH=build/web/web/npm/node_modules node web/tools/screenshot.js build/web/page web/screen-one.png
'use strict';

const path = require('node:path');
const {launchChromium} = require('./chromium.js');
const {showFirstResult} = require('./first_result.js');

const [pageDir, output] = process.argv.slice(2);

(async () => {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 960, height: 600});
    await page.goto('file://' + path.resolve(pageDir, 'index.html'));
    await showFirstResult(page);
    await page.screenshot({path: output});
  } finally {
    await browser.close();
  }
})();
