// Runs: the edition the address names, the run that owns the terminal,
// the module's page interface, and a new run after one ends.

let current = null;  // the run that owns the terminal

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
  setLineOpen(false);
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
    readInput: (into) => run.keyboard.readInput(into),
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
