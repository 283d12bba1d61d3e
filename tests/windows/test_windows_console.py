"""What only the Windows edition has, under wine: its pipes and files
against the Unix programs' text dump, the console's modes and code pages
after every way out, and the console's key events at the prompt.

Run by tests/windows with the harness in its wine mode (tmux_harness.py)."""

import os
import shlex
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from tmux_harness import (Pane, TerminalTestCase, binary, command, model_of, model_screens,  # noqa: E402
                          program_stages, programs, scratch_folder, screen_at_read, shell_words, whole_run)

CONSOLE_MODES = binary("console_modes")
PROGRAMS = programs()
STAGES = program_stages()
# The keys of a whole run, and of a run to its last screen.
RUNS = {program: whole_run(stages) for program, (_, stages) in STAGES.items()}
TO_THE_LAST_SCREEN = {program: stages[-1][1] for program, (_, stages) in STAGES.items()}
# Windows' own status for a program that a console event ends (a break
# with the keys from a pipe, the window closed, logoff, shutdown) (STATUS_CONTROL_C_EXIT), as much of it as a Unix exit status holds.
CONTROL_C_EXIT = 0xC000013A & 0xFF


def windows_path(path):
    """A Unix path as a Windows program under wine names it."""
    return "Z:" + path.replace("/", "\\")


class PipesAndFiles(unittest.TestCase):
    """Keys from a pipe, the text dump into a file: the same bytes and the
    same status as the Unix program's, for the same keys."""

    KEYS = [
        ("a whole run", RUNS),
        ("Cyrillic, Backspace, Esc and a function key", {p: "\x1bOPйЁ\x7f\x1b\r12031985\r\nkk" for p in PROGRAMS}),
        ("Ctrl-C at the prompt", {p: "x1203\x03" for p in PROGRAMS}),
        ("the input ending at the prompt", {p: "x1203" for p in PROGRAMS}),
    ]

    def test_a_pipe_in_and_a_file_out_give_the_unix_programs_text_dump(self):
        for case, keys_of in self.KEYS:
            for program, path in PROGRAMS.items():
                keys = keys_of[program].encode()
                with self.subTest(program=program, case=case):
                    unix = subprocess.run(model_of([path]), input=keys, capture_output=True, timeout=10)
                    out = os.path.join(scratch_folder(), "reading.txt")
                    with open(out, "wb") as f:
                        windows = subprocess.run(command([path]), input=keys, stdout=f, stderr=subprocess.PIPE,
                                                 timeout=30)
                    self.assertEqual(windows.stderr, b"")
                    self.assertEqual(windows.returncode, unix.returncode)
                    with open(out, "rb") as f:
                        self.assertEqual(f.read(), unix.stdout)


class ConsoleModes(TerminalTestCase):
    """The console's input and output modes and both code pages, as a
    program sharing the console sees them before the run and after it."""

    def run_with_report(self, program, keys, redirect="", status=0):
        """Runs the program under console_modes, its standard output
        redirected as `redirect` says; types `keys` once the first screen is
        up (none: the run ends by itself)."""
        path = PROGRAMS[program]
        report = os.path.join(scratch_folder(), "modes")
        line = "%s %s %s%s" % (shell_words(CONSOLE_MODES), shlex.quote(windows_path(report)),
                               shlex.quote(windows_path(path)), redirect)
        with Pane(["bash", "-c", line]) as pane:
            if keys:
                pane.expect_screen(model_screens([path], "")[0], timeout=30)
                pane.type(keys)
            self.assertEqual(pane.wait_exit(timeout=30), status)
            self.assert_terminal_restored(pane)
        with open(report) as f:
            before_run, after_run = f.read().splitlines()
        self.assertEqual(after_run.replace("after", "before", 1), before_run)

    def test_the_modes_and_code_pages_are_the_same_after_every_way_out(self):
        for program in PROGRAMS:
            with self.subTest(program=program, way="normal end"):
                self.run_with_report(program, RUNS[program])
            with self.subTest(program=program, way="Ctrl-C"):
                self.run_with_report(program, "x12\x03", status=255)
            with self.subTest(program=program, way="a write error"):
                self.run_with_report(program, "", " > /dev/full", status=1)

    def test_a_console_event_ends_the_program_with_the_screen_standing(self):
        # Wine sends the Ctrl-C event for the terminal's interrupt character.
        # With the keys from a pipe it is no key: it ends the program as
        # a closed window, logoff and shutdown do.
        for program, path in PROGRAMS.items():
            with self.subTest(program=program):
                # Keys from a pipe that stays open: the shell holds its other end.
                fifo = os.path.join(scratch_folder(), "keys")
                os.mkfifo(fifo)
                line = "exec 3<>%s; %s < %s" % (shlex.quote(fifo), shell_words(path), shlex.quote(fifo))
                with Pane(["bash", "-c", line], wine_console=False) as pane:
                    title = model_screens([path], "")[0]
                    pane.expect_screen(title, timeout=30)
                    column, row = pane.cursor()
                    pane.keys("C-c")
                    self.assertEqual(pane.wait_exit(timeout=10), CONTROL_C_EXIT)
                    self.assert_terminal_restored(pane)
                    # The terminal, not in raw mode for a program whose keys
                    # come from elsewhere, echoes the key as "^C" at the cursor.
                    want = title[:]
                    want[row - 1] = want[row - 1].ljust(column - 1) + "^C"
                    pane.expect_screen(want)


class DumbTerminal(TerminalTestCase):
    """TERM=dumb at the console: the text dump on it, read as it comes."""

    HEIGHT = 60  # two pages of the dump, each with its page break, in view

    @classmethod
    def in_view(cls, lines):
        """The last rows of what the terminal was given, as it shows them."""
        return lines[-cls.HEIGHT:]

    def test_the_date_prompt_shows_before_the_date_is_typed(self):
        rest = {program: keys[1:] for program, keys in RUNS.items()}  # after the title's key
        for program, path in PROGRAMS.items():
            # TERM set for the program itself: tmux gives its panes its own.
            with self.subTest(program=program), Pane(["env", "TERM=dumb"] + command([path]),
                                                     height=self.HEIGHT) as pane:
                title = model_screens([path], "")[0]
                # A page, then its break's line ends (a terminal takes FF as
                # a line feed), the cursor on the row after them.
                pane.expect_screen(self.in_view(title + ["", "", ""]), timeout=30)
                pane.type("x")
                # The prompt as the last line, and what is typed after it.
                screen = model_screens([path], "x\x03")[-1]
                prompt_row = next(i for i, row in enumerate(screen) if row.endswith("^C"))
                lines = title + ["", ""] + screen[:prompt_row]
                prompt = screen[prompt_row][:-2]
                pane.expect_screen(self.in_view(lines + [prompt.rstrip(" ")]))
                pane.type(rest[program][:4])
                pane.expect_screen(self.in_view(lines + [prompt + rest[program][:4]]))
                pane.type(rest[program][4:])
                self.assertEqual(pane.wait_exit(timeout=30), 0)


class KeyEvents(TerminalTestCase):
    """Each key as the console reports it, typed at the date prompt."""

    def test_every_key_at_the_prompt(self):
        # The keys typed, as tmux names them, and what the line holds then.
        steps = [
            (["F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "Up", "Down", "Left",
              "Right", "Home", "End", "IC", "DC", "PPage", "NPage", "M-a", "M-Up"], ""),
            ("йцукЁё", "йцукЁё"),
            (["BSpace"], "йцукЁ"),
            (["Escape"], ""),
            ("12031985", "12031985"),
        ]
        for program, path in PROGRAMS.items():
            with self.subTest(program=program), Pane([path]) as pane:
                pane.type("x")
                for keys, line in steps:
                    if isinstance(keys, str):
                        pane.type(keys)
                    else:
                        pane.keys(*keys)
                    pane.expect_screen(screen_at_read([path], "x" + line))
                pane.keys("Enter")
                pane.expect_screen(model_screens([path], "x12031985\r")[1])


class OutputToCon(TerminalTestCase):
    """`> con` in cmd: standard output is the console, opened for writing
    only, and the screens are drawn on it as on any console."""

    def test_the_screens_are_drawn_and_no_text_dump_is_written(self):
        for program, path in PROGRAMS.items():
            keys = TO_THE_LAST_SCREEN[program]
            line = "wine cmd /c %s" % shlex.quote(windows_path(path) + " > con")
            with self.subTest(program=program), Pane(["bash", "-c", line]) as pane:
                pane.expect_screen(model_screens([path], "")[0], timeout=30)
                pane.type("x")
                pane.expect_screen(screen_at_read([path], "x"))
                pane.type(keys[1:])
                pane.expect_screen(model_screens([path], keys)[-1])


class Drawing(TerminalTestCase):
    """The display the suite runs on: with SQUARE_WINDOWS_CONSOLE=legacy in
    the environment, the console's own calls.  Wine's console passes the
    virtual terminal sequences on to the terminal, autowrap off among them;
    its own drawing of its cells leaves autowrap on."""

    def test_the_screens_are_drawn_as_the_environment_asks(self):
        legacy = os.environ.get("SQUARE_WINDOWS_CONSOLE") == "legacy"
        for program, path in PROGRAMS.items():
            with self.subTest(program=program), Pane([path]) as pane:
                pane.expect_screen(model_screens([path], "")[0], timeout=30)
                self.assertEqual(pane.flag("wrap_flag"), "1" if legacy else "0")


if __name__ == "__main__":
    unittest.main()
