// What a screen reader says.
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
function showPrintout(rows = screenRows()) {
  printout.textContent = rows.join('\n');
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
