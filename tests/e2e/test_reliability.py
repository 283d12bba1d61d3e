"""Both programs under faults and odd input on a real terminal emulator:
every way out at every stage, stop and resume, resizes, other sizes, input
that ends early, and hostile bytes typed or pasted."""

import os
import pty
import resource
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_harness import Pane, TerminalTestCase  # noqa: E402
import test_squarebox as box  # noqa: E402
import test_squaregrid as grid  # noqa: E402

# Each stage: the keys that lead there and the screen it shows.
STAGES = {
    "squarebox": (box.SQUAREBOX, [
        ("title", "", box.TITLE),
        ("prompt", "x", [box.PROMPT]),
        ("screen 1", "x05031990\r", box.SCREEN_1),
        ("screen 2", "x05031990\rk", box.SCREEN_2),
    ]),
    "squaregrid": (grid.SQUAREGRID, [
        ("title", "", grid.TITLE),
        ("prompt", "x", [grid.PROMPT]),
        ("page", "x12031985\r", grid.PAGE_12031985),
    ]),
}


def each_stage():
    for program, (path, stages) in STAGES.items():
        for stage, keys, screen in stages:
            yield program, path, stage, keys, screen


def program_pid(pane):
    """The program's pid: the child of the shell that runs it."""
    def child():
        out = subprocess.run(["pgrep", "-P", str(pane.pid())], capture_output=True, text=True).stdout.split()
        return [int(p) for p in out if int(p) > 0]
    pane.wait_for(lambda: child(), "the program to start")
    return child()[0]


def process_state(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return None


def reach(pane, keys, screen):
    if keys:
        pane.type(keys)
    pane.expect_screen(screen)


class WaysOut(TerminalTestCase):
    def test_normal_end_ctrl_c_and_signals_at_every_stage(self):
        ways = [("Ctrl-C", None, 255), ("SIGTERM", signal.SIGTERM, 128 + signal.SIGTERM),
                ("SIGHUP", signal.SIGHUP, 128 + signal.SIGHUP), ("SIGQUIT", signal.SIGQUIT, 128 + signal.SIGQUIT),
                ("a crash", signal.SIGSEGV, 128 + signal.SIGSEGV)]
        for program, path, stage, keys, screen in each_stage():
            for way, sig, status in ways:
                with self.subTest(program=program, stage=stage, way=way), Pane([path]) as pane:
                    reach(pane, keys, screen)
                    if sig is None:
                        pane.keys("C-c")
                    else:
                        os.kill(program_pid(pane), sig)
                    self.assertEqual(pane.wait_exit(), status)
                    self.assert_terminal_restored(pane)

    def test_killing_the_pane_ends_the_program(self):
        for program, path, stage, keys, screen in each_stage():
            with self.subTest(program=program, stage=stage), Pane([path]) as pane:
                reach(pane, keys, screen)
                pid = program_pid(pane)
                pane.tmux("kill-pane")
                pane.wait_for(lambda: process_state(pid) in (None, "Z"), "the program to end", timeout=2)


class StopAndResume(TerminalTestCase):
    def test_terminal_is_usable_while_stopped_and_raw_again_after(self):
        for program, path, stage, keys, screen in each_stage():
            with self.subTest(program=program, stage=stage), Pane([path]) as pane:
                reach(pane, keys, screen)
                pid = program_pid(pane)
                tty = pane.flag("pane_tty")
                stty = lambda: subprocess.run(["stty", "-g", "-F", tty], capture_output=True,  # noqa: E731
                                              text=True).stdout.strip()
                os.kill(pid, signal.SIGTSTP)
                pane.wait_stopped()
                self.assertEqual(process_state(pid), "T")
                self.assertEqual(stty(), pane.stty_before, "cooked while stopped")
                self.assertEqual(pane.flag("cursor_flag"), "1")
                with open(tty, "w") as t:
                    t.write("\x1b[H\x1b[2Jscribbled over while stopped")
                pane.resume()  # the shell's fg: the terminal back to the program, then SIGCONT
                pane.expect_screen(screen)  # drawn whole again
                self.assertNotEqual(stty(), pane.stty_before, "raw again")
                pane.keys("C-c")
                self.assertEqual(pane.wait_exit(), 255)
                self.assert_terminal_restored(pane)


class Sizes(TerminalTestCase):
    def test_larger_terminal_shows_the_screen_at_the_top_left(self):
        with Pane([box.SQUAREBOX], width=132, height=43) as pane:
            pane.expect_screen(box.TITLE)
            pane.type("x05031990\r")
            pane.expect_screen(box.SCREEN_1)
            pane.type("kq")
            self.assertEqual(pane.wait_exit(), 0)
            pane.expect_screen(box.SCREEN_2)
            self.assertEqual(pane.cursor(), (1, 25))

    def test_smaller_terminal_shows_the_part_that_holds_the_cursor(self):
        with Pane([grid.SQUAREGRID], width=60, height=20) as pane:
            # The title's cursor stands on row 25: rows 6 to 25 are shown.
            pane.expect_screen([r[:60] for r in grid.TITLE[5:25]])
            pane.type("x12031985")
            pane.expect_screen([grid.PROMPT + "12031985"])
            pane.type("\r")
            # The page leaves the cursor at column 1 of row 25.
            pane.expect_screen([r[:60] for r in grid.PAGE_12031985[5:25]])

    def test_80x24_shows_rows_2_to_25_while_the_cursor_is_on_row_25(self):
        with Pane([box.SQUAREBOX], width=80, height=24) as pane:
            pane.expect_screen(box.TITLE)
            pane.type("x05031990\r")
            pane.expect_screen(box.SCREEN_1[1:])
            pane.type("k")
            pane.expect_screen(box.SCREEN_2[:24])
            pane.type("q")
            self.assertEqual(pane.wait_exit(), 0)
            self.assert_terminal_restored(pane)

    def test_resize_at_the_prompt_and_on_a_result_screen_draws_it_whole(self):
        for program, path, stage, keys, screen in each_stage():
            with self.subTest(program=program, stage=stage), Pane([path]) as pane:
                reach(pane, keys, screen)
                pane.resize(50, 10)
                pane.settle()
                pane.resize(80, 25)
                pane.expect_screen(screen)


class InputEnding(unittest.TestCase):
    """Standard input a pipe that ends, output a pseudo-terminal."""

    def run_on_pty(self, path, data):
        master, slave = pty.openpty()
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.monotonic()
        process = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=slave, stderr=slave)
        os.close(slave)
        process.stdin.write(data)
        process.stdin.close()
        output = b""
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                break
            if not chunk:
                break
            output += chunk
            if process.poll() is not None and time.monotonic() - start > 3:
                break
        status = process.wait(timeout=5)
        elapsed = time.monotonic() - start
        os.close(master)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        return status, elapsed, cpu, output

    def test_programs_finish_at_once_when_input_ends_at_any_stage(self):
        inputs = [b"", b"x", b"x1203", b"x12031985", b"x12031985\r", b"x12031985\rk", b"x\x04\x04"]
        for program, (path, _) in STAGES.items():
            for data in inputs:
                with self.subTest(program=program, input=data):
                    status, elapsed, cpu, output = self.run_on_pty(path, data)
                    self.assertEqual(status, 0)
                    self.assertLess(elapsed, 1.0)
                    self.assertLess(cpu, 0.2)
                    self.assertTrue(output.endswith(b"\x1b[?7h"), output[-40:])


class HostileInput(TerminalTestCase):
    NASTY = [
        "1b5d303b6576696c2d7469746c6507",              # OSC 0: set the window title
        "1b5d35323b633b5a585a6c62413d3d1b5c",          # OSC 52: write the clipboard
        "1b5b324a", "1b5b33316d", "1b63",               # clear, red, full reset
        "c29b324a", "c29d303b7807",                     # C1 CSI and OSC as UTF-8
        "9b", "ff", "c0af", "eda080", "00", "07",       # a raw C1 byte, invalid UTF-8, NUL, BEL
        "1b50717e1b5c",                                 # DCS
    ]

    def test_hostile_bytes_type_nothing_and_reach_no_terminal(self):
        with Pane([grid.SQUAREGRID]) as pane:
            pane.expect_screen(grid.TITLE)
            title = pane.flag("pane_title")
            pane.type("x")
            pane.expect_screen([grid.PROMPT])
            pane.type("12")
            for nasty in self.NASTY:
                pane.hex(*[nasty[i:i + 2] for i in range(0, len(nasty), 2)])
            pane.type("031985")
            pane.expect_screen([grid.PROMPT + "12031985"])
            pane.keys("Enter")
            pane.expect_screen(grid.PAGE_12031985)
            self.assertEqual(pane.flag("pane_title"), title)
            pane.type("q")
            self.assertEqual(pane.wait_exit(), 0)

    def test_a_hostile_paste_at_squarebox_leaves_the_word_intact(self):
        with Pane([box.SQUAREBOX]) as pane:
            pane.expect_screen(box.TITLE)
            pane.type("x")
            pane.expect_screen([box.PROMPT])
            pane.hex("1b", "5d", "30", "3b", "70", "77", "6e", "65", "64", "07")
            pane.type("0503\x1b[31m1990\r")
            pane.expect_screen(box.SCREEN_1)
            self.assertNotEqual(pane.flag("pane_title"), "pwned")


if __name__ == "__main__":
    unittest.main()
