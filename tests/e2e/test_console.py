"""The console's terminal back end on a real terminal emulator."""

import os
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_harness import Pane, TerminalTestCase, binary  # noqa: E402

DEMO = binary("console-demo")


def model(prompt_line="", result=None, end=False):
    """The demo's 25 rows as the model holds them."""
    rows = ["%2d" % r for r in range(1, 26)]
    rows[0] = rows[0].ljust(79) + ">"
    rows[1] += "  ┌──╥──┐ Рамка"
    rows[2] += "  ╚══╩══╝ ёЁ№"
    rows[4] += "  Строка: " + prompt_line
    if result is not None:
        rows[5] += "  [%s]" % result
    if end:
        rows[24] += "  конец"
    return rows


def view(rows, first_row, width, height):
    return [r[:width] for r in rows[first_row - 1:first_row - 1 + height]]


class ConsoleOnTerminal(TerminalTestCase):
    def test_full_run_at_80x25_leaves_the_terminal_as_it_was(self):
        with Pane([DEMO]) as pane:
            pane.expect_screen(model())
            self.assertEqual(pane.cursor(), (13, 5))
            pane.type("привет мир")
            pane.expect_screen(model("привет мир"))
            pane.keys("BSpace", "BSpace", "BSpace")
            pane.expect_screen(model("привет "))
            pane.keys("Enter")
            pane.expect_screen(model("привет ", "привет "))
            pane.type("x")
            pane.expect_screen(model("привет ", "привет ", end=True))
            self.assertEqual(pane.cursor(), (10, 25))
            pane.type("y")
            self.assertEqual(pane.wait_exit(), 0)
            # The last screen stays; the prompt's fresh row below it scrolled it up one.
            pane.expect_screen(model("привет ", "привет ", end=True)[1:])
            self.assert_terminal_restored(pane)

    def test_80x24_shows_the_rows_that_hold_the_cursor(self):
        with Pane([DEMO], width=80, height=24) as pane:
            pane.expect_screen(view(model(), 1, 80, 24))
            pane.type("ok")
            pane.keys("Enter")
            pane.type("x")
            pane.expect_screen(view(model("ok", "ok", end=True), 2, 80, 24))
            self.assertEqual(pane.cursor(), (10, 24))
            pane.type("y")
            self.assertEqual(pane.wait_exit(), 0)
            self.assert_terminal_restored(pane)

    def test_narrow_terminal_is_clipped_not_wrapped(self):
        with Pane([DEMO], width=60, height=20) as pane:
            pane.expect_screen(view(model(), 1, 60, 20))
            pane.type("z" * 50)  # the echo passes column 60: the view follows the cursor
            rows = model("z" * 50)
            pane.expect_screen([r[3:63] for r in rows[:20]])
            self.assertEqual(pane.cursor(), (60, 5))

    def test_resize_draws_the_whole_view_again(self):
        with Pane([DEMO]) as pane:
            pane.expect_screen(model())
            pane.type("abc")
            pane.resize(60, 20)
            pane.expect_screen(view(model("abc"), 1, 60, 20))
            pane.resize(80, 25)
            pane.expect_screen(model("abc"))
            pane.type("d")
            pane.expect_screen(model("abcd"))

    def test_ctrl_c_writes_caret_c_and_exits_255(self):
        with Pane([DEMO]) as pane:
            pane.expect_screen(model())
            pane.type("ab")
            pane.keys("C-c")
            self.assertEqual(pane.wait_exit(), 255)
            # Row 25 is the last one used, so the fresh row below it scrolls.
            pane.expect_screen(model("ab^C")[1:])
            self.assert_terminal_restored(pane)

    def test_sigterm_restores_the_terminal(self):
        with Pane([DEMO]) as pane:
            pane.expect_screen(model())
            child = int(subprocess.run(["pgrep", "-P", str(pane.pid())], capture_output=True,
                                       text=True).stdout.split()[0])
            os.kill(child, signal.SIGTERM)
            self.assertEqual(pane.wait_exit(), 128 + signal.SIGTERM)
            self.assert_terminal_restored(pane)


class ConsoleOnPipes(unittest.TestCase):
    def test_piped_output_is_the_screen_as_text_at_each_wait(self):
        out = subprocess.run([DEMO], input="Ёж\nxy".encode(), capture_output=True, timeout=5).stdout.decode()
        first = model("Ёж", "Ёж")
        last = model("Ёж", "Ёж", end=True)
        page = lambda rows: "\n".join(r.rstrip() for r in rows) + "\n\f\n"  # noqa: E731
        self.assertEqual(out, page(first) + page(last))

    def test_input_ending_early_finishes_the_run(self):
        result = subprocess.run([DEMO], input=b"", capture_output=True, timeout=5)
        self.assertEqual(result.returncode, 0)
        self.assertNotIn(b"\x1b", result.stdout)


if __name__ == "__main__":
    unittest.main()
