"""Every way out and every output of both programs, tried as a hostile user
would: every signal that ends a process at every stage, signals ignored at
the start, `kill %1` on a stopped job, output that fails, a terminal that
reports an enormous size, a paste that outlives the program, modes left on
by an earlier program, output to a file while the user is at the terminal,
and TERM=dumb.

The expected screens come from the program itself: the same keys through
its pipe back end, whose text dump holds the screen at each wait for a key."""

import os
import pty
import select
import shlex
import signal
import subprocess
import sys
import tempfile
import termios
import fcntl
import struct
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from tmux_harness import Pane, TerminalTestCase, binary  # noqa: E402

SQUAREBOX = binary("squarebox")
SQUAREGRID = binary("squaregrid")
PROGRAMS = {"squarebox": SQUAREBOX, "squaregrid": SQUAREGRID}
# Each stage of a run: its name, the keys that lead there, and which wait for
# a key it is (None at the line read, whose screen no dump holds).
STAGES = {
    "squarebox": [("title", "", 0), ("prompt", "x", None), ("screen 1", "x05031990\r", 1),
                  ("screen 2", "x05031990\rk", 2)],
    "squaregrid": [("title", "", 0), ("prompt", "x", None), ("page", "x12031985\r", 1)],
}
# The keys of a whole run.
RUNS = {"squarebox": "x05031990\rkk", "squaregrid": "x12031985\rk"}


def dump_pages(path, keys, env=None):
    """The pages of the program's text dump for `keys`, then the end of
    input: the screen at each wait for a key, 25 rows each."""
    out = subprocess.run([path], input=keys.encode(), capture_output=True, timeout=10,
                         env=dict(os.environ, LANG="C.UTF-8", LC_ALL="", **(env or {}))).stdout
    pages = out.decode().split("\n\f\n")
    assert pages[-1] == "", "the dump ends with a page break"
    return [p.split("\n") for p in pages[:-1]]


def last_used_row(rows):
    used = [i for i, r in enumerate(rows) if r.strip(" ")]
    return used[-1] + 1 if used else 0


def stages(program):
    """(name, keys that lead there, the screen there or None at a line read)."""
    path = PROGRAMS[program]
    return [(name, keys, None if wait is None else dump_pages(path, keys)[wait])
            for name, keys, wait in STAGES[program]]


# SIGINT is missing here only because the shell around the program ends
# itself when its job dies of one; Ctrl-C is a key in raw mode anyway.
ENDING_SIGNALS = [signal.SIGHUP, signal.SIGQUIT, signal.SIGILL, signal.SIGTRAP, signal.SIGABRT,
                  signal.SIGBUS, signal.SIGFPE, signal.SIGUSR1, signal.SIGSEGV, signal.SIGUSR2, signal.SIGPIPE,
                  signal.SIGALRM, signal.SIGTERM, signal.SIGSTKFLT, signal.SIGXCPU, signal.SIGXFSZ,
                  signal.SIGVTALRM, signal.SIGPROF, signal.SIGIO, signal.SIGPWR, signal.SIGSYS,
                  signal.SIGRTMIN, signal.SIGRTMIN + 5, signal.SIGRTMAX]


def program_pid(pane):
    """The program's pid: the child of the shell that runs it."""
    def child():
        out = subprocess.run(["pgrep", "-P", str(pane.pid())], capture_output=True, text=True).stdout.split()
        return [int(p) for p in out if int(p) > 0]
    pane.wait_for(lambda: child(), "the program to start")
    return child()[0]


def reach(pane, keys, screen):
    """Types `keys` and waits for `screen`, or for the screen to settle at a line read."""
    if keys:
        pane.type(keys)
    if screen is not None:
        pane.expect_screen(screen)
        return screen
    return pane.settle(quiet=0.3)


def shell(command):
    return ["bash", "-c", command]


class EverySignal(TerminalTestCase):
    def assert_prompt_below(self, pane, screen):
        """The screen stands as the program left it, and what the shell writes
        next (its notice of the signal, if any, then the cursor) starts at
        column 1 of the row below the last one used, scrolling the screen up
        only as far as that needs."""
        last = last_used_row(screen)
        got = pane.settle()
        for notice_rows in range(0, 4):
            rows_needed = last + notice_rows + 1  # the cursor ends on the row after the notice
            kept = screen[max(0, rows_needed - pane.height):last]
            notice = got[len(kept):len(kept) + notice_rows]
            if all(notice) and got == kept + notice + [""] * (pane.height - len(kept) - notice_rows):
                self.assertEqual(pane.cursor(), (1, len(kept) + notice_rows + 1))
                return
        pane.expect_screen(screen[:last], timeout=0)  # shows how the screen differs

    def test_each_ending_signal_at_each_stage_restores_the_terminal(self):
        for program in PROGRAMS:
            for stage, keys, screen in stages(program):
                for sig in ENDING_SIGNALS:
                    with self.subTest(program=program, stage=stage, signal=int(sig)), \
                            Pane([PROGRAMS[program]]) as pane:
                        shown = reach(pane, keys, screen)
                        os.kill(program_pid(pane), sig)
                        self.assertEqual(pane.wait_exit(), 128 + sig)
                        self.assert_terminal_restored(pane)
                        self.assert_prompt_below(pane, shown)

    def test_signals_ignored_at_the_start_stay_ignored(self):
        ignored = [signal.SIGHUP, signal.SIGTERM, signal.SIGUSR1, signal.SIGINT]
        trap = "trap '' %s; exec %s" % (" ".join(str(int(s)) for s in ignored), shlex.quote(SQUAREGRID))
        with Pane(shell(trap)) as pane:
            title = dump_pages(SQUAREGRID, "")[0]
            pane.expect_screen(title)
            pid = program_pid(pane)
            for sig in ignored:
                os.kill(pid, sig)
            time.sleep(0.2)
            pane.expect_screen(title)
            pane.type("x12031985\r")
            page = dump_pages(SQUAREGRID, "x12031985\r")[1]
            pane.expect_screen(page)
            pane.type("k")
            self.assertEqual(pane.wait_exit(), 0)
            self.assert_terminal_restored(pane)


class StoppedJob(TerminalTestCase):
    def test_kill_of_a_stopped_job_ends_it_at_once(self):
        for program in PROGRAMS:
            stage, keys, screen = stages(program)[2]
            with self.subTest(program=program, stage=stage), Pane([PROGRAMS[program]]) as pane:
                reach(pane, keys, screen)
                pid = program_pid(pane)
                os.kill(pid, signal.SIGTSTP)
                pane.wait_stopped()
                pane.kill_stopped()
                # Gone at once, not stopped again by taking the terminal from the background.
                pane.wait_for(lambda: os.path.exists(pane.files["killed"]), "the job to end", timeout=2)
                pane.wait_exit()
                self.assert_terminal_restored(pane)


class FailingOutput(unittest.TestCase):
    """Without a terminal: a failure is a message and status 1, never success."""

    CASES = [
        ("output to a full device", "exec {p} < /dev/null > /dev/full", "write error: No space left on device"),
        ("output closed", "exec {p} < /dev/null >&-", "write error: Bad file descriptor"),
        ("input a folder", "exec {p} < /tmp > /dev/null", "read error: Is a directory"),
    ]

    def test_read_and_write_errors_are_reported(self):
        for program, path in PROGRAMS.items():
            for name, command, message in self.CASES:
                with self.subTest(program=program, case=name):
                    result = subprocess.run(["bash", "-c", command.format(p=shlex.quote(path))],
                                            capture_output=True, text=True, timeout=10, stdin=subprocess.DEVNULL)
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual(result.stderr, "%s: %s\n" % (os.path.basename(path), message))

    def test_a_closed_pipe_ends_with_sigpipe(self):
        # The reader is gone before the first write.
        command = "exec 3>&1; (sleep 0.3; exec %s < /dev/null) | true; echo ${PIPESTATUS[0]}" % shlex.quote(SQUAREBOX)
        result = subprocess.run(["bash", "-c", command], capture_output=True, text=True, timeout=10)
        self.assertEqual(result.stdout.strip(), str(128 + signal.SIGPIPE))


class OutputElsewhere(TerminalTestCase):
    def test_full_device_at_a_terminal_restores_then_reports(self):
        with Pane(shell("exec %s > /dev/full" % shlex.quote(SQUAREBOX))) as pane:
            self.assertEqual(pane.wait_exit(), 1)
            self.assert_terminal_restored(pane)
            title = dump_pages(SQUAREBOX, "")[0]
            want = title[:]
            want[last_used_row(title)] = "squarebox: write error: No space left on device"
            pane.expect_screen(want)

    def test_output_to_a_file_at_a_terminal_shows_the_screens_and_writes_the_file(self):
        for program, path in PROGRAMS.items():
            with self.subTest(program=program), tempfile.TemporaryDirectory() as folder:
                out = os.path.join(folder, "reading.txt")
                with Pane(shell("exec %s > %s" % (shlex.quote(path), shlex.quote(out)))) as pane:
                    pages = dump_pages(path, RUNS[program])
                    typed = ""
                    for _, keys, wait in STAGES[program]:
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
        left_on = "printf '\\033[5;20r\\033[?6h\\033[4h'; exec %s" % shlex.quote(SQUAREBOX)
        with Pane(shell(left_on)) as pane:
            pages = dump_pages(SQUAREBOX, RUNS["squarebox"])
            pane.expect_screen(pages[0])
            pane.type("x05031990\r")
            pane.expect_screen(pages[1])
            pane.type("kk")
            self.assertEqual(pane.wait_exit(), 0)


class Paste(TerminalTestCase):
    def test_nothing_pasted_into_the_program_reaches_the_shell(self):
        with tempfile.TemporaryDirectory() as folder:
            leftover = os.path.join(folder, "leftover")
            # After the program, read what the terminal still holds for 0.3 s.
            script = ('%s; s=$?; saved=$(stty -g); stty -icanon min 0 time 3; cat > %s; stty "$saved"; exit $s'
                      % (shlex.quote(SQUAREBOX), shlex.quote(leftover)))
            with Pane(shell(script)) as pane:
                pane.expect_screen(dump_pages(SQUAREBOX, "")[0])
                # More than one read takes: the rest waits in the terminal's queue.
                pane.type("x05031990\rkk" + "echo LEAKED\r" * 400)
                self.assertEqual(pane.wait_exit(), 0)
                self.assert_terminal_restored(pane)
            with open(leftover, "rb") as f:
                self.assertEqual(f.read(), b"")


def run_on_pty(argv, rows, columns, keys=b"", env=None, keys_on_terminal=False):
    """Runs on a pseudo-terminal of the given size: its output and resource use."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
    environment = dict(os.environ, LANG="C.UTF-8", LC_ALL="", **(env or {}))
    process = subprocess.Popen(argv, stdin=slave if keys_on_terminal else subprocess.PIPE, stdout=slave,
                               stderr=slave, env=environment, start_new_session=True)
    os.close(slave)
    try:
        if keys_on_terminal:
            time.sleep(0.2)
            os.write(master, keys)
        else:
            process.stdin.write(keys)
            process.stdin.close()
        output = b""
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            ready, _, _ = select.select([master], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                output += chunk
            elif process.poll() is not None:
                break
        _, status, usage = os.wait4(process.pid, 0)
        return os.waitstatus_to_exitcode(status), output, usage
    finally:
        if process.poll() is None:
            process.kill()
        os.close(master)


class Sizes(unittest.TestCase):
    def test_a_huge_terminal_costs_what_80x25_costs(self):
        keys = b"x05031990\rkk"
        status, _, small = run_on_pty([SQUAREBOX], 25, 80, keys)
        self.assertEqual(status, 0)
        status, _, huge = run_on_pty([SQUAREBOX], 20000, 20000, keys)
        self.assertEqual(status, 0)
        # ru_maxrss is in KiB; all 400 million cells would need 800 MB.
        self.assertLess(huge.ru_maxrss, small.ru_maxrss + 2048)

    def test_dumb_terminal_gets_the_text_dump_and_no_escape_sequence(self):
        for program, path in PROGRAMS.items():
            with self.subTest(program=program):
                keys = RUNS[program]
                status, output, _ = run_on_pty([path], 25, 80, keys.encode(), env={"TERM": "dumb"},
                                               keys_on_terminal=True)
                self.assertEqual(status, 0)
                self.assertNotIn(b"\x1b", output)
                want = "".join("\n".join(p) + "\n\f\n" for p in dump_pages(path, keys))
                # Line ends as text on a terminal: CR LF, or the text staircases.
                self.assertEqual(output.decode(), want.replace("\n", "\r\n"))


if __name__ == "__main__":
    unittest.main()
