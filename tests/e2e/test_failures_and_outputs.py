"""Both programs where their output fails or goes elsewhere, tried as a
hostile user would: a full device, a closed output, an input that cannot be
read, output to a file while the user is at the terminal, modes left on by
an earlier program, a paste that outlives the program, a terminal that
reports an enormous size, and TERM=dumb.

The expected screens come from the program itself: the same keys through
its pipe back end, whose text dump holds the screen at each wait for a key."""

import os
import shlex
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_harness import (Pane, TerminalTestCase, binary, is_windows_program, last_used_row,  # noqa: E402
                          model_screens, program_stages, run_on_pty, scratch_folder, shell_words)

SQUAREBOX = binary("squarebox")
SQUAREGRID = binary("squaregrid")
PROGRAMS = {"squarebox": SQUAREBOX, "squaregrid": SQUAREGRID}
STAGES = program_stages()
# The keys of a whole run.
RUNS = {"squarebox": "x05031990\rkk", "squaregrid": "x12031985\rk"}


def shell(command):
    return ["bash", "-c", command]


# The reason in a read or write error's message: the system's words for the
# error, strerror's on Unix and FormatMessage's on Windows (here, wine's).
WINDOWS = is_windows_program([SQUAREBOX])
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
    ]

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
        command = "exec 3>&1; (sleep 0.3; exec %s < /dev/null) | true; echo ${PIPESTATUS[0]}" % shell_words(SQUAREBOX)
        result = subprocess.run(["bash", "-c", command], capture_output=True, text=True, timeout=10)
        self.assertEqual(result.stdout.strip(), "1" if WINDOWS else str(128 + signal.SIGPIPE))


class OutputElsewhere(TerminalTestCase):
    def test_full_device_at_a_terminal_restores_then_reports(self):
        with Pane(shell("exec %s > /dev/full" % shell_words(SQUAREBOX))) as pane:
            self.assertEqual(pane.wait_exit(), 1)
            self.assert_terminal_restored(pane)
            title = model_screens([SQUAREBOX], "")[0]
            want = title[:]
            want[last_used_row(title)] = "squarebox: write error: " + DISK_FULL
            pane.expect_screen(want)

    def test_output_to_a_file_at_a_terminal_shows_the_screens_and_writes_the_file(self):
        for program, path in PROGRAMS.items():
            with self.subTest(program=program):
                out = os.path.join(scratch_folder(), "reading.txt")
                with Pane(shell("exec %s > %s" % (shell_words(path), shlex.quote(out)))) as pane:
                    pages = model_screens([path], RUNS[program])
                    typed = ""
                    for _, keys, wait in STAGES[program][1]:
                        pane.type(keys[len(typed):])
                        typed = keys
                        if wait is not None:
                            pane.expect_screen(pages[wait])
                    pane.type(RUNS[program][len(typed):])
                    self.assertEqual(pane.wait_exit(), 0)
                    self.assert_terminal_restored(pane)
                    pane.expect_screen(pages[-1])
                with open(out) as f:
                    self.assertEqual(f.read(), "".join("\n".join(p) + "\n\f\n" for p in pages))

    def test_insert_and_origin_mode_left_on_do_not_move_the_screens(self):
        left_on = "printf '\\033[5;20r\\033[?6h\\033[4h'; exec %s" % shell_words(SQUAREBOX)
        with Pane(shell(left_on)) as pane:
            pages = model_screens([SQUAREBOX], RUNS["squarebox"])
            pane.expect_screen(pages[0])
            pane.type("x05031990\r")
            pane.expect_screen(pages[1])
            pane.type("kk")
            self.assertEqual(pane.wait_exit(), 0)


class Paste(TerminalTestCase):
    def test_nothing_pasted_into_the_program_reaches_the_shell(self):
        leftover = os.path.join(scratch_folder(), "leftover")
        # After the program, read what the terminal still holds for 0.3 s.
        script = ('%s; s=$?; saved=$(stty -g); stty -icanon min 0 time 3; cat > %s; stty "$saved"; exit $s'
                  % (shell_words(SQUAREBOX), shlex.quote(leftover)))
        with Pane(shell(script)) as pane:
            pane.expect_screen(model_screens([SQUAREBOX], "")[0])
            # More than one read takes: the rest waits in the terminal's queue.
            pane.type("x05031990\rkk" + "echo LEAKED\r" * 400)
            self.assertEqual(pane.wait_exit(), 0)
            self.assert_terminal_restored(pane)
        with open(leftover, "rb") as f:
            self.assertEqual(f.read(), b"")


class Sizes(unittest.TestCase):
    def test_a_huge_terminal_costs_what_80x25_costs(self):
        # Measured from a small C parent: a process's peak memory counts what
        # it had before its exec, and a fork of this Python is 17 MB.
        peak_memory = binary("peak_memory")
        keys = b"x05031990\rkk"
        peaks = []
        for rows, columns in [(25, 80), (20000, 20000)]:
            report = os.path.join(scratch_folder(), "peak")
            status, _, _, _ = run_on_pty([peak_memory, report, SQUAREBOX], keys, rows, columns)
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
                want = "".join("\n".join(p) + "\n\f\n" for p in model_screens([path], keys))
                # Line ends as text on a terminal: CR LF, or the text staircases.
                self.assertEqual(output.decode(), want.replace("\n", "\r\n"))


if __name__ == "__main__":
    unittest.main()
