"""The console's terminal back end on a real terminal emulator: the terminal
shows exactly what the model holds, at every size."""

import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_harness import Pane, TerminalTestCase, binary, model_screens, screen_at_read, view  # noqa: E402

DEMO = binary("console-demo")


def at_read(typed):
    """The demo's screen while its line read holds `typed`."""
    return screen_at_read([DEMO], typed)


class ConsoleOnTerminal(TerminalTestCase):
    def test_full_run_at_80x25_leaves_the_terminal_as_it_was(self):
        line, end = model_screens([DEMO], "привет мир\x7f\x7f\x7f\rxy")
        with Pane([DEMO]) as pane:
            pane.expect_screen(at_read(""))
            self.assertEqual(pane.cursor(), (13, 5))
            pane.type("привет мир")
            pane.expect_screen(at_read("привет мир"))
            pane.keys("BSpace", "BSpace", "BSpace")
            pane.expect_screen(at_read("привет "))
            pane.keys("Enter")
            pane.expect_screen(line)
            pane.type("x")
            pane.expect_screen(end)
            self.assertEqual(pane.cursor(), (10, 25))
            pane.type("y")
            self.assertEqual(pane.wait_exit(), 0)
            # The last screen stays; the prompt's fresh row below it scrolled it up one.
            pane.expect_screen(end[1:])
            self.assert_terminal_restored(pane)

    def test_80x24_shows_the_rows_that_hold_the_cursor(self):
        _, end = model_screens([DEMO], "ok\rxy")
        with Pane([DEMO], width=80, height=24) as pane:
            pane.expect_screen(view(at_read(""), height=24))
            pane.type("ok")
            pane.keys("Enter")
            pane.type("x")
            # The cursor on row 25: rows 2 to 25.
            pane.expect_screen(view(end, first_row=2, height=24))
            self.assertEqual(pane.cursor(), (10, 24))
            pane.type("y")
            self.assertEqual(pane.wait_exit(), 0)
            self.assert_terminal_restored(pane)

    def test_narrow_terminal_is_clipped_not_wrapped(self):
        with Pane([DEMO], width=60, height=20) as pane:
            pane.expect_screen(view(at_read(""), width=60, height=20))
            pane.type("z" * 50)  # the echo passes column 60: the view follows the cursor
            pane.expect_screen(view(at_read("z" * 50), first_column=4, width=60, height=20))
            self.assertEqual(pane.cursor(), (60, 5))

    def test_resize_draws_the_whole_view_again(self):
        with Pane([DEMO]) as pane:
            pane.expect_screen(at_read(""))
            pane.type("abc")
            pane.resize(60, 20)
            pane.expect_screen(view(at_read("abc"), width=60, height=20))
            pane.resize(80, 25)
            pane.expect_screen(at_read("abc"))
            pane.type("d")
            pane.expect_screen(at_read("abcd"))

    def test_ctrl_c_writes_caret_c_and_exits_255(self):
        with Pane([DEMO]) as pane:
            pane.expect_screen(at_read(""))
            pane.type("ab")
            pane.keys("C-c")
            self.assertEqual(pane.wait_exit(), 255)
            # Row 25 is the last one used, so the fresh row below it scrolls.
            pane.expect_screen(model_screens([DEMO], "ab\x03")[-1][1:])
            self.assert_terminal_restored(pane)

    def test_sigterm_restores_the_terminal(self):
        with Pane([DEMO]) as pane:
            pane.expect_screen(at_read(""))
            child = int(subprocess.run(["pgrep", "-P", str(pane.pid())], capture_output=True,
                                       text=True).stdout.split()[0])
            os.kill(child, signal.SIGTERM)
            self.assertEqual(pane.wait_exit(), 128 + signal.SIGTERM)
            self.assert_terminal_restored(pane)


class ConsoleOnPipes(unittest.TestCase):
    def test_input_ending_early_finishes_the_run(self):
        result = subprocess.run([DEMO], input=b"", capture_output=True, timeout=5)
        self.assertEqual(result.returncode, 0)
        self.assertNotIn(b"\x1b", result.stdout)


if __name__ == "__main__":
    unittest.main()
