"""Both programs where their output fails or goes elsewhere, tried as a
hostile user would: a full device, a closed output, an input that cannot be
read, output to a file while the user is at the terminal, modes left on by
an earlier program, a paste that outlives the program, a terminal that
reports an enormous size, TERM=dumb, and a locale of a one-byte character
set.

The expected screens come from the program itself: the same keys through
its pipe back end, whose text dump holds the screen at each wait for a key."""

import fcntl
import itertools
import os
import pty
import resource
import select
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_harness import (PROGRAM_ENVIRONMENT, Pane, TerminalTestCase, binary, command, date_read,  # noqa: E402
                          first_program, is_windows_program, last_used_row, model_screens, program_pid,
                          program_stages, programs, run_on_pty, scratch_folder, screen_at_read, shell_words,
                          walk_stages, whole_run)

PROGRAMS = programs()
# For what is the console's and not a program's: the first listed program.
FIRST, FIRST_PATH = first_program()
STAGES = program_stages()
# The keys of a whole run.
RUNS = {program: whole_run(stages) for program, (_, stages) in STAGES.items()}


def shell(command):
    return ["bash", "-c", command]


# The reason in a read or write error's message: the system's words for the
# error, strerror's on Unix and FormatMessage's on Windows (here, wine's).
WINDOWS = is_windows_program([FIRST_PATH])
DISK_FULL = "Disk full" if WINDOWS else "No space left on device"


def program_name(path):
    return os.path.splitext(os.path.basename(path))[0]


class FailingOutput(unittest.TestCase):
    """Without a terminal: a failure is a message and status 1, never success."""

    CASES = [
        ("output to a full device", "exec {p} < /dev/null > /dev/full", "write error: " + DISK_FULL),
        ("output closed", "exec {p} < /dev/null >&-",
         "write error: " + ("Invalid handle" if WINDOWS else "Bad file descriptor")),
        ("input a folder", "exec {p} < /tmp > /dev/null",
         "read error: " + ("Invalid function" if WINDOWS else "Is a directory")),
    ] + ([] if WINDOWS else [
        # A closed input is no empty one: the run does not go on as if it had ended.
        ("input closed", "exec {p} <&- > /dev/null", "read error: Bad file descriptor"),
    ])

    def test_read_and_write_errors_are_reported(self):
        for program, path in PROGRAMS.items():
            for name, command, message in self.CASES:
                with self.subTest(program=program, case=name):
                    result = subprocess.run(["bash", "-c", command.format(p=shell_words(path))],
                                            capture_output=True, text=True, timeout=10, stdin=subprocess.DEVNULL)
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual(result.stderr, "%s: %s\n" % (program_name(path), message))

    def test_a_closed_pipe_ends_with_sigpipe(self):
        # The reader is gone before the first write.  Windows has no
        # signals: there it is a write error like any other.
        command = "exec 3>&1; (sleep 0.3; exec %s < /dev/null) | true; echo ${PIPESTATUS[0]}" % shell_words(FIRST_PATH)
        result = subprocess.run(["bash", "-c", command], capture_output=True, text=True, timeout=10)
        self.assertEqual(result.stdout.strip(), "1" if WINDOWS else str(128 + signal.SIGPIPE))


class OutputElsewhere(TerminalTestCase):
    def test_a_failing_output_at_a_terminal_restores_then_reports(self):
        # The screens go to the terminal the keys come from; the text dump
        # to standard output fails at the first wait.  A closed standard
        # output is no descriptor for the program's own files to take.
        outputs = [("> /dev/full", DISK_FULL)] + ([] if WINDOWS else [(">&-", "Bad file descriptor")])
        for output, reason in outputs:
            with self.subTest(output=output), Pane(shell("exec %s %s" % (shell_words(FIRST_PATH), output))) as pane:
                self.assertEqual(pane.wait_exit(), 1)
                self.assert_terminal_restored(pane)
                title = model_screens([FIRST_PATH], "")[0]
                want = title[:]
                want[last_used_row(title)] = "%s: write error: %s" % (program_name(FIRST_PATH), reason)
                pane.expect_screen(want)

    def test_output_to_a_file_at_a_terminal_shows_the_screens_and_writes_the_file(self):
        for program, path in PROGRAMS.items():
            with self.subTest(program=program):
                out = os.path.join(scratch_folder(), "reading.txt")
                with Pane(shell("exec %s > %s" % (shell_words(path), shlex.quote(out)))) as pane:
                    pages = walk_stages(pane, [path], STAGES[program][1], RUNS[program])
                    self.assertEqual(pane.wait_exit(), 0)
                    self.assert_terminal_restored(pane)
                    pane.expect_screen(pages[-1])
                with open(out) as f:
                    self.assertEqual(f.read(), "".join("\n".join(p) + "\n\f\n" for p in pages))

    @unittest.skipIf(WINDOWS, "job control is Unix's")
    def test_a_pipeline_at_an_interactive_shell_runs_to_its_end(self):
        # No terminal in or out: the job has no terminal to wait for, and
        # never stops itself.
        for program, path in PROGRAMS.items():
            with self.subTest(program=program):
                out = os.path.join(scratch_folder(), "reading.txt")
                pipeline = "printf %s | %s | cat > %s" % (shlex.quote(RUNS[program]), shell_words(path), shlex.quote(out))
                with Pane(shell(pipeline)) as pane:
                    self.assertEqual(pane.wait_exit(), 0)
                pages = model_screens([path], RUNS[program])
                with open(out) as f:
                    self.assertEqual(f.read(), "".join("\n".join(p) + "\n\f\n" for p in pages))

    @unittest.skipIf(WINDOWS, "TERM and signals are Unix's")
    def test_without_term_or_with_a_name_that_begins_with_dumb_the_screens_are_drawn(self):
        # Only TERM=dumb asks for the text alone; no TERM at all is no such
        # request, nor an ANSI terminal whose name begins with "dumb".
        for program, path in PROGRAMS.items():
            for term in [["-u", "TERM"], ["TERM=dumb-emacs-ansi"]]:
                with self.subTest(program=program, term=term), Pane(["env"] + term + [path]) as pane:
                    walk_stages(pane, [path], STAGES[program][1], RUNS[program])
                    self.assertEqual(pane.wait_exit(), 0)
                    self.assert_terminal_restored(pane)

    @unittest.skipIf(WINDOWS, "TERM and signals are Unix's")
    def test_keys_from_a_pipe_and_a_signal_at_a_terminal_put_the_terminal_back(self):
        # The screens on the terminal, the keys from a pipe that stays open.
        title = model_screens([FIRST_PATH], "")[0]
        with Pane(shell("exec %s < <(exec sleep 30)" % shell_words(FIRST_PATH))) as pane:
            pane.expect_screen(title)
            os.kill(program_pid(pane), signal.SIGTERM)
            self.assertEqual(pane.wait_exit(), 128 + signal.SIGTERM)
            self.assert_terminal_restored(pane)

    @unittest.skipIf(WINDOWS, "stty is Unix's")
    def test_input_modes_left_on_change_no_key(self):
        # igncr would drop Enter, inlcr make it Ctrl-J, istrip cut UTF-8 in half.
        for program, path in PROGRAMS.items():
            with self.subTest(program=program), Pane(shell("stty igncr inlcr istrip; exec %s" % shell_words(path))) as pane:
                walk_stages(pane, [path], STAGES[program][1], RUNS[program])
                self.assertEqual(pane.wait_exit(), 0)

    # Drawn with the Windows console's own calls, the terminal under wine is
    # wine's console's to drive, and it does not reset these modes; a Windows
    # console has no such modes.
    @unittest.skipIf(os.environ.get("SQUARE_WINDOWS_CONSOLE") == "legacy", "the terminal's modes are wine's here")
    def test_insert_and_origin_mode_left_on_do_not_move_the_screens(self):
        for program, path in PROGRAMS.items():
            left_on = "printf '\\033[5;20r\\033[?6h\\033[4h'; exec %s" % shell_words(path)
            with self.subTest(program=program), Pane(shell(left_on)) as pane:
                walk_stages(pane, [path], STAGES[program][1], RUNS[program])
                self.assertEqual(pane.wait_exit(), 0)


class Paste(TerminalTestCase):
    # The keys of a whole run, then more: typed in one go, so that the rest
    # waits in the terminal's queue; and a paste of 50 KB, whose rest is
    # still on its way when the program ends.
    CASES = [
        ("typed", "type", "echo LEAKED\r" * 400),
        ("pasted", "paste", "1" * 50000 + "\rtouch PWNED\r"),
    ]

    def test_nothing_pasted_into_the_program_reaches_the_shell(self):
        for (name, how, more), (program, path) in itertools.product(self.CASES, PROGRAMS.items()):
            keys = RUNS[program] + more
            with self.subTest(case=name, program=program):
                leftover = os.path.join(scratch_folder(), "leftover")
                # After the program, read what the terminal still holds for 0.3 s.
                script = ('%s; s=$?; saved=$(stty -g); stty -icanon min 0 time 3; cat > %s; stty "$saved"; exit $s'
                          % (shell_words(path), shlex.quote(leftover)))
                with Pane(shell(script)) as pane:
                    pane.expect_screen(model_screens([path], "")[0])
                    getattr(pane, how)(keys)
                    self.assertEqual(pane.wait_exit(timeout=10), 0)
                    self.assert_terminal_restored(pane)
                with open(leftover, "rb") as f:
                    self.assertEqual(f.read(), b"")

    def test_a_long_paste_at_the_prompt_ends_on_the_screen_its_keys_give(self):
        # 50 KB that the full line refuses, taken back with Backspace, then
        # a date: the screens skipped while keys were waiting are drawn
        # once they are all taken.
        for program, path in PROGRAMS.items():
            before, date = date_read(STAGES[program][1])
            keys = "1" * 50000 + "\x7f" * 126 + date + "\r"
            with self.subTest(program=program), Pane([path]) as pane:
                pane.expect_screen(model_screens([path], "")[0])
                pane.type(before)
                pane.expect_screen(screen_at_read([path], before))
                pane.paste(keys)
                pane.expect_screen(model_screens([path], before + keys)[1], timeout=30)


class Sizes(unittest.TestCase):
    def test_a_huge_terminal_costs_what_80x25_costs(self):
        # Measured from a small C parent: a process's peak memory counts what
        # it had before its exec, and a fork of this Python is 17 MB.
        peak_memory = binary("peak_memory")
        keys = RUNS[FIRST].encode()
        peaks = []
        for rows, columns in [(25, 80), (20000, 20000)]:
            report = os.path.join(scratch_folder(), "peak")
            status, _, _, _ = run_on_pty([peak_memory, report, FIRST_PATH], keys, rows, columns)
            self.assertEqual(status, 0)
            with open(report) as f:
                peaks.append(int(f.read()))
        # In KiB; all 400 million cells would need 800 MB.
        self.assertLess(peaks[1], peaks[0] + 512, peaks)

    def test_dumb_terminal_gets_the_text_dump_and_no_escape_sequence(self):
        for program, path in PROGRAMS.items():
            with self.subTest(program=program):
                keys = RUNS[program]
                status, output, _, _ = run_on_pty([path], keys.encode(), env={"TERM": "dumb"}, keys_on_terminal=True)
                self.assertEqual(status, 0)
                self.assertNotIn(b"\x1b", output)
                # The pages of a pipe's dump, and between the title and the
                # results the prompt as the last line: the user reading the
                # terminal is told what to type.  The date follows it as far
                # as it was read key by key (typed at once, not at all).
                pages = ["\n".join(p) + "\n\f\n" for p in model_screens([path], keys)]
                before, date = date_read(STAGES[program][1])
                above, prompt = line_read([path], before)
                # Line ends as text on a terminal: CR LF, or the text staircases.
                shown = output.decode().split("\r\n")
                head = (pages[0] + "".join(row + "\n" for row in above)).split("\n")[:-1]
                self.assertEqual(shown[:len(head)], head)
                echoed = shown[len(head)]
                self.assertTrue(echoed.startswith(prompt) and date.startswith(echoed[len(prompt):]), echoed)
                self.assertEqual(shown[len(head) + 1:], "".join(pages[1:]).split("\n"))

    def test_on_a_dumb_terminal_the_prompt_and_the_keys_typed_are_in_view(self):
        for program, path in PROGRAMS.items():
            # TERM set for the program itself: tmux gives its panes its own.
            with self.subTest(program=program), Pane(["env", "TERM=dumb"] + command([path])) as pane:
                title = model_screens([path], "")[0]
                # A page, then its break's line ends (a terminal takes FF as
                # a line feed), the cursor on the row after them.
                pane.expect_screen((title + ["", "", ""])[-25:], timeout=30)
                before, date = date_read(STAGES[program][1])
                pane.type(before)
                above, prompt = line_read([path], before)
                lines = title + ["", ""] + above
                pane.expect_screen((lines + [prompt.rstrip(" ")])[-25:])
                pane.type(date[:4])
                pane.expect_screen((lines + [prompt + date[:4]])[-25:])
                # Past the row's end, the terminal wraps the echo.
                typed = prompt + date + "9" * (80 - len(prompt))
                pane.type(typed[len(prompt) + 4 :])
                pane.expect_screen((lines + [typed[:80], typed[80:]])[-25:])
                pane.type(RUNS[program][len(before) + len(date) :])
                self.assertEqual(pane.wait_exit(timeout=30), 0)


def line_read(argv, keys):
    """The screen at a line read after `keys`, as a dump read as it comes
    shows it: the rows above the cursor's, and the cursor's row up to the
    cursor, blanks and all (where Ctrl-C writes its "^C")."""
    last = model_screens(argv, keys + "\x03")[-1]
    ends = [i for i, row in enumerate(last) if row.endswith("^C")]
    if len(ends) != 1:
        raise AssertionError("no single row ends with ^C:\n" + "\n".join(last))
    return last[:ends[0]], last[ends[0]][:-2]


@unittest.skipIf(WINDOWS, "locales are Unix's")
@unittest.skipIf(os.environ.get("SQUARE_LOCALES_UTF8_ONLY"), "the programs' C library (musl) knows only UTF-8 and C")
@unittest.skipUnless(shutil.which("localedef") and os.path.exists("/usr/share/i18n/locales/ru_RU"),
                     "needs localedef and the ru_RU locale source")
class OneByteCharacterSet(unittest.TestCase):
    @staticmethod
    def title_then_ctrl_c(path, env):
        """Everything the program writes to a terminal: its title page, once
        it waits for a key, then what Ctrl-C leaves."""
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        process = subprocess.Popen([path], stdin=slave, stdout=slave, stderr=slave, start_new_session=True,
                                   env={**os.environ, **PROGRAM_ENVIRONMENT, **env})
        os.close(slave)
        output, typed = b"", False
        try:
            while True:
                ready, _, _ = select.select([master], [], [], 0.3)
                if ready:
                    try:
                        chunk = os.read(master, 65536)
                    except OSError:  # the program has ended
                        break
                    if not chunk:
                        break
                    output += chunk
                elif not typed:
                    os.write(master, b"\x03")  # quiet: the title waits for its key
                    typed = True
                elif process.poll() is not None:
                    break
            return process.wait(timeout=5), output
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            os.close(master)

    def test_a_koi8_r_terminal_gets_the_utf_8_terminals_screens_in_its_own_bytes(self):
        # The locale is the program's only word on the terminal's character set.
        locales = scratch_folder()
        subprocess.run(["localedef", "-i", "ru_RU", "-f", "KOI8-R", os.path.join(locales, "ru_RU.KOI8-R")],
                       check=True, capture_output=True, timeout=60)
        for program, path in PROGRAMS.items():
            with self.subTest(program=program):
                status, utf8_output = self.title_then_ctrl_c(path, {})
                self.assertEqual(status, 255)
                status, koi8_r_output = self.title_then_ctrl_c(path, {"LANG": "ru_RU.KOI8-R", "LOCPATH": locales})
                self.assertEqual(status, 255)
                self.assertEqual(koi8_r_output.decode("koi8_r"), utf8_output.decode("utf-8"))

class KeysFromFiles(unittest.TestCase):
    """Keys from a file or a pipe that Windows tools wrote: a UTF-8 byte
    order mark first (Notepad, PowerShell), or UTF-16 (Windows PowerShell
    5.1's `>`)."""

    def run_program(self, path, keys, how):
        """The program's status, output and error output, its keys from a
        file or through a pipe."""
        if how == "pipe":
            return subprocess.run(command([path]), input=keys, capture_output=True, timeout=30)
        keys_file = os.path.join(scratch_folder(), "keys.txt")
        with open(keys_file, "wb") as f:
            f.write(keys)
        with open(keys_file, "rb") as f:
            return subprocess.run(command([path]), stdin=f, capture_output=True, timeout=30)

    def test_a_utf8_byte_order_mark_gives_the_reading_of_the_keys_without_it(self):
        for program, path in PROGRAMS.items():
            keys = RUNS[program].encode()
            without = self.run_program(path, keys, "pipe")
            self.assertEqual((without.returncode, without.stderr), (0, b""))
            for how in ("file", "pipe"):
                with self.subTest(program=program, how=how):
                    result = self.run_program(path, b"\xef\xbb\xbf" + keys, how)
                    self.assertEqual((result.returncode, result.stderr), (0, b""))
                    self.assertEqual(result.stdout, without.stdout)

    def test_utf16_keys_are_refused_in_one_line(self):
        for program, path in PROGRAMS.items():
            for how in ("file", "pipe"):
                with self.subTest(program=program, how=how):
                    result = self.run_program(path, ("\ufeff" + RUNS[program]).encode("utf-16-le"), how)
                    self.assertEqual(result.returncode, 1)
                    # One line (ended by CR LF on Windows).
                    self.assertEqual(result.stderr.decode().splitlines(keepends=False),
                                     ["%s: read error: the keys must be UTF-8, not UTF-16" % program_name(path)])

    def test_keys_from_a_slow_pipe_read_as_the_same_bytes_at_once(self):
        """A writer that pauses inside the mark or inside a letter changes
        no key: from a pipe only the bytes decide.  (A pause shortened by a
        loaded machine lets a fault through, never fails the program.)"""
        for program, path in PROGRAMS.items():
            keys = RUNS[program].encode()
            for cut in (1, 2, 4):
                with self.subTest(program=program, cut=cut):
                    # The title's key, then a letter at the prompt before the date.
                    pieces = (b"\xef\xbb\xbf" + keys[:1] + "Ж".encode(), keys[1:])
                    cut_at = cut if cut < 4 else len(pieces[0]) - 1  # in the mark, or inside the letter
                    process = subprocess.Popen(command([path]), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                               stderr=subprocess.PIPE)
                    process.stdin.write(pieces[0][:cut_at])
                    process.stdin.flush()
                    time.sleep(0.1)
                    output, errors = process.communicate(pieces[0][cut_at:] + pieces[1], timeout=30)
                    want = self.run_program(path, pieces[0] + pieces[1], "pipe")
                    self.assertEqual((process.returncode, errors), (0, b""))
                    self.assertEqual(output, want.stdout)

    def test_a_thousand_inherited_descriptors_change_nothing(self):
        """A shell with a raised limit, a service manager or a test runner
        may hand the program descriptors 3 to 1023: the wait for keys still
        watches its own, past FD_SETSIZE."""
        wanted = 1100
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if hard != resource.RLIM_INFINITY and hard < wanted:
            self.skipTest("the limit of descriptors is too low")
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, wanted), hard))
        held = []
        try:
            while not held or held[-1] < 1023:
                held.append(os.open(os.devnull, os.O_RDONLY))
            for program, path in PROGRAMS.items():
                with self.subTest(program=program):
                    keys = RUNS[program].encode()
                    alone = self.run_program(path, keys, "pipe")
                    crowded = subprocess.run(command([path]), input=keys, capture_output=True, timeout=30,
                                             pass_fds=held)
                    self.assertEqual((crowded.returncode, crowded.stderr), (0, b""))
                    self.assertEqual(crowded.stdout, alone.stdout)
        finally:
            for fd in held:
                os.close(fd)
            resource.setrlimit(resource.RLIMIT_NOFILE, (soft, hard))


if __name__ == "__main__":
    unittest.main()
