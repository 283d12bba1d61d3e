"""Both programs under faults and odd input on a real terminal emulator:
every way out at every stage, stop and resume, resizes, other sizes, input
that ends early, and hostile bytes typed or pasted."""

import os
import shlex
import signal
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_harness import (AT_READ, LINUX, Pane, TerminalTestCase, date_read, first_program,  # noqa: E402
                          is_windows_program, last_used_row, model_screens, process_state, program_pid,
                          program_stages, run_on_pty, scratch_folder, screen_at_read, traced, traced_environment,
                          view, waits_after_input, walk_stages, whole_run)

# For what is the console's and not a program's: the first listed program.
FIRST, FIRST_PATH = first_program()
STAGES = program_stages()


def stages_at(program, *waits):
    """The names of a program's stages that show one of `waits`: AT_READ,
    or a screen of the model's (1 the first result screen)."""
    return {stage for stage, _, wait in STAGES[program][1] if wait in waits}


def stage_screen(path, keys, wait):
    if wait is AT_READ:
        return screen_at_read([path], keys)
    return model_screens([path], keys)[wait]


def each_stage():
    for program, (path, stages) in STAGES.items():
        for stage, keys, wait in stages:
            yield program, path, stage, keys, stage_screen(path, keys, wait)


def reach(pane, keys, screen):
    if keys:
        pane.type(keys)
    pane.expect_screen(screen)


# Every signal whose default action ends a process.  SIGINT is missing only
# because the shell around the program ends itself when its job dies of
# one; it takes the same way out as the rest.  SIGSTKFLT, SIGPWR and the
# real-time signals are Linux's; the real-time ones are numbered by the
# programs' C library (SQUARE_REALTIME_SIGNALS, "first last", from
# tests/e2e/CMakeLists.txt), else by Python's.
ENDING_SIGNALS = [signal.SIGHUP, signal.SIGQUIT, signal.SIGILL, signal.SIGTRAP, signal.SIGABRT,
                  signal.SIGBUS, signal.SIGFPE, signal.SIGUSR1, signal.SIGSEGV, signal.SIGUSR2, signal.SIGPIPE,
                  signal.SIGALRM, signal.SIGTERM, signal.SIGXCPU, signal.SIGXFSZ,
                  signal.SIGVTALRM, signal.SIGPROF, signal.SIGIO, signal.SIGSYS]
ENDING_SIGNALS += [getattr(signal, name) for name in ("SIGSTKFLT", "SIGPWR") if hasattr(signal, name)]
_REALTIME = os.environ.get("SQUARE_REALTIME_SIGNALS")
if _REALTIME is not None:
    _REALTIME = [int(n) for n in _REALTIME.split()]
elif hasattr(signal, "SIGRTMIN"):
    _REALTIME = [signal.SIGRTMIN, signal.SIGRTMAX]
if _REALTIME:
    ENDING_SIGNALS += [_REALTIME[0], _REALTIME[0] + 5, _REALTIME[1]]


class WaysOut(TerminalTestCase):
    def assert_prompt_below(self, pane, screen):
        """The screen stands as the program left it, and what the shell writes
        next (its notice of the signal, if any, then the cursor) starts at
        column 1 of the row below the last one used, scrolling the screen up
        only as far as that needs."""
        last = last_used_row(screen)
        got = pane.capture()  # the whole run is shown once wait_exit() returns
        for notice_rows in range(0, 4):
            rows_needed = last + notice_rows + 1  # the cursor ends on the row after the notice
            kept = screen[max(0, rows_needed - pane.height):last]
            notice = got[len(kept):len(kept) + notice_rows]
            if all(notice) and got == kept + notice + [""] * (pane.height - len(kept) - notice_rows):
                self.assertEqual(pane.cursor(), (1, len(kept) + notice_rows + 1))
                return
        pane.expect_screen(screen[:last], timeout=0)  # shows how the screen differs

    def test_ctrl_c_and_every_ending_signal_at_every_stage(self):
        for program, path, stage, keys, screen in each_stage():
            # A Windows program has no signals: there Ctrl-C is the way out
            # here, and the console's events are tested in tests/windows.
            for sig in [None] + ([] if is_windows_program([path]) else ENDING_SIGNALS):
                way = "Ctrl-C" if sig is None else int(sig)
                with self.subTest(program=program, stage=stage, way=way), Pane([path]) as pane:
                    reach(pane, keys, screen)
                    if sig is None:
                        pane.keys("C-c")
                    else:
                        os.kill(program_pid(pane), sig)
                    self.assertEqual(pane.wait_exit(), 255 if sig is None else 128 + sig)
                    self.assert_terminal_restored(pane)
                    if sig is None:
                        # What the model holds after "^C", less the row that
                        # scrolls away when the shell's fresh row would be row 26.
                        after = model_screens([path], keys + "\x03")[-1]
                        pane.expect_screen(after[1:] if after[-1] else after)
                    else:
                        self.assert_prompt_below(pane, screen)

    def test_signals_ignored_at_the_start_stay_ignored(self):
        ignored = [signal.SIGHUP, signal.SIGTERM, signal.SIGUSR1, signal.SIGINT]
        trap = "trap '' %s; exec %s" % (" ".join(str(int(s)) for s in ignored), shlex.quote(FIRST_PATH))
        stages = STAGES[FIRST][1]
        title = model_screens([FIRST_PATH], "")[0]
        with Pane(["bash", "-c", trap]) as pane:
            pane.expect_screen(title)
            pid = program_pid(pane)
            for sig in ignored:
                os.kill(pid, sig)
            if LINUX and not emulated(pid):
                # Still ignored, so the kernel dropped them as they were sent.
                # (An emulator takes every signal in handlers of its own.)
                self.assertEqual(ignored_signals(pid) & set(ignored), set(ignored))
            walk_stages(pane, [FIRST_PATH], stages, whole_run(stages))
            self.assertEqual(pane.wait_exit(), 0)
            self.assert_terminal_restored(pane)

    def test_killing_the_pane_ends_the_program(self):
        for program, path, stage, keys, screen in each_stage():
            with self.subTest(program=program, stage=stage), Pane([path]) as pane:
                reach(pane, keys, screen)
                pid = program_pid(pane)
                pane.tmux("kill-pane")
                pane.wait_for(lambda: process_state(pid) in (None, "Z"), "the program to end", timeout=2)


def ignored_signals(pid):
    """The signals a process ignores, from /proc."""
    with open("/proc/%d/status" % pid) as f:
        mask = int(next(l for l in f if l.startswith("SigIgn:")).split()[1], 16)
    return {s for s in signal.Signals if mask & (1 << (s - 1))}


def emulated(pid):
    """Whether the process is a program run by an emulator (QEMU's user mode)."""
    return "qemu" in os.path.basename(os.readlink("/proc/%d/exe" % pid))


def given_back(screen, height=25):
    """The screen a stopped program leaves, as it stands when the program
    gave it back: the cursor on the row below the last one used, the screen
    scrolled up only as far as that needs."""
    last = last_used_row(screen)
    kept = screen[max(0, last + 1 - height):last]
    return kept + [""] * (height - len(kept))


def stty_of(pane):
    """The pane's terminal modes as `stty -g` gives them, read from outside."""
    tty = pane.flag("pane_tty")
    device = "-F" if LINUX else "-f"  # GNU's option, and the BSDs'
    return lambda: subprocess.run(["stty", "-g", device, tty], capture_output=True, text=True).stdout.strip()


class StopAndResume(TerminalTestCase):
    def assert_nothing_done_in_the_background(self, pane, pid, screen):
        """`bg`: the job, on again in the background, stops itself again
        having drawn nothing and changed no mode."""
        pane.bg()
        pane.wait_for(lambda: process_state(pid) == "T", "the job to stop itself again")
        pane.show_all_written()
        self.assertEqual(pane.capture(), screen, "drawn from the background")
        self.assertEqual(pane.flag("wrap_flag"), "1", "autowrap left on")
        self.assertEqual(stty_of(pane)(), pane.stty_before, "modes changed from the background")

    # The second stop of each run, by stage: a stop from kill, and the
    # terminal's own stops, which a job in the foreground can be sent too.
    SECOND_STOPS = [signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU]

    def test_terminal_is_usable_while_stopped_and_raw_again_after(self):
        for i, (program, path, stage, keys, screen) in enumerate(each_stage()):
            second = self.SECOND_STOPS[i % len(self.SECOND_STOPS)]
            with self.subTest(program=program, stage=stage, second_stop=int(second)), Pane([path]) as pane:
                reach(pane, keys, screen)
                pid = program_pid(pane)
                stty = stty_of(pane)
                for stop in (signal.SIGTSTP, second):
                    os.kill(pid, stop)
                    pane.wait_stopped()
                    self.assertEqual(process_state(pid), "T")
                    # The shell puts its own modes back when a job stops;
                    # autowrap only the program can.
                    self.assertEqual(stty(), pane.stty_before, "cooked while stopped by %d" % stop)
                    self.assertEqual(pane.flag("wrap_flag"), "1", "autowrap on while stopped by %d" % stop)
                    self.assertEqual(pane.flag("cursor_flag"), "1")
                    with open(pane.flag("pane_tty"), "w") as t:
                        t.write("\x1b[H\x1b[2Jscribbled over while stopped")
                    pane.resume()  # the shell's fg: the terminal back to the program, then SIGCONT
                    pane.expect_screen(screen)  # drawn whole again
                    self.assertNotEqual(stty(), pane.stty_before, "raw again")
                pane.keys("C-c")
                self.assertEqual(pane.wait_exit(), 255)
                self.assert_terminal_restored(pane)

    def test_a_stop_that_no_handler_sees_comes_back_raw_and_drawn(self):
        # SIGSTOP cannot be caught: the program learns of it only when it is
        # continued, and then takes the terminal back and draws it whole.
        for program, path, stage, keys, screen in each_stage():
            if stage not in stages_at(program, AT_READ, 1):
                continue
            with self.subTest(program=program, stage=stage), Pane([path]) as pane:
                reach(pane, keys, screen)
                stty = stty_of(pane)
                os.kill(program_pid(pane), signal.SIGSTOP)
                pane.wait_stopped()
                with open(pane.flag("pane_tty"), "w") as t:
                    t.write("\x1b[H\x1b[2Jscribbled over while stopped")
                pane.resume()
                pane.expect_screen(screen)
                self.assertNotEqual(stty(), pane.stty_before, "raw again")
                pane.keys("C-c")
                self.assertEqual(pane.wait_exit(), 255)
                self.assert_terminal_restored(pane)

    def test_stopped_then_bg_then_fg_comes_back_raw(self):
        # Continued in the background the program must not go on reading
        # in cooked mode: bash's fg sends no SIGCONT to a job that runs.
        for program, path, stage, keys, screen in each_stage():
            with self.subTest(program=program, stage=stage), Pane([path]) as pane:
                reach(pane, keys, screen)
                pid = program_pid(pane)
                os.kill(pid, signal.SIGTSTP)
                pane.wait_stopped()
                pane.show_all_written()
                stopped = given_back(screen, pane.height)
                self.assertEqual(pane.capture(), stopped, "the screen given back")
                self.assertEqual(pane.cursor(), (1, last_used_row(stopped) + 1), "the cursor on a fresh row")
                self.assert_nothing_done_in_the_background(pane, pid, stopped)
                pane.resume()
                pane.expect_screen(screen)
                pane.wait_for(lambda: stty_of(pane)() != pane.stty_before, "raw modes in the foreground")
                pane.keys("C-c")
                self.assertEqual(pane.wait_exit(), 255)
                self.assert_terminal_restored(pane)

    def test_a_job_started_in_the_background_touches_nothing_until_fg(self):
        # Each program to both ends; and once with SIGTTOU ignored from the
        # start, where the job stops itself with SIGSTOP instead.
        runs = [(program, path, end, [path]) for program, (path, _) in STAGES.items() for end in ("fg", "kill")]
        runs.append((FIRST, FIRST_PATH, "fg", ["bash", "-c", "trap '' TTOU; exec %s" % shlex.quote(FIRST_PATH)]))
        for program, path, end, argv in runs:
            ignored = argv[0] != path
            with self.subTest(program=program, end=end, sigttou_ignored=ignored), Pane(argv, background=True) as pane:
                pid = program_pid(pane)
                pane.wait_for(lambda: process_state(pid) == "T", "the job to stop")
                self.assert_nothing_done_in_the_background(pane, pid, [""] * pane.height)
                if end == "kill":
                    pane.kill_stopped()
                    pane.wait_exit()
                else:
                    pane.resume()
                    pane.expect_screen(model_screens([path], "")[0])
                    pane.keys("C-c")
                    self.assertEqual(pane.wait_exit(), 255)
                self.assert_terminal_restored(pane)

    def test_a_job_with_its_keys_from_a_file_started_in_the_background_waits_for_fg(self):
        # Its screens still go to the terminal: only there is the job the
        # terminal's to stop.  At the end of its input it runs to its end.
        path = FIRST_PATH
        with Pane([path], background=True, stdin="/dev/null") as pane:
            pid = program_pid(pane)
            pane.wait_for(lambda: process_state(pid) == "T", "the job to stop")
            self.assert_nothing_done_in_the_background(pane, pid, [""] * pane.height)
            pane.resume()
            self.assertEqual(pane.wait_exit(), 0)
            pane.expect_screen(model_screens([path], "")[-1])
            self.assert_terminal_restored(pane)

    @unittest.skipUnless(LINUX, "setsid -w is util-linux's")
    def test_a_terminal_that_is_not_the_controlling_one_is_put_back(self):
        # Under setsid the program's session has no controlling terminal:
        # there is no foreground, and the program holds the terminal as if in it.
        for program, (path, stages) in STAGES.items():
            keys = stages[-1][1]  # those of the last stage
            with self.subTest(program=program), Pane(["setsid", "-w", path]) as pane:
                screens = model_screens([path], keys)
                pane.expect_screen(screens[0])
                pane.type(keys)
                pane.expect_screen(screens[-1])
                pane.keys("C-c")
                self.assertEqual(pane.wait_exit(), 255)
                self.assert_terminal_restored(pane)

    def test_kill_of_a_stopped_job_ends_it_at_once(self):
        for program, path, stage, keys, screen in each_stage():
            if stage not in stages_at(program, 1):
                continue
            with self.subTest(program=program, stage=stage), Pane([path]) as pane:
                reach(pane, keys, screen)
                os.kill(program_pid(pane), signal.SIGTSTP)
                pane.wait_stopped()
                pane.kill_stopped()
                # Gone at once, not stopped again by taking the terminal from the background.
                pane.wait_for(lambda: os.path.exists(pane.files["killed"]), "the job to end", timeout=2)
                pane.wait_exit()
                self.assert_terminal_restored(pane)


class Sizes(TerminalTestCase):
    @staticmethod
    def stage_cursors(path, stages):
        """{stage: (column, row)}: where each stage leaves the cursor at 80x25."""
        cursors, typed = {}, ""
        with Pane([path]) as pane:
            for stage, keys, wait in stages:
                reach(pane, keys[len(typed):], stage_screen(path, keys, wait))
                typed = keys
                cursors[stage] = pane.cursor()
        return cursors

    def test_larger_terminal_shows_the_screen_at_the_top_left(self):
        for program, (path, stages) in STAGES.items():
            with self.subTest(program=program), Pane([path], width=132, height=43) as pane:
                pages = walk_stages(pane, [path], stages, whole_run(stages))
                self.assertEqual(pane.wait_exit(), 0)
                pane.expect_screen(pages[-1])
                self.assertEqual(pane.cursor(), (1, 25))

    def test_smaller_terminals_show_the_part_that_holds_the_cursor(self):
        # 80x24 shows rows 2 to 25 while the cursor is on row 25.
        for program, (path, stages) in STAGES.items():
            cursors = self.stage_cursors(path, stages)
            for width, height in [(60, 20), (80, 24)]:
                def shown(screen, stage):
                    column, row = cursors[stage]
                    return view(screen, first_row=1 + max(0, row - height), first_column=1 + max(0, column - width),
                                width=width, height=height)

                with self.subTest(program=program, size=(width, height)), \
                        Pane([path], width=width, height=height) as pane:
                    walk_stages(pane, [path], stages, whole_run(stages), shown)
                    self.assertEqual(pane.wait_exit(), 0)
                    self.assert_terminal_restored(pane)

    def test_resize_at_the_prompt_and_on_a_result_screen_draws_it_whole(self):
        for program, path, stage, keys, screen in each_stage():
            with self.subTest(program=program, stage=stage), Pane([path]) as pane:
                reach(pane, keys, screen)
                pane.resize(50, 10)
                # Some part of the screen, as the program draws it there.
                views = [[row.rstrip(" ") for row in view(screen, first_row=r, first_column=c, width=50, height=10)]
                         for r in range(1, 17) for c in range(1, 32)]
                pane.wait_for(lambda: pane.capture() in views, "the screen drawn at 50x10")
                pane.resize(80, 25)
                pane.expect_screen(screen)


@unittest.skipUnless(LINUX, "the waits are traced with strace")
class InputEnding(unittest.TestCase):
    """Standard input a pipe or a file that ends, output a pseudo-terminal.
    Whatever the machine's speed, once the input has ended the program
    waits for nothing: it runs to its end."""

    def test_programs_finish_at_once_when_input_ends_at_any_stage(self):
        inputs = [b"", b"x", b"x1203", b"x12031985", b"x12031985\r", b"x12031985\rk", b"x\x04\x04"]
        for program, (path, _) in STAGES.items():
            for data in inputs:
                with self.subTest(program=program, input=data):
                    trace = os.path.join(scratch_folder(), "trace")
                    status, output, _, _ = run_on_pty(traced([path], trace), data, env=traced_environment())
                    self.assertEqual(status, 0)
                    self.assertEqual(waits_after_input(trace), [])
                    self.assertTrue(output.endswith(b"\x1b[?7h"), output[-40:])

    def test_keys_from_a_file_with_more_after_the_run_end_it_at_once(self):
        # Only a terminal's input is drained at the end: the rest of a file
        # is no paste on its way, and is left as it is.
        folder = scratch_folder()
        keys, trace = os.path.join(folder, "keys"), os.path.join(folder, "trace")
        run, rest = b"x12031985\rk", b"z" * 10000
        with open(keys, "wb") as f:
            f.write(run + rest)
        for program, (path, _) in STAGES.items():
            with self.subTest(program=program), open(keys, "rb") as stdin:
                result = subprocess.run(traced([path], trace), stdin=stdin, stdout=subprocess.DEVNULL, timeout=10,
                                        env=dict(os.environ, **traced_environment()))
                self.assertEqual(result.returncode, 0)
                self.assertEqual(waits_after_input(trace), [])
                self.assertLess(os.lseek(stdin.fileno(), 0, os.SEEK_CUR), len(run + rest), "the file drained")


class HostileInput(TerminalTestCase):
    NASTY = [
        "1b5d303b6576696c2d7469746c6507",              # OSC 0: set the window title
        "1b5d35323b633b5a585a6c62413d3d1b5c",          # OSC 52: write the clipboard
        "1b5b324a", "1b5b33316d", "1b63",               # clear, red, full reset
        "c29b324a", "c29d303b7807",                     # C1 CSI and OSC as UTF-8
        "9b", "ff", "c0af", "eda080", "00", "07",       # a raw C1 byte, invalid UTF-8, NUL, BEL
        "1b50717e1b5c",                                 # DCS
        "1b1b5b41",                                     # Alt+Up as PuTTY sends it: no Esc
        "1b0d", "1b7f", "1b08", "1b09",                 # Alt with Enter, Backspace (DEL, BS) and Tab
        "c29d303b78c29c", "c290717ec29c",               # OSC and DCS of C1 introducers, ended by C1 ST
        "1b5b4d202121", "1b5b4d23ffff",                 # X10 mouse reports: a press and a release
    ]

    def test_hostile_bytes_type_nothing_and_reach_no_terminal(self):
        # The screens are those of the date typed cleanly.
        for program, (path, stages) in STAGES.items():
            before, date = date_read(stages)
            with self.subTest(program=program), Pane([path]) as pane:
                pane.expect_screen(model_screens([path], "")[0])
                title = pane.flag("pane_title")
                pane.type(before)
                pane.expect_screen(screen_at_read([path], before))
                pane.type(date[:2])
                for nasty in self.NASTY:
                    pane.hex(*[nasty[i:i + 2] for i in range(0, len(nasty), 2)])
                pane.type(date[2:])
                pane.expect_screen(screen_at_read([path], before + date))
                pane.keys("Enter")
                pane.expect_screen(model_screens([path], before + date + "\r")[1])
                self.assertEqual(pane.flag("pane_title"), title)
                pane.type(whole_run(stages)[len(before + date + "\r"):])
                self.assertEqual(pane.wait_exit(), 0)

    def test_a_hostile_paste_at_the_prompt_leaves_the_date_intact(self):
        osc = "\x1b]0;pwned\x07"
        for program, (path, stages) in STAGES.items():
            before, date = date_read(stages)
            with self.subTest(program=program), Pane([path]) as pane:
                pane.type(before)
                pane.expect_screen(screen_at_read([path], before))
                pane.hex(*["%02x" % b for b in osc.encode()])
                pane.type(date[:4] + "\x1b[31m" + date[4:] + "\r")
                # The first result screen is that of the date typed cleanly.
                pane.expect_screen(model_screens([path], before + date + "\r")[1])
                self.assertNotEqual(pane.flag("pane_title"), "pwned")


if __name__ == "__main__":
    unittest.main()
