"""Driving a program in a real terminal emulator (tmux) for end-to-end tests.

    with Pane(["/path/to/program"], width=80, height=25) as pane:
        pane.expect_screen(["row 1", "row 2", ...])   # whole screen, polled
        pane.type("12031985")                         # literal text, UTF-8
        pane.keys("Enter")                            # tmux key names
        pane.hex("1b", "5b", "41")                    # raw bytes
        status = pane.wait_exit()                     # exit status (128+n for a signal)

Each Pane runs its own tmux server in a fresh folder, so tests never share
state, and the program runs under a shell with job control so that the terminal's `stty -g`
before and after the run can be compared (`pane.stty_before`, `stty_after`);
the shell then sleeps, so that the pane stays alive and its modes can be read.
"""

import os
import shlex
import subprocess
import tempfile
import time
import unittest

CONFIG = """\
set -g status off
set -g remain-on-exit on
set -g remain-on-exit-format ""
set -g history-limit 0
"""


class Pane:
    def __init__(self, argv, width=80, height=25, env=None, stdin=None):
        self.width, self.height = width, height
        self.dir = tempfile.mkdtemp(prefix="e2e-")
        self.socket = "e2e-%d-%d" % (os.getpid(), time.monotonic_ns())
        with open(os.path.join(self.dir, "tmux.conf"), "w") as f:
            f.write(CONFIG)
        self.files = {k: os.path.join(self.dir, k) for k in ("before", "after", "status", "stopped", "go", "killed")}
        os.mkfifo(self.files["go"])
        program = " ".join(shlex.quote(a) for a in argv)
        if stdin is not None:
            program = "%s < %s" % (program, shlex.quote(stdin))
        # bash with job control, as an interactive shell runs a program: the
        # program gets a process group of its own, so that a stop (SIGTSTP)
        # really stops it; the shell then waits for `resume()` and runs `fg`.
        script = ("set -m; ulimit -c 0; stty -g > {before}; {program}; s=$?; "
                  "while [ $s -eq 148 ]; do : > {stopped}; read how < {go}; rm {stopped}; "
                  "if [ \"$how\" = kill ]; then pid=$(jobs -p %1); kill %1; "
                  # the job is gone once its process is: bash may have reaped it already
                  "while [ -e /proc/$pid ]; do sleep 0.05; done; : > {killed}; s=0; "
                  "else fg > /dev/null; s=$?; fi; done; "
                  "echo $s > {status}.tmp; stty -g > {after}; mv {status}.tmp {status}; exec sleep 3600").format(
                      program=program, **{k: shlex.quote(v) for k, v in self.files.items()})
        environment = {"LANG": "C.UTF-8", "LC_ALL": ""}
        environment.update(env or {})
        args = ["new-session", "-d", "-x", str(width), "-y", str(height)]
        for k, v in environment.items():
            args += ["-e", "%s=%s" % (k, v)]
        self.tmux(*args, "bash", "--norc", "--noprofile", "-c", script)
        self.wait_for(lambda: os.path.exists(self.files["before"]), "the shell to start")

    def tmux(self, *args, check=True):
        env = dict(os.environ, TMUX_TMPDIR=self.dir)
        env.pop("TMUX", None)
        result = subprocess.run(["tmux", "-L", self.socket, "-f", os.path.join(self.dir, "tmux.conf")] +
                                list(args), env=env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args), result.stderr))
        return result.stdout

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        self.tmux("kill-server", check=False)

    # Typing
    def type(self, text):
        self.tmux("send-keys", "-l", "--", text)

    def keys(self, *names):
        self.tmux("send-keys", *names)

    def hex(self, *bytes_):
        self.tmux("send-keys", "-H", *bytes_)

    def wait_stopped(self):
        """Waits until the program has stopped and the shell holds the terminal."""
        self.wait_for(lambda: os.path.exists(self.files["stopped"]), "the program to stop")

    def resume(self):
        """Lets the shell bring the stopped program back with `fg`."""
        with open(self.files["go"], "w") as f:
            f.write("fg\n")

    def kill_stopped(self):
        """Lets the shell end the stopped program with `kill %1`, as a user would."""
        with open(self.files["go"], "w") as f:
            f.write("kill\n")

    def resize(self, width, height):
        self.width, self.height = width, height
        self.tmux("resize-window", "-x", str(width), "-y", str(height))

    def pid(self):
        return int(self.tmux("display-message", "-p", "#{pane_pid}").strip())

    # Reading
    def capture(self):
        lines = self.tmux("capture-pane", "-p").split("\n")
        lines = [l.rstrip(" ") for l in lines[:self.height]]
        return lines + [""] * (self.height - len(lines))

    def flag(self, name):
        return self.tmux("display-message", "-p", "#{%s}" % name).strip()

    def cursor(self):
        x, y = self.tmux("display-message", "-p", "#{cursor_x} #{cursor_y}").split()
        return int(x) + 1, int(y) + 1

    def wait_for(self, condition, what, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.02)
        raise AssertionError("timed out waiting for %s" % what)

    def expect_screen(self, rows, timeout=5.0):
        """Waits until the whole pane shows `rows` (missing rows blank)."""
        want = [r.rstrip(" ") for r in rows] + [""] * (self.height - len(rows))
        deadline = time.monotonic() + timeout
        while True:
            got = self.capture()
            if got == want:
                return
            if time.monotonic() > deadline:
                raise AssertionError("screen differs:\n" + "\n".join(
                    "%s %02d|%s" % ("  " if g == w else "!!", i + 1, g) +
                    ("" if g == w else "\n   want|%s" % w) for i, (g, w) in enumerate(zip(got, want))))
            time.sleep(0.02)

    def settle(self, quiet=0.15, timeout=5.0):
        """Waits until the screen has not changed for `quiet` seconds."""
        last, since = None, time.monotonic()
        deadline = since + timeout
        while time.monotonic() < deadline:
            now = self.capture()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return now
            time.sleep(0.02)
        return last

    def wait_exit(self, timeout=5.0):
        """The program's exit status, once the shell around it has recorded it."""
        self.wait_for(lambda: os.path.exists(self.files["status"]), "the program to exit", timeout)
        with open(self.files["status"]) as f:
            return int(f.read().strip())

    @property
    def stty_before(self):
        with open(self.files["before"]) as f:
            return f.read().strip()

    @property
    def stty_after(self):
        with open(self.files["after"]) as f:
            return f.read().strip()


class TerminalTestCase(unittest.TestCase):
    """Checks shared by the end-to-end tests."""

    def assert_terminal_restored(self, pane):
        self.assertEqual(pane.stty_after, pane.stty_before, "terminal modes after the run")
        self.assertEqual(pane.flag("cursor_flag"), "1", "cursor visible")
        self.assertEqual(pane.flag("wrap_flag"), "1", "autowrap on")
        self.assertEqual(pane.flag("alternate_on"), "0", "no alternate screen")


def binary(name):
    """The path of a built program, from the environment CTest gives."""
    path = os.environ.get(name.upper().replace("-", "_") + "_BIN")
    if not path:
        raise unittest.SkipTest("%s_BIN is not set" % name.upper())
    return path
