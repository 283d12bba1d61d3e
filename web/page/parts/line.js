// The line that phones and input methods edit: the input element.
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

// The element shows what it holds, text and caret.  Never within a
// composition, which the element holds.
function showHeld() {
  if (composing) return;
  if (input.value !== held.text) input.value = held.text;
  if (input.selectionStart !== held.caret || input.selectionEnd !== held.caret) input.setSelectionRange(held.caret, held.caret);
}

// Whether a line read is on.  With none on, the element stands at the
// screen's first row, not at the cursor (page.css): the browser scrolls
// the view to the element's caret after a key's edit of it, and a screen
// that waits for a key, or the one a run ends on, is read from its first
// row.
function setLineOpen(open) {
  lineOpen = open;
  document.body.classList.toggle('line-open', open);
}

// The program's word of its line: its text, its caret (in characters)
// and whether a read is open; with none open the element is empty.
function lineTold(text, caret, open) {
  setLineOpen(open);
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
  // The program's line, once it has taken these bytes, is the element's
  // text with the caret at its end, wherever the edit left the element's
  // caret: Chromium's commit of text with no key event can leave it at the
  // start, and the next edit would go in there, before what was typed.
  held = {text: input.value, caret: input.value.length};
  showHeld();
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
