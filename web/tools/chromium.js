// How the tests, the benchmark and the screenshot start Chromium: headless,
// through a pipe (the browser goes when the process that started it does),
// with WebGL from SwiftShader, and without the browser's own background
// connections.  Its sandbox stays on, except for root, as whom Chromium
// does not start with it.
'use strict';

const puppeteer = require('puppeteer-core');

//
// Options: `userDataDir`, a profile of the caller's; `windowSize`, a window
// of that size whose pages fill it (with no emulated viewport of their own);
// `pipe: false`, a debugging port in place of the pipe, for a tool that
// connects to the browser by itself; `args`, more of the browser's flags.
function launchChromium({userDataDir, windowSize, pipe = true, args: more = []} = {}) {
  const args = ['--enable-unsafe-swiftshader', '--no-first-run', '--no-default-browser-check',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-quic'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  if (windowSize) args.push(`--window-size=${windowSize.width},${windowSize.height}`);
  args.push(...more);
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || 'chromium',
    headless: true,
    pipe,
    args,
    ...(userDataDir ? {userDataDir} : {}),
    ...(windowSize ? {defaultViewport: null} : {}),
  });
}

// Firefox, headless, driven through WebDriver BiDi; its profile is
// puppeteer's own, removed when the browser closes, or the caller's
// `userDataDir`.  `windowSize`: a window of that size in screen pixels
// whose pages fill it; `prefs`: more of the browser's settings.
function launchFirefox({userDataDir, windowSize, prefs = {}} = {}) {
  const env = {...process.env};
  if (windowSize) {
    env.MOZ_HEADLESS_WIDTH = String(windowSize.width);
    env.MOZ_HEADLESS_HEIGHT = String(windowSize.height);
  }
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX || 'firefox-esr',
    headless: true,
    env,
    extraPrefsFirefox: prefs,
    ...(userDataDir ? {userDataDir} : {}),
    ...(windowSize ? {defaultViewport: null} : {}),
  });
}

module.exports = {launchChromium, launchFirefox};
