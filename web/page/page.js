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

  // The emulator's own texts: the label of its input, for a screen reader.
  Terminal.strings.promptLabel = 'Ввод для программы';
  Terminal.strings.tooMuchOutput = 'Вывода слишком много, читайте строки экрана по одной';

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
      this.count = 0;      // bytes in them, however large a paste
      this.wake = null;    // resolves the program's wait
    }

    push(bytes) {
      if (bytes.length === 0) return;
      this.bytes.push(bytes);
      this.count += bytes.length;
      if (this.wake) this.wake();
    }

    available() {
      return this.count;
    }

    // Resolves with the number of bytes there, as soon as there are some,
    // or with 0 once timeoutMs passes (a negative timeout waits for ever).
    waitInput(timeoutMs) {
      const now = this.available();
      if (now > 0 || timeoutMs === 0) return Promise.resolve(now);
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          this.wake = null;
          resolve(this.available());
        };
        this.wake = () => {
          if (timer !== null) clearTimeout(timer);
          done();
        };
        if (timeoutMs > 0) timer = setTimeout(done, timeoutMs);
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
      this.count -= n;
      return n;
    }

    discardInput() {
      this.bytes = [];
      this.count = 0;
    }
  }

  // ==== What a screen reader says ====
  //
  // The emulator's rows can be read one by one (its accessibility tree); its
  // live region, though, would read all the characters the program writes as
  // one string: the whole screen at each redraw, frame glyphs and all.  It
  // is silenced.  In its place, once the program's output settles, the rows
  // that changed are announced, each a line of its own, without the frame's
  // glyphs; the echo of keys just typed is left to the screen reader's own.
  const SETTLE_MS = 150;

  // A row as it is spoken: the frame's glyphs are no words, be they
  // box-drawing and block glyphs or lines of dashes or equals signs and the
  // colons that stand alone between them.
  const spoken = (row) => row.replace(/[\u2500-\u259f]|[-=]{2,}/gu, ' ').split(/\s+/u)
      .filter((word) => word !== '' && !/^:+$/u.test(word)).join(' ');

  // What `now` holds in place of `old`: the text between their common start
  // and their common end.
  function changedPart(old, now) {
    let start = 0;
    while (start < old.length && start < now.length && old[start] === now[start]) ++start;
    let end = 0;
    while (end < old.length - start && end < now.length - start &&
           old[old.length - 1 - end] === now[now.length - 1 - end]) ++end;
    return now.slice(start, now.length - end);
  }

  class Announcer {
    constructor(region) {
      this.region = region;
      this.rows = [];   // the screen as last announced
      this.echo = '';   // text typed since
      this.timer = null;
    }

    // A new run: its first screen is announced whole.
    reset() {
      clearTimeout(this.timer);
      this.rows = [];
      this.echo = '';
      this.region.replaceChildren();
    }

    typed(data) {
      if (!/[\u0000-\u001f\u007f]/u.test(data)) this.echo += data;
    }

    wrote() {
      clearTimeout(this.timer);
      this.timer = setTimeout(() => this.announce(), SETTLE_MS);
    }

    announce() {
      const buffer = term.buffer.active;
      const rows = [];
      for (let i = 0; i < ROWS; ++i) rows.push(buffer.getLine(buffer.viewportY + i)?.translateToString(true) ?? '');
      const changed = rows.flatMap((row, i) => (row === this.rows[i] ? [] : [i]));
      const old = this.rows;
      const echo = this.echo;
      this.rows = rows;
      this.echo = '';
      let lines;
      if (changed.length === 1) {
        // An edit of one row: what it shows in place of what it showed.
        const part = spoken(changedPart(old[changed[0]] ?? '', rows[changed[0]]));
        if (part === spoken(echo)) return;
        lines = [part];
      } else {
        lines = changed.map((i) => spoken(rows[i]));
      }
      lines = lines.filter((line) => line !== '');
      if (lines.length === 0) return;
      this.region.replaceChildren(...lines.map((line) => {
        const element = document.createElement('p');
        element.textContent = line;
        return element;
      }));
    }
  }

  term.element.querySelector('.live-region')?.setAttribute('aria-live', 'off');
  const announcer = new Announcer(document.getElementById('announcer'));

  // ==== Runs ====

  let current = null;  // the run that owns the terminal

  function typed(data) {
    if (current && !current.ended) {
      current.keyboard.push(encoder.encode(data));
      announcer.typed(data);
    }
  }
  term.onData(typed);

  // ==== Keys that phones and input methods type ====
  //
  // The emulator turns a key press into bytes (onData above).  Phones'
  // keyboards and input methods enter text, delete and break lines with no
  // key event of their own, or under the "unidentified" key 229, as edits
  // of the emulator's input element.  Those edits become the bytes that the
  // same keys of a physical keyboard give, once each: text as itself, a
  // deletion as Backspace (DEL), a line break as Enter (CR), a composition
  // as its text typed, and mended, as it grows.  The emulator's own guesses
  // for such keys (from the input element's text after key 229, or the
  // composition's end) could double them: it does not see those events.
  const BACKSPACE = '\x7f';
  const ENTER = '\r';
  const input = term.textarea;
  let keyPressed = false;  // a key the emulator takes is down: its edits are its own
  let composed = '';       // the text of the composition that was typed so far

  function typedComposition(text) {
    const old = Array.from(composed);
    const now = Array.from(text);
    let same = 0;
    while (same < old.length && same < now.length && old[same] === now[same]) ++same;
    typed(BACKSPACE.repeat(old.length - same) + now.slice(same).join(''));
    composed = text;
  }

  // Listened to on the terminal's element in the capture phase: before the
  // emulator's own listeners on the input element.
  const onInput = (type, listener) => term.element.addEventListener(type, (event) => {
    if (event.target === input) listener(event);
  }, true);
  onInput('keydown', (event) => {
    keyPressed = !(event.keyCode === 229 || event.isComposing);
    if (!keyPressed) event.stopPropagation();
  });
  onInput('keyup', () => {
    keyPressed = false;
  });
  for (const type of ['compositionstart', 'compositionupdate', 'compositionend']) {
    onInput(type, (event) => {
      event.stopPropagation();
      // A composition may start on text typed before (a word taken up
      // again): that text is there already.
      if (type === 'compositionstart') composed = event.data ?? '';
      else typedComposition(event.data ?? '');
      if (type === 'compositionend') composed = '';
    });
  }
  // Taken as the browser announces each edit, with its whole text (the
  // input event after it may split a line break off the text).
  onInput('beforeinput', (event) => {
    if (keyPressed || event.isComposing) return;
    if (event.inputType === 'insertText' && event.data) {
      typed(event.data.replace(/\r?\n/gu, ENTER));  // a line break in the text is Enter, as in a paste
    } else if (event.inputType === 'deleteContentBackward') {
      typed(BACKSPACE);
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      typed(ENTER);
    }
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
    announcer.reset();
    term.focus();
    const page = {
      write: (bytes) => {
        if (current !== run) return;
        term.write(bytes);
        announcer.wrote();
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
  // A key held as the run ends goes on repeating on the button, where it
  // would start run after run: only a fresh press starts the next one.
  restartButton.addEventListener('keydown', (event) => {
    if (event.repeat) event.preventDefault();
  });
  window.addEventListener('hashchange', startFromAddress);

  // ==== The screen fits the window ====
  //
  // The font is the largest at which the 80×25 cells fit the room, but no
  // smaller than 12 px, below which text is hard to read: a phone held
  // upright scrolls the screen sideways (and the page says that turning it
  // shows the screen whole).  The browser's zoom on a desktop makes the room
  // smaller as the page measures it (in CSS pixels), so that a screen fitted
  // to it would stay as large as it was: the room is taken as it would be
  // at 100%, and the zoom then enlarges the screen as it does the page's
  // text, the room scrolling where it no longer fits.  A phone's pinch zoom
  // leaves the room as it is.
  const MIN_FONT_PX = 12;
  const screenElement = () => term.element.querySelector('.xterm-screen');

  // The zoom shows as the window's outer size (screen pixels) over its
  // inner size (CSS pixels).  Below 1.05 that is the window's border; above
  // the pixel ratio (the zoom times the display's own scale) it is no zoom
  // but a view smaller than its window, as beside the developer tools.
  // A zoom since the page opened shows too as a pixel ratio grown by as
  // much as the window shrank in CSS pixels, its width on the display the
  // same (a move to another display changes the ratio alone).
  const opened = {ratio: window.devicePixelRatio, width: window.innerWidth * window.devicePixelRatio};

  function browserZoom() {
    const outer = Math.min(window.outerWidth / window.innerWidth, window.outerHeight / window.innerHeight);
    const byWindow = outer >= 1.05 && outer <= window.devicePixelRatio + 0.01 ? outer : 1;
    const sameWidth = Math.abs(window.innerWidth * window.devicePixelRatio / opened.width - 1) < 0.05;
    const sinceOpened = sameWidth ? window.devicePixelRatio / opened.ratio : 1;
    return Math.max(byWindow, sinceOpened, 1);
  }

  function fit() {
    const main = box.parentElement;
    const zoom = browserZoom();
    const width = main.clientWidth * zoom;
    const height = main.clientHeight * zoom;
    if (width <= 0 || height <= 0) return;
    let size = term.options.fontSize;
    const screen = screenElement();
    const scale = Math.min(width / screen.offsetWidth, height / screen.offsetHeight);
    size = Math.max(MIN_FONT_PX, Math.floor(size * scale * 4) / 4);
    term.options.fontSize = size;
    // Cell sizes are whole pixels: step down until the screen fits.
    for (let i = 0; i < 40 && size > MIN_FONT_PX; ++i) {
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

  // A tap anywhere in the screen's room, the black around it too, brings
  // up a phone's keyboard.
  box.parentElement.addEventListener('click', () => term.focus());

  startFromAddress();
})();
