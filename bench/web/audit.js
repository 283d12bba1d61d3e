// The page's audits, for the benchmark's table: Lighthouse's four scores
// (performance, accessibility, best practices, SEO) for a desktop and for a
// phone, and axe-core's count of accessibility faults on the title screen
// and on a result screen.  The page is served over HTTP from 127.0.0.1, as
// from any static host (compressed, from the build's .br and .gz copies),
// for the time of the audits.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {launchChromium} = require('../../web/tools/chromium.js');
const {showFirstResult} = require('../../web/tools/first_result.js');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

// Serves the files of `dir` (and nothing above it) on a free port.
function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).replace(/^\/$/, '/index.html');
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    // As a host serves it: the build's brotli or gzip copy where the
    // browser takes one.
    const accepted = String(request.headers['accept-encoding'] || '');
    const encoding = ['br', 'gzip'].find((e) => new RegExp(`\\b${e}\\b`).test(accepted) &&
                                               fs.existsSync(file + (e === 'br' ? '.br' : '.gz')));
    const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Vary': 'Accept-Encoding'};
    if (encoding) headers['Content-Encoding'] = encoding;
    response.writeHead(200, headers);
    fs.createReadStream(encoding ? file + (encoding === 'br' ? '.br' : '.gz') : file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Lighthouse is an ES module of the page's npm folder (NODE_PATH), which
// `import` does not search.
async function importFromNodePath(file) {
  for (const dir of (process.env.NODE_PATH || '').split(path.delimiter)) {
    const full = path.join(dir, file);
    if (dir && fs.existsSync(full)) return (await import(pathToFileURL(full).href)).default;
  }
  throw new Error(`${file} is not in NODE_PATH`);
}

const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];

async function lighthouseScores(port, url, config) {
  const lighthouse = await importFromNodePath('lighthouse/core/index.js');
  const result = await lighthouse(url, {port, logLevel: 'error', output: 'json', onlyCategories: CATEGORIES}, config);
  const scores = Object.fromEntries(CATEGORIES.map((c) => [c, Math.round(result.lhr.categories[c].score * 100)]));
  // The audits that cost points, for the reader to see why.
  const failed = [];
  for (const c of CATEGORIES) {
    for (const ref of result.lhr.categories[c].auditRefs) {
      const audit = result.lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1) failed.push(`${c}: ${ref.id} (${audit.score})`);
    }
  }
  return {scores, failed};
}

async function axeViolations(browser, url) {
  const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  const page = await browser.newPage();
  try {
    await page.setViewport({width: 1280, height: 800});
    await page.goto(url);
    const screenHas = (text) => page.waitForFunction((t) => document.querySelector('.xterm-accessibility-tree').textContent.includes(t),
                                                     {timeout: 20000}, text);
    const check = async () => {
      await page.evaluate(axe);
      return page.evaluate(async () => (await window.axe.run(document, {resultTypes: ['violations']})).violations.map((v) => v.id));
    };
    await screenHas('Квадрат Пифагора');
    const start = await check();
    await showFirstResult(page);
    const result = await check();
    return {start, result};
  } finally {
    await page.close();
  }
}

async function audit(pageDir) {
  const server = await serve(path.resolve(pageDir));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await launchChromium({pipe: false});
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const desktopConfig = await importFromNodePath('lighthouse/core/config/desktop-config.js');
    const desktop = await lighthouseScores(port, url, desktopConfig);
    const mobile = await lighthouseScores(port, url, undefined);
    const axe = await axeViolations(browser, url);
    return {desktop, mobile, axe};
  } finally {
    await browser.close();
    server.close();
  }
}

module.exports = {audit, CATEGORIES};
