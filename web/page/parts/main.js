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
//
// The page's wiring, once every part is declared: the screen reader's
// announcer and the printout, then the first run.
const printout = document.getElementById('printout');
window.addEventListener('beforeprint', () => showPrintout());
term.element.querySelector('.live-region')?.setAttribute('aria-live', 'off');
const announcer = new Announcer(document.getElementById('announcer'));

startFromAddress();
