// The page: an 80×25 terminal emulator, the program's module running on it,
// the choice of program by the address (#squarebox, #squaregrid) and a new
// run after one ends.
//
// The module asks the page for four things (see the browser back end,
// console/browser/src/browser.cpp): write bytes to the terminal, wait for
// typed bytes, take them, and drop the ones typed ahead; and it hands over
// the run's text dump, page by page, word of each line read begun, and the
// line being read as it stands after each key.  Everything the emulator
// sends for a key press or a paste goes, as UTF-8 bytes, to the run that
// is on.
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
    cursorBlink: false,  // from the first key on: no work for a page that only shows
    cursorStyle: 'underline',
    scrollback: 100,
    theme: {background: '#000000', foreground: '#c0c0c0', cursor: '#c0c0c0'},
  });
  term.open(box);

  // The first screens (the titles and the prompts have no frame) are drawn
  // by the emulator's DOM renderer, at no cost to the page's start.  The
  // WebGL renderer, which draws box-drawing glyphs to fill their cells so
  // that frame lines join, comes with the first key: its script and its
  // glyph atlas are the page's heaviest work.  Where there is no WebGL the
  // DOM renderer stays.
  let rendererAwake = false;
  // The cursor blinks from the first key on, unless the user asked for
  // less motion.
  const stillMotion = matchMedia('(prefers-reduced-motion: reduce)');
  const setBlink = () => {
    term.options.cursorBlink = rendererAwake && !stillMotion.matches;
  };
  stillMotion.addEventListener('change', setBlink);
  function wakeRenderer() {
    if (rendererAwake) return;
    rendererAwake = true;
    setBlink();
    const script = document.createElement('script');
    script.src = 'addon-webgl.js';
    script.onload = () => {
      try {
        const webgl = new WebglAddon();
        webgl.onContextLoss(() => webgl.dispose());
        term.loadAddon(webgl);
      } catch (error) {
        console.warn('WebGL renderer unavailable, using the DOM renderer:', error);
      }
    };
    document.head.append(script);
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

  // The rows on show, trailing blanks removed.
  function screenRows() {
    const buffer = term.buffer.active;
    const rows = [];
    for (let i = 0; i < ROWS; ++i) rows.push(buffer.getLine(buffer.viewportY + i)?.translateToString(true) ?? '');
    return rows;
  }

  // What the browser prints: the screen on show as text (page.css shows it
  // alone, black on white, in print).
  const printout = document.getElementById('printout');
  function showPrintout(rows = screenRows()) {
    printout.textContent = rows.join('\n');
  }
  window.addEventListener('beforeprint', () => showPrintout());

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
      const rows = screenRows();
      showPrintout(rows);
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


  // ==== Keys that phones and input methods type ====
  //
  // The emulator turns a key press into bytes (onData, below).  Phones'
  // keyboards and input methods do not press keys: they edit the text of
  // the emulator's input element (under the "unidentified" key 229 or 0,
  // or with no key event at all), and read that text back to offer words
  // and to delete by words.  So the element holds the line as the program
  // holds it (the program tells the page after each key it takes), and
  // each edit of it becomes the Backspaces (DEL) and characters that make
  // the same change of that line: the program edits its line, and the
  // element shows the result.  The emulator's own guesses for such edits
  // (from the element's text after key 229, or a composition's end) could
  // double them: it does not see those events.
  const BACKSPACE = '\x7f';
  const ENTER = '\r';
  const input = term.textarea;

  // What the element holds when no one is editing it: the line as the
  // program last told it, or the edit since that it has not yet taken
  // (typed ahead of a line read).  `caret` counts UTF-16 units.
  let held = {text: '', caret: 0};
  let lineOpen = false;  // a line read is on
  let composing = false;
  // The bytes the emulator sent for the key being pressed, until the
  // browser's own edit of the element for that key (the emulator leaves
  // the key's default to it, for a screen reader) has come: that edit is
  // typed already.  It is known by what it does, not by the time: a busy
  // phone hands the keyboard's next text over before any timer of the
  // page's runs.  A new key, the key's release or any other edit ends the
  // wait (a key such as an arrow makes no edit at all).
  let keyEdit = null;
  // A key went to the program: whatever its default does to the element
  // (an arrow or Home moves the caret) is undone, the program's line
  // being the element's.
  let keyPending = false;

  // The bytes that turn the line `old` into `now`: a Backspace for each
  // character of `old` after their common start, then the rest of `now`,
  // a line break in it Enter.
  function editBytes(old, now) {
    const was = Array.from(old);
    const is = Array.from(now);
    let same = 0;
    while (same < was.length && same < is.length && was[same] === is[same]) ++same;
    return BACKSPACE.repeat(was.length - same) + is.slice(same).join('').replace(/\r\n|\n|\r/gu, ENTER);
  }

  // Whether the element's edit `event` is the one the browser makes for
  // the key (or the paste) that typed `data`: its character inserted, or
  // the line break, deletion or paste of Enter, Backspace or Shift+Insert.
  // Text with no key event (dictation, emoji and character panels) is
  // other text inserted; a composition or a replacement is no key's.
  function isKeyEdit(event, data) {
    if (!event) return false;
    if (event.inputType === 'insertText') return event.data === data;
    return !['insertReplacementText', 'insertFromDrop'].includes(event.inputType) &&
           !event.inputType.startsWith('insertComposition');
  }

  // The element shows what it holds, text and caret.  Never within a
  // composition, which the element holds.
  function showHeld() {
    if (composing) return;
    if (input.value !== held.text) input.value = held.text;
    if (input.selectionStart !== held.caret || input.selectionEnd !== held.caret) input.setSelectionRange(held.caret, held.caret);
  }

  // The program's word of its line: its text, its caret (in characters)
  // and whether a read is open; with none open the element is empty.
  function lineTold(text, caret, open) {
    lineOpen = open;
    const shown = open ? text : '';
    held = {text: shown, caret: open ? Array.from(shown).slice(0, caret).join('').length : 0};
    showHeld();
  }

  // An edit of the element, by the browser for a key, a keyboard or an
  // input method.
  function edited(event) {
    const ownEdit = keyEdit !== null && isKeyEdit(event, keyEdit);
    keyEdit = null;
    keyPending = false;
    if (ownEdit) {
      showHeld();
      return;
    }
    const bytes = editBytes(held.text, input.value);
    held = {text: input.value, caret: input.selectionEnd};
    typed(bytes, false);
  }

  // Listened to on the terminal's element in the capture phase: before the
  // emulator's own listeners on the input element.
  const onInput = (type, listener) => term.element.addEventListener(type, (event) => {
    if (event.target === input) listener(event);
  }, true);
  onInput('keydown', (event) => {
    keyEdit = null;  // whatever the last key did is done
    // Shift+Tab leaves the screen: the browser moves the focus, and the
    // program gets no key.  The key is known by its code as well (WebKit
    // names it "Unidentified" with Shift).
    if ((event.key === 'Tab' || event.code === 'Tab') && event.shiftKey && !event.ctrlKey && !event.altKey && !event.metaKey) event.stopPropagation();
    else if (event.keyCode === 229 || event.isComposing) event.stopPropagation();
  });
  onInput('compositionstart', (event) => {
    event.stopPropagation();
    composing = true;
  });
  onInput('compositionupdate', (event) => event.stopPropagation());
  onInput('compositionend', (event) => {
    event.stopPropagation();
    composing = false;
    edited(null);
  });
  onInput('input', edited);
  // The emulator takes a paste's text from the event, types it and empties
  // the element: after its listener (the element's own, added before this
  // one) the element shows the line again.  The browser's own insertion of
  // that text is no edit of ours, and would cost the layout of all of it (a
  // paste may be megabytes): a paste that the emulator typed goes no
  // further.
  input.addEventListener('paste', (event) => {
    if (event.clipboardData?.getData('text/plain')) event.preventDefault();
    showHeld();
  });
  onInput('keyup', () => {
    keyEdit = null;
    if (keyPending) showHeld();
    keyPending = false;
  });
  // A key's move of the caret shows as a change of the selection, before
  // its release (and without one while the key repeats).
  const caretMoved = () => {
    if (keyPending && document.activeElement === input) showHeld();
  };
  document.addEventListener('selectionchange', caretMoved);
  input.addEventListener('selectionchange', caretMoved);

  function typed(data, fromKey = true) {
    if (fromKey) {
      keyEdit = data;
      keyPending = true;
    }
    if (data !== '' && current && !current.ended) {
      current.keyboard.push(encoder.encode(data));
      announcer.typed(data);
      wakeRenderer();
    }
  }
  term.onData((data) => typed(data));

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

  // ==== The reading kept ====
  //
  // The run's text dump, as the program writes it to a file at a terminal
  // (`squarebox > reading.txt`): each screen it waited on, and the last.
  // «Сохранить» saves it once the program has read the date (its result
  // screens are on) and after the run's end.
  const saveButton = document.getElementById('save');

  function saveReading(run) {
    const blob = new Blob(run.reading, {type: 'text/plain;charset=utf-8'});
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = run.edition + '.txt';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }
  saveButton.addEventListener('click', () => {
    if (current) saveReading(current);
  });

  async function start(name) {
    const run = {edition: name, keyboard: new Keyboard(), ended: false, reading: [], lineRead: false};
    if (current) current.ended = true;  // an abandoned run writes no more
    current = run;
    showEdition(name);
    setStatus('Программа ' + name + ' работает', false);
    saveButton.hidden = true;
    showMenu(false);
    term.reset();
    announcer.reset();
    held = {text: '', caret: 0};
    lineOpen = false;
    keyEdit = null;
    keyPending = false;
    showHeld();
    term.focus();
    const page = {
      write: (bytes) => {
        if (current !== run) return;
        term.write(bytes);
        announcer.wrote();
      },
      reading: (bytes) => {
        run.reading.push(bytes);
        if (run.lineRead && current === run) saveButton.hidden = false;
      },
      // A line read begins: the screens waited on from now on are results.
      lineRead: () => {
        run.lineRead = true;
      },
      line: (text, caret, open) => {
        if (current === run) lineTold(text, caret, open);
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
      saveButton.hidden = false;
      setStatus('Программа ' + name + ' завершилась, код ' + status, true);
      focusNextRun();  // Enter or Space starts the next run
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
  // upright scrolls the screen sideways (and the page says what turning it
  // shows).  The browser's zoom on a desktop makes the room
  // smaller as the page measures it (in CSS pixels), so that a screen fitted
  // to it would stay as large as it was: the room is taken as it would be
  // at 100%, and the zoom then enlarges the screen as it does the page's
  // text, the room scrolling where it no longer fits.  A phone's pinch zoom
  // leaves the room as it is.
  //
  // A phone on its side has the width and lacks the height: the screen
  // takes the whole height, at the largest font that fits it (down to 8 px,
  // with the browser's toolbar shown), and the bar and the help give way:
  // to a column beside the screen where the width left is enough for it,
  // else behind one small control («Меню») in the margin.
  const MIN_FONT_PX = 12;
  const MIN_SIDEWAYS_FONT_PX = 8;
  const SIDE_COLUMN_REM = 11;
  const screenElement = () => term.element.querySelector('.xterm-screen');
  const room = box.parentElement;
  const menuButton = document.getElementById('menu');
  const turnHint = document.getElementById('turn');
  const sideways = matchMedia('(pointer: coarse) and (orientation: landscape) and (max-height: 500px)');
  const upright = matchMedia('(pointer: coarse) and (orientation: portrait) and (max-width: 600px)');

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

  // A default font larger than the usual 16 px enlarges the page's rem
  // sizes, the bar and the help, as a zoom does; the screen takes it as a
  // zoom too, so that its text grows with the others' and the room
  // scrolls where it no longer fits.
  const USUAL_FONT_PX = 16;
  function fontScale() {
    return Math.max(1, parseFloat(getComputedStyle(document.documentElement).fontSize) / USUAL_FONT_PX);
  }

  // Sets the largest font at which the screen fits `width`×`height`, and
  // no smaller than `least`.  Each change of the font makes the emulator
  // measure and draw again: it is changed only where it must be.
  function fitFont(width, height, least) {
    if (width <= 0 || height <= 0) return;
    const screen = screenElement();
    const setSize = (size) => {
      if (term.options.fontSize !== size) term.options.fontSize = size;
    };
    const fits = () => screen.offsetWidth <= width && screen.offsetHeight <= height;
    let size = term.options.fontSize;
    const scale = Math.min(width / screen.offsetWidth, height / screen.offsetHeight);
    size = Math.max(least, Math.floor(size * scale * 4) / 4);
    setSize(size);
    // Cell sizes are whole pixels: step down until the screen fits, then
    // up while the next size still fits.
    for (let i = 0; i < 40 && size > least && !fits(); ++i) {
      size -= 0.25;
      setSize(size);
    }
    for (let i = 0; i < 8 && fits(); ++i) {
      setSize(size + 0.25);
      if (!fits()) {
        setSize(size);
        break;
      }
      size += 0.25;
    }
  }

  function setLayout(layout) {
    if (document.body.dataset.layout === layout) return;
    document.body.dataset.layout = layout;
    document.body.classList.toggle('compact', layout !== 'normal');
    document.body.classList.toggle('side', layout === 'side');
    document.body.classList.toggle('folded', layout === 'folded');
    menuButton.hidden = layout !== 'folded';
    if (layout !== 'folded') showMenu(false);
  }

  // The width that the control «Меню» takes in the margin.
  const MENU_ROOM_REM = 3.75;

  function fit() {
    if (sideways.matches) {
      // The screen's room is the window less the control's, in either
      // layout; the layout follows from the width the screen leaves.
      const rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
      fitFont(window.innerWidth - MENU_ROOM_REM * rem, window.innerHeight, MIN_SIDEWAYS_FONT_PX);
      setLayout(window.innerWidth - screenElement().offsetWidth >= SIDE_COLUMN_REM * rem ? 'side' : 'folded');
    } else {
      setLayout('normal');
      const zoom = browserZoom() * fontScale();
      fitFont(room.clientWidth * zoom, room.clientHeight * zoom, MIN_FONT_PX);
    }
    if (upright.matches) tellTurn();
    keepCursorInView();
  }

  // Upright, what turning the phone gives: the whole screen, and a larger
  // text where the phone's width, on its side the height, holds 25 rows
  // of a larger font than its width holds 80 columns now.
  function tellTurn() {
    const screen = screenElement();
    const size = term.options.fontSize;
    const sidewaysSize = Math.min(size * window.innerWidth / screen.offsetHeight,
                                  size * window.innerHeight / screen.offsetWidth);
    turnHint.textContent = sidewaysSize >= size + 1 ?
      'Поверните телефон: экран будет виден целиком, а текст станет крупнее.' :
      'Поверните телефон: экран будет виден целиком.';
  }

  // With a phone's keyboard open the room is low and scrolls: the row being
  // typed (the cursor's, where the emulator keeps its input element) stays
  // in view.  A screen that waits for a key is read from its first row:
  // the cursor at its end takes the view nowhere.
  function keepCursorInView() {
    if (!lineOpen || room.scrollHeight <= room.clientHeight) return;
    const cursor = input.getBoundingClientRect();
    const view = room.getBoundingClientRect();
    if (cursor.top < view.top) room.scrollTop -= view.top - cursor.top;
    else if (cursor.bottom > view.bottom) room.scrollTop += cursor.bottom - view.bottom;
  }

  // The bar and the help behind the control, shown on request alone: the
  // screen a run ends on stays in view whole, and the control takes the
  // focus in place of the bar's button «Запустить снова».
  function showMenu(open) {
    document.body.classList.toggle('menu-open', open);
    menuButton.setAttribute('aria-expanded', String(open));
  }
  function focusNextRun() {
    if (document.body.classList.contains('folded') && !document.body.classList.contains('menu-open')) menuButton.focus();
    else restartButton.focus();
  }
  menuButton.addEventListener('click', () => {
    const open = !document.body.classList.contains('menu-open');
    showMenu(open);
    if (open && !restartButton.hidden) restartButton.focus();
    else if (!open) term.focus();  // back to the program's keys
  });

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
  new ResizeObserver(scheduleFit).observe(room);
  window.addEventListener('resize', scheduleFit);
  if (document.fonts) document.fonts.ready.then(scheduleFit);
  term.onCursorMove(() => requestAnimationFrame(keepCursorInView));
  fit();

  // A phone's keyboard shrinks the page's layout, not only its view, so
  // that the screen fits what is left: said to the browsers that know the
  // setting (WebKit warns of it at every load).
  if ('virtualKeyboard' in navigator) {
    const viewport = document.querySelector('meta[name="viewport"]');
    viewport.content += ', interactive-widget=resizes-content';
  }

  // A tap anywhere in the screen's room, the black around it too, brings
  // up a phone's keyboard.
  room.addEventListener('click', () => term.focus());

  startFromAddress();
})();
