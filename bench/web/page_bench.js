// The web page's benchmark: its weight, its audits (Lighthouse's scores on
// a desktop and a phone, axe-core's faults; see audit.js), the time from
// navigation to the first frame and the time from a key press to its
// glyph, each against the same page running a program that writes one
// screen (the baseline), side by side in one run.  Prints tables; not a
// test.
//
//   node page_bench.js PAGE_DIR BASELINE_DIR EXPECTED_SCREENS [LOADS]
//
// EXPECTED_SCREENS is the web build's expected_screens: its programs, in
// the build's order, are the ones measured, and their screens tell it
// where each program's title and prompt stand.
//
// Times are taken inside the page, on its own clock (navigation starts at
// 0).  A glyph is in the page when a renderer draws the first frame after
// the bytes that hold it reached the emulator: the probe below sees the
// emulator's write(), the WebGL renderer's draw calls and the DOM
// renderer's changes to its rows.  (The emulator's
// screen-reader rows, which the tests read, are updated at most once a
// second and so tell nothing of speed.)  A key press starts at the key
// event's own time stamp.
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const {launchChromium} = require('../../web/tools/chromium.js');
const {copyToClipboard} = require('../../web/tools/clipboard.js');
const {audit, CATEGORIES} = require('./audit.js');

const [pageDir, baselineDir, expectedScreens] = process.argv.slice(2, 5).map((dir) => path.resolve(dir));
const loadsArgument = process.argv[5];
const EXPECTED = JSON.parse(execFileSync(process.execPath, [expectedScreens], {encoding: 'utf8'}));
const PROGRAMS = Object.keys(EXPECTED);
// The last line of a program's screen that holds anything: a title's
// closing line, a prompt.
const lastLine = (program, screen) => EXPECTED[program][screen].split('\n').filter((l) => l.trim()).pop().trim();
const LOADS = Number(loadsArgument || 10);
const ECHOES = 10;  // keys typed on each load

// ==== Weight ====

function weights(dir) {
  return fs.readdirSync(dir).filter((name) => !/\.(br|gz)$/.test(name)).sort().map((name) => {
    const bytes = fs.readFileSync(path.join(dir, name));
    return {name, raw: bytes.length, gzip: zlib.gzipSync(bytes, {level: 9}).length};
  });
}

// ==== Times, measured in the page ====

// Installed before the page's own scripts: notes when the first text is
// drawn, and how long each key press takes until what it typed is drawn.
function probe() {
  const bench = {firstFrame: null, watch: null, keyTime: null, wrote: null, echoes: []};
  window.__bench = bench;
  const decoder = new TextDecoder();
  const draw = () => {
    if (bench.wrote === null) return;
    const now = performance.now();
    if (bench.firstFrame === null) bench.firstFrame = now;
    else if (bench.keyTime !== null) bench.echoes.push(now - bench.keyTime);
    bench.wrote = null;
    bench.watch = null;
  };
  for (const name of ['drawArrays', 'drawElements', 'drawArraysInstanced', 'drawElementsInstanced']) {
    const original = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function(...args) {
      draw();
      return original.apply(this, args);
    };
  }
  // The DOM renderer (the first screens) draws into the rows' elements.
  new MutationObserver((records) => {
    if (records.some((r) => (r.target.nodeType === 1 ? r.target : r.target.parentElement)?.closest('.xterm-rows'))) draw();
  }).observe(document, {childList: true, characterData: true, subtree: true});
  bench.watch = /[^\s]/u;  // the first frame: any text
  let terminal;
  Object.defineProperty(window, 'Terminal', {
    configurable: true,
    get: () => terminal,
    set: (value) => {
      terminal = value;
      const write = value.prototype.write;
      value.prototype.write = function(data, callback) {
        if (bench.watch !== null && bench.wrote === null) {
          const text = typeof data === 'string' ? data : decoder.decode(data);
          if (bench.watch.test(text.replace(/\x1b\[[0-9;?]*[A-Za-z]/g, ''))) bench.wrote = performance.now();
        }
        return write.call(this, data, callback);
      };
    },
  });
  window.addEventListener('keydown', (event) => {
    if (bench.watch !== null && bench.keyTime === null) bench.keyTime = event.timeStamp;
  }, true);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(page, predicate, what) {
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline) {
    if (await page.evaluate(predicate)) return;
    await sleep(5);
  }
  throw new Error('timed out waiting for ' + what);
}

// One load of a page: the first frame, then keys typed one at a time at a
// prompt, each waited for.
async function measure(browser, variant) {
  const page = await browser.newPage();
  try {
    await page.setViewport({width: 1280, height: 800});
    await page.evaluateOnNewDocument(probe);
    await page.goto('file://' + path.join(variant.dir, 'index.html') + variant.hash);
    await until(page, () => window.__bench.firstFrame !== null, 'the first frame');
    const firstFrame = await page.evaluate(() => window.__bench.firstFrame);
    if (variant.toPrompt) {
      await page.keyboard.press(variant.toPrompt);
      await until(page, `document.querySelector('.xterm-accessibility-tree').textContent.includes(${JSON.stringify(variant.prompt.trimEnd())})`, 'the prompt');
    }
    for (let i = 0; i < ECHOES; ++i) {
      const digit = String(i % 10);
      await page.evaluate((wanted) => {
        window.__bench.keyTime = null;
        window.__bench.watch = new RegExp(wanted);
      }, digit);
      await page.keyboard.press(digit);
      await until(page, () => window.__bench.watch === null, 'the echo of a key');
      await sleep(20);
    }
    const echoes = await page.evaluate(() => window.__bench.echoes);
    return {firstFrame, echoes};
  } finally {
    await page.close();
  }
}

// A paste of 1 MB at the first program's date prompt, as a person pastes it
// (copied in another page, Shift+Insert): the longest gap between the
// page's frames from the paste on, while the page and the program work
// through it, and the time from a Ctrl-C pressed at once after it to the
// run's end.
const PASTE = '1'.repeat(1 << 20);

async function pasteTimes(browser) {
  await copyToClipboard(browser, PASTE);
  const page = await browser.newPage();
  try {
    await page.setViewport({width: 1280, height: 800});
    await page.goto('file://' + path.join(pageDir, 'index.html') + '#' + PROGRAMS[0]);
    const rows = 'document.querySelector(\'.xterm-accessibility-tree\')?.textContent ?? \'\'';
    await until(page, `${rows}.includes(${JSON.stringify(lastLine(PROGRAMS[0], 'title'))})`, 'the title');
    await page.keyboard.press('F1');
    await until(page, `${rows}.includes(${JSON.stringify(lastLine(PROGRAMS[0], 'prompt'))})`, 'the prompt');
    await page.evaluate(() => {
      window.__paste = {frames: [], ended: null};
      document.addEventListener('paste', () => {
        const step = (time) => {
          window.__paste.frames.push(time);
          if (window.__paste.frames.length < 120) requestAnimationFrame(step);
        };
        window.__paste.frames.push(performance.now());
        requestAnimationFrame(step);
      }, {capture: true, once: true});
      new MutationObserver(() => {
        if (window.__paste.ended === null && document.getElementById('status').textContent.includes('завершилась')) {
          window.__paste.ended = performance.now();
        }
      }).observe(document.getElementById('status'), {childList: true, characterData: true, subtree: true});
    });
    await page.bringToFront();
    await page.keyboard.down('Shift');
    await page.keyboard.press('Insert');
    await page.keyboard.up('Shift');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyC');
    await page.keyboard.up('Control');
    await until(page, () => window.__paste.ended !== null && window.__paste.frames.length >= 120, 'the end of the run');
    const {frames, ended} = await page.evaluate(() => window.__paste);
    const gaps = frames.slice(1).map((time, i) => time - frames[i]);
    return {longestGap: Math.max(...gaps), toEnd: ended - frames[0]};
  } finally {
    await page.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

async function frameInterval(browser) {
  const page = await browser.newPage();
  try {
    await page.goto('file://' + path.join(baselineDir, 'xterm-LICENSE.txt'));
    return await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      const step = (t) => {
        times.push(t);
        if (times.length < 61) requestAnimationFrame(step);
        else resolve((times[60] - times[0]) / 60);
      };
      requestAnimationFrame(step);
    }));
  } finally {
    await page.close();
  }
}

function pad(text, width, right) {
  text = String(text);
  return right ? text.padStart(width) : text.padEnd(width);
}

async function main() {
  const kb = (bytes) => (bytes / 1024).toFixed(1);
  const page = weights(pageDir);
  const baseline = weights(baselineDir);
  const loaded = page.filter((f) => !f.name.endsWith('.txt'));
  const sum = (files, key) => files.reduce((s, f) => s + f[key], 0);

  console.log('The page\'s weight (KB; gzip -9 of each file)');
  console.log(pad('file', 46) + pad('raw', 10, true) + pad('gzip', 10, true));
  const parts = {
    'square.js': 'the programs, WebAssembly in JS',
    'xterm.js': 'terminal emulator',
    'addon-webgl.js': 'its WebGL renderer',
    'xterm.css': 'its style sheet',
  };
  for (const f of page) {
    const label = f.name + (parts[f.name] ? ` (${parts[f.name]})` : '');
    console.log(pad(label, 46) + pad(kb(f.raw), 10, true) + pad(kb(f.gzip), 10, true));
  }
  console.log(pad('all files', 46) + pad(kb(sum(page, 'raw')), 10, true) + pad(kb(sum(page, 'gzip')), 10, true));
  console.log(pad('all the page loads', 46) + pad(kb(sum(loaded, 'raw')), 10, true) + pad(kb(sum(loaded, 'gzip')), 10, true) +
              '   goal: at most 250 KB gzip');
  const baseModule = baseline.find((f) => f.name === 'square.js');
  console.log(pad('baseline square.js', 46) + pad(kb(baseModule.raw), 10, true) + pad(kb(baseModule.gzip), 10, true) +
              '   (the one-screen program)');
  console.log();

  const audits = await audit(pageDir);
  const goals = {'accessibility': '100', 'best-practices': '100'};
  console.log('Lighthouse\'s scores (the page served over HTTP; a phone: its emulated phone and network)');
  console.log(pad('', 26) + pad('desktop', 11, true) + pad('phone', 11, true) + '   goal');
  for (const c of CATEGORIES) {
    console.log(pad(c, 26) + pad(audits.desktop.scores[c], 11, true) + pad(audits.mobile.scores[c], 11, true) +
                (goals[c] ? `   ${goals[c]}` : ''));
  }
  for (const [where, result] of [['desktop', audits.desktop], ['phone', audits.mobile]]) {
    if (result.failed.length > 0) console.log(`  short of full marks on the ${where}: ${result.failed.join(', ')}`);
  }
  const faults = (ids) => (ids.length === 0 ? 'none' : ids.join(', '));
  console.log(`axe-core's faults: on the title screen ${faults(audits.axe.start)}; on a result screen ${faults(audits.axe.result)}` +
              '   goal: none');
  console.log();

  const browser = await launchChromium();
  try {
    const variants = [
      ...PROGRAMS.map((name) => ({name, dir: pageDir, hash: '#' + name, toPrompt: 'F1', prompt: lastLine(name, 'prompt')})),
      {name: 'baseline', dir: baselineDir, hash: '', toPrompt: null, prompt: 'Введите строку: '},
    ];
    const results = Object.fromEntries(variants.map((v) => [v.name, {firstFrames: [], echoes: []}]));
    // Interleaved, so that the machine's load falls on all alike.
    for (let load = 0; load < LOADS + 1; ++load) {
      for (const v of variants) {
        const r = await measure(browser, v);
        if (load === 0) continue;  // warm-up: caches of the browser and the disk
        results[v.name].firstFrames.push(r.firstFrame);
        results[v.name].echoes.push(...r.echoes);
      }
    }
    const frame = await frameInterval(browser);

    console.log(`Times (ms, median of ${LOADS} loads, ${LOADS * ECHOES} keys), against the baseline page; one frame is ${frame.toFixed(1)} ms`);
    console.log(pad('', 26) + variants.map((v) => pad(v.name, 11, true)).join('') + '   goal');
    const base = results.baseline;
    const row = (label, pick, format) => console.log(pad(label, 26) +
        variants.map((v) => pad(format(pick(results[v.name]), pick(base)), 11, true)).join('') + '');
    row('navigation to first frame', (r) => median(r.firstFrames), (x) => x.toFixed(0));
    console.log(pad('  / baseline', 26) + PROGRAMS.map((n) =>
        pad((median(results[n].firstFrames) / median(base.firstFrames)).toFixed(2), 11, true)).join('') +
        pad('', 11) + '   at most 1.5');
    row('key press to its glyph', (r) => median(r.echoes), (x) => x.toFixed(1));
    console.log(pad('  - baseline', 26) + PROGRAMS.map((n) =>
        pad((median(results[n].echoes) - median(base.echoes)).toFixed(1), 11, true)).join('') +
        pad('', 11) + `   at most one frame (${frame.toFixed(1)})`);
    row('key press, slowest', (r) => Math.max(...r.echoes), (x) => x.toFixed(1));

    const pastes = [];
    for (let i = 0; i < 3; ++i) pastes.push(await pasteTimes(browser));
    console.log();
    console.log(`A paste of 1 MB at ${PROGRAMS[0]}'s prompt, then Ctrl-C (ms, median of 3)`);
    console.log(pad('longest gap between frames', 30) + pad(median(pastes.map((p) => p.longestGap)).toFixed(0), 8, true) + '   goal: under 1000');
    console.log(pad('the paste to the run\'s end', 30) + pad(median(pastes.map((p) => p.toEnd)).toFixed(0), 8, true) + '   goal: under 3000');
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
