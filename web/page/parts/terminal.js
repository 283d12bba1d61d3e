// The emulator: an 80×25 terminal in the page's box, and the page's
// elements that the parts share.

const COLUMNS = 80;
const ROWS = 25;
// EDITIONS and DEFAULT_EDITION, the programs, come before this part
// (editions.js, made from the build's list of programs).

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
