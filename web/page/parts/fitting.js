// The screen fits the window.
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

// The zoom the page opened at (zoom.js), and the opening remembered as
// the one at 100% where it is one.
const opened = viewOf(window);
const openedZoom = (() => {
  const {zoom, remember} = zoomAtOpening(opened, recallUnzoomed());
  if (remember) keepUnzoomed(remember);
  return zoom;
})();

function browserZoom() {
  return zoomNow(viewOf(window), opened, openedZoom);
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
  fitCellToDevicePixels(setSize, fits, least);
}

// The DOM renderer draws a cell as wide as the font's character, the
// WebGL renderer that width cut to whole device pixels.  The font is set
// so that its character is a hair over a whole number of device pixels:
// both renderers then draw the same cells, and the screen keeps its size
// when the WebGL renderer takes over at the first key.  The next whole
// number up where the screen still fits, else the one below where that
// leaves the rows as high and the font not below `least`.  Where neither
// does (at the least size, or where a row would lose a pixel), the box
// keeps its size (holdBox).
function fitCellToDevicePixels(setSize, fits, least) {
  const size = term.options.fontSize;
  const cell = characterWidth(size) * window.devicePixelRatio;
  if (cell - Math.floor(cell) < 0.01) return;
  const height = screenElement().offsetHeight;
  const up = sizeForCharacter(Math.floor(cell) + 1, size);
  setSize(up);
  if (fits()) return;
  const down = sizeForCharacter(Math.floor(cell), size);
  setSize(down);
  if (down >= least && screenElement().offsetHeight === height) return;
  setSize(size);
}

// The least font size (to a thousandth of `near`, a size whose character
// is within a device pixel of it) at which the character is `pixels`
// device pixels wide or more: the width grows with the size, though not
// in proportion.
function sizeForCharacter(pixels, near) {
  let low = near * 0.8;
  let high = near * 1.25;
  while (high - low > near / 1000) {
    const middle = (low + high) / 2;
    if (characterWidth(middle) * window.devicePixelRatio >= pixels) high = middle;
    else low = middle;
  }
  return high;
}

// The width of the font's character at `size`, measured as the emulator
// measures it.
const measuring = document.createElement('canvas').getContext('2d');
function characterWidth(size) {
  measuring.font = `${size}px ${term.options.fontFamily}`;
  return measuring.measureText('W').width;
}

// The screen's box keeps the size the screen was fitted at until the next
// fit: where the WebGL renderer's cells come out narrower than the DOM
// renderer's, the screen stays in place within it and nothing around it
// moves.
function holdBox() {
  const screen = screenElement().getBoundingClientRect();
  box.style.width = `${screen.width}px`;
  box.style.height = `${screen.height}px`;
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
    // The room's size with its scroll bars, where it has them: a screen
    // fitted to the room less them could come out a hair wider than the
    // room, bring a bar, be fitted smaller, lose the bar, and so on.
    const zoom = browserZoom() * fontScale();
    fitFont(room.offsetWidth * zoom, room.offsetHeight * zoom, MIN_FONT_PX);
  }
  holdBox();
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
