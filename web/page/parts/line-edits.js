// How an edit of the input element reaches the program: as the keys that
// make the same change of its line.

const BACKSPACE = '\x7f';
const ENTER = '\r';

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
