// The page: an 80×25 terminal emulator, the program's module running on it,
// the choice of program by the address (#squarebox, #squaregrid) and a new
// run after one ends.
//
// The module asks the page for four things (see src/browser.cpp): write
// bytes to the terminal, wait for typed bytes, take them, and drop the ones
// typed ahead.  Everything the emulator sends for a key press or a paste
// goes, as UTF-8 bytes, to the run that is on.
'use strict';

(() => {
  const COLUMNS = 80;
  const ROWS = 25;
  const EDITIONS = {
    squarebox: {entry: 'run_squarebox', title: 'squarebox: квадрат в рамке'},
    squaregrid: {entry: 'run_squaregrid', title: 'squaregrid: квадрат на одной странице'},
  };
  const DEFAULT_EDITION = 'squarebox';

  const statusLine = document.getElementById('status');
  const restartButton = document.getElementById('restart');
  const box = document.getElementById('terminal');

  const term = new Terminal({
    cols: COLUMNS,
    rows: ROWS,
    // A screen reader reads the screen's rows; the frame glyphs are drawn
    // by the emulator itself so that their lines join.
    screenReaderMode: true,
    customGlyphs: true,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", Menlo, Consolas, "Courier New", monospace',
    fontSize: 16,
    lineHeight: 1,
    letterSpacing: 0,
    cursorBlink: true,
    cursorStyle: 'underline',
    scrollback: 100,
    theme: {background: '#000000', foreground: '#c0c0c0', cursor: '#c0c0c0'},
  });
  term.open(box);
  // The WebGL renderer draws box-drawing glyphs to fill their cells; where
  // there is no WebGL the default renderer takes over.
  try {
    const webgl = new WebglAddon();
    webgl.onContextLoss(() => webgl.dispose());
    term.loadAddon(webgl);
  } catch (error) {
    console.warn('WebGL renderer unavailable, using the DOM renderer:', error);
  }

  // ==== Typed bytes, waiting for the program ====

  const encoder = new TextEncoder();

  class Keyboard {
    constructor() {
      this.bytes = [];     // Uint8Arrays not yet taken
      this.wake = null;    // resolves the program's wait
    }

    push(bytes) {
      this.bytes.push(bytes);
      if (this.wake) this.wake();
    }

    available() {
      return this.bytes.reduce((sum, b) => sum + b.length, 0);
    }

    // Resolves with the number of bytes there, as soon as there are some,
    // or with 0 once timeoutMs passes (a negative timeout waits for ever).
    waitInput(timeoutMs) {
      const now = this.available();
      if (now > 0 || timeoutMs === 0) return Promise.resolve(now);
      return new Promise((resolve) => {
        let timer = null;
        this.wake = () => {
          this.wake = null;
          if (timer !== null) clearTimeout(timer);
          resolve(this.available());
        };
        if (timeoutMs > 0) {
          timer = setTimeout(() => {
            this.wake = null;
            resolve(this.available());
          }, timeoutMs);
        }
      });
    }

    takeInput(into) {
      let n = 0;
      while (this.bytes.length > 0 && n < into.length) {
        const first = this.bytes[0];
        const count = Math.min(first.length, into.length - n);
        into.set(first.subarray(0, count), n);
        n += count;
        if (count === first.length) this.bytes.shift();
        else this.bytes[0] = first.subarray(count);
      }
      return n;
    }

    discardInput() {
      this.bytes = [];
    }
  }

  // ==== Runs ====

  let current = null;  // the run that owns the terminal

  function typed(data) {
    if (current && !current.ended) current.keyboard.push(encoder.encode(data));
  }
  term.onData(typed);

  // In screen-reader mode the emulator takes text from key events only.
  // Text that an input method or a phone's keyboard enters with no key
  // event of its own (or with the "unidentified" key 229) is taken here.
  let keyDown = false;
  term.textarea.addEventListener('keydown', (event) => {
    keyDown = event.keyCode !== 229 && !event.isComposing;
  }, true);
  term.textarea.addEventListener('keyup', () => {
    keyDown = false;
  }, true);
  term.textarea.addEventListener('input', (event) => {
    if (event.inputType === 'insertText' && event.data && !keyDown && !event.isComposing) typed(event.data);
  });

  function editionFromAddress() {
    const name = location.hash.replace(/^#/, '');
    return Object.hasOwn(EDITIONS, name) ? name : DEFAULT_EDITION;
  }

  function showEdition(name) {
    for (const key of Object.keys(EDITIONS)) {
      const link = document.getElementById('edition-' + key);
      if (key === name) link.setAttribute('aria-current', 'page');
      else link.removeAttribute('aria-current');
    }
    document.title = 'Квадрат Пифагора — ' + EDITIONS[name].title;
  }

  function setStatus(text, ended) {
    statusLine.textContent = text;
    statusLine.classList.toggle('ended', ended);
    restartButton.hidden = !ended;
  }

  async function start(name) {
    const run = {edition: name, keyboard: new Keyboard(), ended: false};
    if (current) current.ended = true;  // an abandoned run writes no more
    current = run;
    showEdition(name);
    setStatus('Программа ' + name + ' работает', false);
    term.reset();
    term.focus();
    const page = {
      write: (bytes) => {
        if (current === run) term.write(bytes);
      },
      waitInput: (timeoutMs) => run.keyboard.waitInput(timeoutMs),
      takeInput: (into) => run.keyboard.takeInput(into),
      discardInput: () => run.keyboard.discardInput(),
    };
    let status;
    try {
      const module = await createSquareModule({page});
      status = await module.ccall(EDITIONS[name].entry, 'number', [], [], {async: true});
    } catch (error) {
      if (current === run) setStatus('Ошибка: ' + error, true);
      throw error;
    }
    if (current !== run) return;
    run.ended = true;
    // The terminal keeps the last screen, as it does when a program ends.
    term.write('', () => {
      setStatus('Программа ' + name + ' завершилась, код ' + status, true);
      restartButton.focus();  // Enter or Space starts the next run
    });
  }

  function startFromAddress() {
    start(editionFromAddress());
  }

  restartButton.addEventListener('click', startFromAddress);
  window.addEventListener('hashchange', startFromAddress);

  // ==== The screen fits the window ====

  const screenElement = () => term.element.querySelector('.xterm-screen');

  function fit() {
    const main = box.parentElement;
    const width = main.clientWidth;
    const height = main.clientHeight;
    if (width === 0 || height === 0) return;
    let size = term.options.fontSize;
    const screen = screenElement();
    const scale = Math.min(width / screen.offsetWidth, height / screen.offsetHeight);
    size = Math.max(4, Math.floor(size * scale * 4) / 4);
    term.options.fontSize = size;
    // Cell sizes are whole pixels: step down until the screen fits.
    for (let i = 0; i < 40 && size > 4; ++i) {
      if (screen.offsetWidth <= width && screen.offsetHeight <= height) break;
      size -= 0.25;
      term.options.fontSize = size;
    }
  }

  let fitPending = false;
  function scheduleFit() {
    if (fitPending) return;
    fitPending = true;
    requestAnimationFrame(() => {
      fitPending = false;
      fit();
    });
  }
  // The room changes with the window, a phone's keyboard, the browser's
  // zoom and the bar above when its text wraps.
  new ResizeObserver(scheduleFit).observe(box.parentElement);
  if (document.fonts) document.fonts.ready.then(scheduleFit);
  fit();

  // A tap on the screen brings up a phone's keyboard.
  box.addEventListener('click', () => term.focus());

  startFromAddress();
})();
