"""squarebox on a real terminal emulator: whole runs, screens compared whole
with what the program's model holds for the same keys."""

import unittest

# tests/e2e, on PYTHONPATH (tests/e2e/CMakeLists.txt).
from tmux_harness import Pane, TerminalTestCase, model_screens, program_path, screen_at_read

SQUAREBOX = program_path("squarebox")
F1 = "\x1bOP"
UP = "\x1b[A"


class SquareboxOnTerminal(TerminalTestCase):
    def test_full_run_at_80x25(self):
        keys = F1 + "\r05031990\r" + UP + "q"
        title, screen_1, screen_2 = model_screens([SQUAREBOX], keys)
        with Pane([SQUAREBOX]) as pane:
            pane.expect_screen(title)
            self.assertEqual(pane.cursor(), (41, 17))
            pane.keys("F1")
            pane.expect_screen(screen_at_read([SQUAREBOX], F1))
            self.assertEqual(pane.cursor(), (43, 1))
            pane.keys("Enter")  # an empty line keeps the prompt waiting
            pane.type("05031990")
            pane.expect_screen(screen_at_read([SQUAREBOX], F1 + "\r05031990"))
            pane.keys("Enter")
            pane.expect_screen(screen_1)
            self.assertEqual(pane.cursor(), (56, 25))
            pane.keys("Up")
            pane.expect_screen(screen_2)
            self.assertEqual(pane.cursor(), (34, 24))
            pane.type("q")
            self.assertEqual(pane.wait_exit(), 0)
            pane.expect_screen(screen_2)  # left standing; the shell starts on row 25
            self.assertEqual(pane.cursor(), (1, 25))
            self.assert_terminal_restored(pane)

    def test_typed_ahead_burst_gives_the_same_screens(self):
        keys = "x05031990 rest of the line\rk"
        screen_2 = model_screens([SQUAREBOX], keys)[2]
        with Pane([SQUAREBOX]) as pane:
            pane.type(keys)
            pane.expect_screen(screen_2)
            pane.type("q")
            self.assertEqual(pane.wait_exit(), 0)

    def test_a_pasted_line_with_cr_lf_is_one_enter(self):
        # The terminal's input is raw: CR stays CR, and CR LF counts once.
        # Were CR made LF, the LF after it would pass result screen 1 at
        # once, and the Ctrl-C behind it would end the run on screen 2.
        screen_1 = model_screens([SQUAREBOX], "x05031990\r\n")[1]
        with Pane([SQUAREBOX]) as pane:
            pane.type("x")
            pane.expect_screen(screen_at_read([SQUAREBOX], "x"))
            pane.hex(*["%02x" % b for b in b"05031990\r\n"])
            pane.expect_screen(screen_1)
            pane.keys("C-c")
            self.assertEqual(pane.wait_exit(), 255)
            pane.expect_screen(model_screens([SQUAREBOX], "x05031990\r\x03")[-1])

    def test_ctrl_c_on_screen_2(self):
        keys = "x05031990\rk"
        _, screen_1, screen_2 = model_screens([SQUAREBOX], keys)
        with Pane([SQUAREBOX]) as pane:
            pane.type("x05031990\r")
            pane.expect_screen(screen_1)
            pane.type("k")
            pane.expect_screen(screen_2)
            pane.keys("C-c")
            self.assertEqual(pane.wait_exit(), 255)
            pane.expect_screen(model_screens([SQUAREBOX], keys + "\x03")[-1])
            self.assert_terminal_restored(pane)


if __name__ == "__main__":
    unittest.main()
