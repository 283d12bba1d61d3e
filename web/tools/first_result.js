// Brings the page open in `page` (puppeteer's) to its default program's
// first result screen: the keys that reach it are the program's own
// (its folder's tests/roles.json), and the screen is on once the page
// offers to save it.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

async function showFirstResult(page) {
  const current = await page.waitForSelector('nav a[aria-current="page"]');
  const program = await current.evaluate((link) => link.textContent);
  const roles = JSON.parse(fs.readFileSync(path.join(__dirname, '..', '..', program, 'tests', 'roles.json'), 'utf8'));
  await page.waitForFunction(() => document.querySelector('.xterm-accessibility-tree')?.textContent.trim() !== '', {timeout: 20000});
  await page.keyboard.type(roles.first_result.keys);
  await page.waitForSelector('#save:not([hidden])', {timeout: 20000});
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

module.exports = {showFirstResult};
