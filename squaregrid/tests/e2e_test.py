"""squaregrid on a real terminal emulator: whole runs, screens compared whole
with what the program's model holds for the same keys."""

import unittest

# tests/e2e, on PYTHONPATH (tests/e2e/CMakeLists.txt).
from tmux_harness import Pane, TerminalTestCase, model_screens, program_path, screen_at_read

SQUAREGRID = program_path("squaregrid")
F1 = "\x1bOP"


class SquaregridOnTerminal(TerminalTestCase):
    def test_full_run_at_80x25(self):
        title, page = model_screens([SQUAREGRID], F1 + "12031985\rq")
        with Pane([SQUAREGRID]) as pane:
            pane.expect_screen(title)
            self.assertEqual(pane.cursor(), (1, 25))
            pane.hex("1b", "4f", "50")  # F1: a key press that types nothing
            pane.expect_screen(screen_at_read([SQUAREGRID], F1))
            pane.type("12031985")
            pane.expect_screen(screen_at_read([SQUAREGRID], F1 + "12031985"))
            pane.keys("Enter")
            pane.expect_screen(page)
            self.assertEqual(pane.cursor(), (1, 25))
            pane.type("q")
            self.assertEqual(pane.wait_exit(), 0)
            # Row 25 held the cursor and nothing else: the shell starts there.
            pane.expect_screen(page)
            self.assert_terminal_restored(pane)

    def test_empty_date_and_typed_ahead_keys(self):
        # Everything typed in one burst before the program reads it.
        page = model_screens([SQUAREGRID], " \rq")[-1]
        with Pane([SQUAREGRID]) as pane:
            pane.hex("20", "0d", "71")
            self.assertEqual(pane.wait_exit(), 0)
            pane.expect_screen(page)

    def test_ctrl_c_at_the_prompt(self):
        title = model_screens([SQUAREGRID], "")[0]
        with Pane([SQUAREGRID]) as pane:
            pane.expect_screen(title)
            pane.type("x12")
            pane.expect_screen(screen_at_read([SQUAREGRID], "x12"))
            pane.keys("C-c")
            self.assertEqual(pane.wait_exit(), 255)
            pane.expect_screen(model_screens([SQUAREGRID], "x12\x03")[-1])
            self.assert_terminal_restored(pane)


if __name__ == "__main__":
    unittest.main()
