// The ways text reaches the program besides key presses: a phone's
// keyboard, an input method's composition, a paste of any size; keys
// typed while the program waits out an Esc; and what a screen reader is
// told.  Screens compared whole.
'use strict';

const assert = require('node:assert/strict');
const {test} = require('node:test');
const {describeOnPages, eventually, keysFrom, programs, rolesOf, sleep} = require('./harness.js');

// The page's first program, by the stages its line of input is seen at.
const program = rolesOf(programs[0]);
// The keys that open the line the date is read on, a part of the date
// typed there, and the whole date, whose reading is the first result.
const opening = program.date_read.keys;
const begun = keysFrom(program.date_read, program.date_begun);
const date = keysFrom(program.date_read, program.first_result).replace(/\r$/u, '');
// The date with its last digit mistyped, for the ways that mend it.
const slip = date.slice(0, -1) + (date.endsWith('1') ? '2' : '1');
// The texts that an input method shows as `text` grows.
const growing = (text) => [...text].map((_, i) => text.slice(0, i + 1));
const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

describeOnPages('text from phones, input methods and pastes', (withPage) => {
  // Each way types the date with its last digit wrong, mends the digit
  // and enters the line: each character must reach the program once, so
  // the reading is that of the date.
  const ways = [
    {name: 'a phone keyboard under key 229 (Backspace a deletion, Enter a line break)',
     type: (page) => page.typeOnPhone(opening + slip + '\b' + date.slice(-1) + '\r')},
    {name: 'a physical key first, then text with no key event and the phone keyboard',
     type: async (page) => {
       for (const key of opening) await page.press(key);
       for (const character of slip) await page.typeCharacter(character);
       await page.typeOnPhone('\b' + date.slice(-1) + '\r');
     }},
    {name: 'text with no key event, then a physical Backspace and Enter',
     type: async (page) => {
       for (const character of opening + slip) await page.typeCharacter(character);
       await page.press('Backspace');
       await page.typeCharacter(date.slice(-1));
       await page.press('Enter');
     }},
    {name: 'text entered at once, its line break in it',
     type: async (page) => {
       await page.typeCharacter(opening + slip);
       await page.typeOnPhone('\b');
       await page.typeCharacter(date.slice(-1) + '\n');
     }},
    {name: 'compositions, growing and mended before they are committed',
     type: async (page) => {
       await page.typeCharacter(opening);
       await page.compose(growing(begun), begun);
       const rest = date.slice(begun.length);
       await page.compose([...growing(slip.slice(begun.length)), rest.slice(0, -1)], rest);
       await page.typeOnPhone('\r');
     }},
  ];
  for (const way of ways) {
    test(`a date typed with ${way.name} gives its reading`, () =>
      withPage('#' + program.name, async (page) => {
        await page.expectScreen(program.title.screen);
        await way.type(page);
        await page.expectScreen(program.first_result.screen);
      }, PHONE));
    // A busy phone hands over the keyboard's events before any timer of
    // the page's can run: the page must know each key's own edit of its
    // input element by what it is, not by when it comes.
    test(`a date typed with ${way.name} on a phone too busy for timers gives its reading`, () =>
      withPage('#' + program.name, async (page) => {
        await page.expectScreen(program.title.screen);
        await page.withClockStopped(() => way.type(page), 2000, async () => (await page.screen()) === program.first_result.screen);
        await page.expectScreen(program.first_result.screen);
      }, PHONE));
  }

  // The prompt's screen with `text` typed on its line.
  const promptRow = program.date_begun.screen.split('\n')[0].slice(0, -begun.length);
  const promptWith = (text) => [promptRow + text, ...program.date_begun.screen.split('\n').slice(1)].join('\n').replace(/ +$/mu, '');
  // The prompt's screen with `count` ones typed, wrapped at column 80.
  const oneLongLine = (count) => {
    const first = 80 - promptRow.length;
    const rows = program.date_read.screen.split('\n');
    rows.splice(0, 3, promptRow + '1'.repeat(first), '1'.repeat(80), '1'.repeat(count - first - 80));
    return rows.join('\n');
  };

  // Edits of the input element that phones' keyboards make, as the browser
  // makes them (its editing commands under key 229, selections, the input
  // method's compositions and replacements): each must reach the program as
  // the same edit of its line.
  const phoneCommand = async (page, commands) => {
    const session = await page.page.createCDPSession();
    try {
      const key = {windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229, key: 'Unidentified', code: ''};
      await session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...key, commands});
      await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
    } finally {
      await session.detach();
    }
  };
  const select = (page, start, end) => page.page.$eval('.xterm-helper-textarea', (area, [a, b]) => area.setSelectionRange(a, b), [start, end]);
  const cdp = async (page, method, params) => {
    const session = await page.page.createCDPSession();
    try {
      await session.send(method, params);
    } finally {
      await session.detach();
    }
  };
  const edits = [
    {name: 'a selection deleted (a swipe on delete)', line: '05031990',
     edit: async (page) => {
       await page.typeOnPhone('05031991');
       await select(page, 4, 8);
       await page.typeOnPhone('\b1990');
     }},
    {name: 'a word deleted', line: '0503 1990',
     edit: async (page) => {
       await page.typeOnPhone('0503 1991');
       await phoneCommand(page, ['deleteWordBackward']);
       await page.typeOnPhone('1990');
     }},
    {name: 'the line deleted to its start', line: '12',
     edit: async (page) => {
       await page.typeOnPhone('0503 1991');
       await phoneCommand(page, ['deleteToBeginningOfLine']);
       await page.typeOnPhone('12');
     }},
    {name: 'a word replaced (an autocorrection)', line: '0503 1990',
     edit: async (page) => {
       await page.typeOnPhone('0503 1991');
       await select(page, 5, 9);
       await page.typeCharacter('1990');
     }},
    {name: 'a word taken up again by the input method and mended', line: '0503 1990',
     edit: async (page) => {
       await page.typeOnPhone('0503 1991');
       await cdp(page, 'Input.imeSetComposition', {text: '1991', selectionStart: 4, selectionEnd: 4, replacementStart: 5, replacementEnd: 9});
       await page.compose(['1990'], '1990');
     }},
    {name: 'a character code page 866 lacks, composed and mended', line: '05031',
     edit: async (page) => {
       await page.typeOnPhone('0503');
       await page.compose(['😀', '1'], '1');
     }},
    {name: 'text after a key with keyCode 0', line: '0503',
     edit: async (page) => {
       await cdp(page, 'Input.dispatchKeyEvent', {type: 'rawKeyDown', windowsVirtualKeyCode: 0, key: 'Unidentified', code: ''});
       await cdp(page, 'Input.insertText', {text: '0503'});
       await cdp(page, 'Input.dispatchKeyEvent', {type: 'keyUp', windowsVirtualKeyCode: 0, key: 'Unidentified', code: ''});
     }},
    {name: 'a composition\'s end and then its text announced once more', line: '0503',
     edit: (page) => page.page.$eval('.xterm-helper-textarea', (area) => {
       // The order some keyboards give: the text is in the element once.
       area.dispatchEvent(new CompositionEvent('compositionstart', {data: '', bubbles: true}));
       area.value = '0503';
       area.dispatchEvent(new InputEvent('input', {inputType: 'insertCompositionText', data: '0503', isComposing: true, bubbles: true}));
       area.dispatchEvent(new CompositionEvent('compositionend', {data: '0503', bubbles: true}));
       area.dispatchEvent(new InputEvent('beforeinput', {inputType: 'insertText', data: '0503', bubbles: true, cancelable: true}));
       area.dispatchEvent(new InputEvent('input', {inputType: 'insertText', data: '0503', bubbles: true}));
     })},
    {name: 'a paste with a character the line refuses, then a Backspace', line: '0503',
     edit: (page) => page.paste('05031\u20ac\x7f')},
    {name: 'text with no key event after a key released elsewhere', line: '0503',
     edit: async (page) => {
       await page.page.keyboard.down('Shift');
       await page.page.evaluate(() => document.activeElement.blur());
       await page.page.keyboard.up('Shift');
       await page.page.focus('.xterm-helper-textarea');
       for (const character of '0503') await page.typeCharacter(character);
     }},
  ];
  for (const e of edits) {
    test(`the program's line follows the phone keyboard's edit: ${e.name}`, () =>
      withPage('#' + program.name, async (page) => {
        await page.typeOnPhone(opening);
        await page.expectScreen(program.date_read.screen);
        await e.edit(page);
        await page.expectScreen(promptWith(e.line));
        // The keyboard sees what the program has.
        assert.equal(await page.page.$eval('.xterm-helper-textarea', (area) => area.value), e.line);
      }, PHONE));
  }

  test('a large insert reaches the program and leaves the input element only what the line took', () =>
    withPage('#' + program.name, async (page) => {
      await page.typeOnPhone(opening);
      await page.expectScreen(program.date_read.screen);
      await cdp(page, 'Input.insertText', {text: '1'.repeat(1 << 20)});
      // 126 ones from the prompt on; the rest refused.
      await page.expectScreen(oneLongLine(126), 30000);
      assert.equal(await page.page.$eval('.xterm-helper-textarea', (area) => area.value), '1'.repeat(126));
      await page.typeOnPhone('\b'.repeat(126) + date + '\r');
      await page.expectScreen(program.first_result.screen, 20000);
    }, PHONE));

  // Shift+Tab leaves the screen, as the help says: no key for the program.
  // Were it typed, it would pass the title screen, and 'x' would be typed
  // on the prompt's line.
  test('Shift+Tab leaves the screen and types nothing', () =>
    withPage('#' + program.name, async (page) => {
      await page.expectScreen(program.title.screen);
      await page.withModifier('Shift', 'Tab');
      assert.notEqual(await page.page.evaluate(() => document.activeElement.className), 'xterm-helper-textarea');
      await page.page.focus('.xterm-helper-textarea');
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      await page.type(begun);
      await page.expectScreen(program.date_begun.screen);
    }));

  // WebKit names the key "Unidentified" when Shift is held, its code Tab.
  test('Shift+Tab known by its code alone leaves the screen and types nothing', () =>
    withPage('#' + program.name, async (page) => {
      await page.expectScreen(program.title.screen);
      const session = await page.page.createCDPSession();
      try {
        const key = {key: 'Unidentified', code: 'Tab', windowsVirtualKeyCode: 9, nativeVirtualKeyCode: 9, modifiers: 8};
        await session.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...key});
        await session.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
      } finally {
        await session.detach();
      }
      await page.settled();
      assert.equal(await page.screen(), program.title.screen);
      await page.page.focus('.xterm-helper-textarea');
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      await page.type(begun);
      await page.expectScreen(program.date_begun.screen);
    }));

  test('a line break inserted as CR LF is one Enter', () =>
    withPage('#' + program.name, async (page) => {
      await page.typeCharacter(opening);
      await page.expectScreen(program.date_read.screen);
      await page.typeCharacter(date + '\r\n');
      await page.expectScreen(program.first_result.screen);
      // A second Enter would have passed the first result screen.
      await page.typeCharacter(keysFrom(program.first_result, program.last_screen));
      await page.expectScreen(program.last_screen.screen);
      await page.expectRunning(program.name);
      await page.typeCharacter(keysFrom(program.last_screen, program.ended));
      await page.expectEnded(program.name, 0);
    }, PHONE));

  // The typed bytes are counted as bytes: after a Cyrillic letter (two
  // bytes) and an arrow (three), a lone Esc is still told from a sequence
  // and empties the line.
  test('after a Cyrillic letter and an arrow a lone Esc empties the line', () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      await page.pressLayoutKey('й', 'KeyQ', 81);
      await page.type('05');
      await page.press('ArrowLeft');
      await page.expectScreen(promptWith('й05'));
      await page.press('Escape');
      await page.expectScreen(program.date_read.screen);
      await page.type(begun);
      await page.expectScreen(program.date_begun.screen);
    }));

  test('a key while the program waits out an Esc leaves later keys their way', () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      // Esc, then Backspace while the page's clock stands, so before the
      // Esc's wait can be over; the line is empty whether the two are
      // taken as one key or as two.  The clock then moves on past the
      // wait, so that the keys typed next are keys of their own.
      await page.withClockStopped(async (advance) => {
        await page.press('Escape');
        await page.press('Backspace');
        await advance(1000);
        await page.type(begun);
      }, 1000, async () => (await page.screen()) === program.date_begun.screen);
      await page.expectScreen(program.date_begun.screen);
    }));

  test('a paste longer than the program takes at once reaches it whole, in order', () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      // Nines that fill the line (the rest refused), Backspaces that empty
      // it, then the date: 4,600 bytes.
      await page.paste('9'.repeat(4200) + '\x7f'.repeat(200) + date + '\n');
      await page.expectScreen(program.first_result.screen, 20000);
    }));

  // The page runs only while the program waits: the line is told to it at
  // the wait that follows the paste, not after each of its keys.
  test('a paste is told to the input element once, not key by key', () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      const before = await page.lineReports();
      await page.paste('1'.repeat(10000));
      await page.expectScreen(oneLongLine(126));
      assert.equal((await page.inputElement()).text, '1'.repeat(126));
      assert.equal(await page.lineReports() - before, 1);
    }, undefined, {lineReports: true}));

  // How long the page takes over it is the benchmark's (bench/run-web).
  test('a paste of 1 MB reaches the program and leaves the input element only what the line took', () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      await page.paste('1'.repeat(1 << 20));
      await page.expectScreen(oneLongLine(126), 30000);
      assert.equal(await page.page.$eval('.xterm-helper-textarea', (area) => area.value), '1'.repeat(126));
    }));

  test('after a paste of 1 MB at the prompt, Ctrl-C ends the run', () =>
    withPage('#' + program.name, async (page) => {
      await page.type(opening);
      await page.expectScreen(program.date_read.screen);
      await page.paste('1'.repeat(1 << 20));
      await page.ctrlC();
      await page.expectEnded(program.name, 255, 30000);
    }));
});

describeOnPages('what a screen reader is told', (withPage) => {
  // A row as a screen reader is told it: without the frame's glyphs (box
  // drawing, lines of dashes or equals signs, colons standing alone).
  const spoken = (row) => row.replace(/[\u2500-\u259f]|[-=]{2,}/gu, ' ').split(/\s+/u)
      .filter((word) => word !== '' && !/^:+$/u.test(word)).join(' ');
  const spokenScreen = (screen) => screen.split('\n').map(spoken).filter((row) => row !== '');
  const announced = (page) => page.page.$$eval('#announcer > p', (lines) => lines.map((line) => line.textContent));
  const expectAnnounced = async (page, want) => {
    const deadline = Date.now() + 5000;
    let lines = await announced(page);
    while (JSON.stringify(lines) !== JSON.stringify(want) && Date.now() < deadline) {
      await sleep(20);
      lines = await announced(page);
    }
    assert.deepEqual(lines, want);
  };

  test('a new screen is told row by row, a typed key not again, the emulator\'s own reading of the output not at all', () =>
    withPage('#' + program.name, async (page) => {
      await page.expectScreen(program.title.screen);
      await expectAnnounced(page, spokenScreen(program.title.screen));
      await page.type(opening);
      await expectAnnounced(page, spokenScreen(program.date_read.screen));
      // The screen reader echoes typed keys itself: the line is not told
      // again at each of them.
      await page.type(begun);
      await page.expectScreen(program.date_begun.screen);
      // Once the output settled, the announcer has looked at the screen
      // (and kept it for the printout).
      await eventually(() => page.page.$eval('#printout', (printout) => printout.textContent.replace(/ +$/gmu, '')), program.date_begun.screen, 5000, 'the screen looked at');
      assert.deepEqual(await announced(page), spokenScreen(program.date_read.screen));
      await page.type(date.slice(begun.length) + '\r');
      await page.expectScreen(program.first_result.screen);
      // From the prompt to the first result screen every row changed.
      await expectAnnounced(page, spokenScreen(program.first_result.screen));
      assert.equal(await page.page.$eval('.xterm-accessibility .live-region', (region) => region.getAttribute('aria-live')), 'off');
    }));

  // Told once the output settles: screens that follow each other quickly
  // are told as the last of them, whole.  The page's clock is virtual
  // here, and moves on only as the test says (and only when the page is
  // idle), so that "quickly" holds on any machine.
  test('screens shown in quick succession are told once, as the last of them', () =>
    withPage('#' + program.name, async (page) => {
      await page.expectScreen(program.title.screen);
      await expectAnnounced(page, spokenScreen(program.title.screen));
      await page.withClockStopped(async (advance) => {
        await page.type(opening);
        await advance(100);
        await page.type(date + '\r');
        await advance(100);
        await page.type(keysFrom(program.first_result, program.last_screen));
      }, 1000, async () => (await page.screen()) === program.last_screen.screen);
      await page.expectScreen(program.last_screen.screen);
      await expectAnnounced(page, spokenScreen(program.last_screen.screen));
    }));

  // The title after a break on it differs from the new run's title in one
  // row alone: a new run is told whole all the same.
  test('a new run\'s first screen is told whole, however like the last run\'s screen', () =>
    withPage('#' + program.name, async (page) => {
      await page.expectScreen(program.title.screen);
      await expectAnnounced(page, spokenScreen(program.title.screen));
      await page.ctrlC();
      await page.expectEnded(program.name, 255);
      await page.expectScreen(program.break_title.screen);
      await page.page.click('#restart');
      await page.expectScreen(program.title.screen);
      await expectAnnounced(page, spokenScreen(program.title.screen));
    }));
});
