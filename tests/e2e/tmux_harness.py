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

The screens a test expects come from the program itself: `model_screens`
runs it on the same keys with its input and output pipes, where it writes
the screen its model holds at each wait as text.  What the tests on tmux
add is that the terminal shows exactly that.

Nothing outlives the test process: every Pane's folder lies in one folder
of the process, removed at exit with every tmux server in it; a SIGTERM or
SIGHUP ends the test as Ctrl-C does, through the same clean-up; and a
watcher outside the process, which waits for the process to go, does the
same after a SIGKILL (what ctest sends on a timeout).

The Windows edition's suite (tests/windows) runs these same tests against
the .exe files: with SQUARE_WINE_PREFIX set, a program whose name ends in
.exe runs through wine in that prefix, made once for the suite and started
once, its wineserver stopped at the end however the suite ends.  Wine's
console takes the terminal only once the program first waits for a key
(its server sets the terminal raw then), after the first frame: a key
typed before is echoed by the terminal itself, so in a wine suite a Pane
types nothing before that, unless its program takes its keys elsewhere.
At the end wine's server puts the terminal's modes back only once the
console's last process has gone, after the program's end: a Windows
program runs through tests/windows/wine_on_terminal, which ends once wine
has let go of the terminal.  The expected screens still
come from the Unix programs: NAME_MODEL_BIN names the program whose text
dump stands for NAME_BIN's.
"""

import atexit
import fcntl
import json
import os
import pty
import select
import shlex
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest

from when_gone import run_when_gone

CONFIG = """\
set -g status off
set -g remain-on-exit on
set -g remain-on-exit-format ""
set -g history-limit 0
"""

LINUX = sys.platform.startswith("linux")

# The environment of every program run, on tmux and on pipes: a UTF-8
# locale (C.UTF-8 is glibc's and musl's; macOS and the BSDs have none).
PROGRAM_ENVIRONMENT = {"LANG": "C.UTF-8" if LINUX else "en_US.UTF-8", "LC_ALL": ""}


# ==== Clean-up ====

class Terminated(KeyboardInterrupt):
    """A SIGTERM or SIGHUP: ends the test run as Ctrl-C does (unittest lets
    it through), so that every `with Pane` and `finally` on the way runs."""


def _terminate(signum, _frame):
    raise Terminated("signal %d" % signum)


def _remove(root):
    """Ends every tmux server whose socket lies under `root`, then removes it."""
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            if stat.S_ISSOCK(os.lstat(path).st_mode):
                subprocess.run(["tmux", "-S", path, "kill-server"], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
    shutil.rmtree(root, ignore_errors=True)


def _start_watcher(root):
    """Removes `root`, and ends its tmux servers, once this process has
    gone, however it went."""
    return run_when_gone(lambda: _remove(root))


_root = None


def scratch_folder():
    """A fresh folder for one Pane, inside the folder of this test process."""
    global _root
    if _root is None:
        _root = tempfile.mkdtemp(prefix="e2e-%s-" % os.path.splitext(os.path.basename(sys.argv[0]))[0])
        _start_watcher(_root)
        atexit.register(_remove, _root)
        for sig in (signal.SIGTERM, signal.SIGHUP):
            signal.signal(sig, _terminate)
    return tempfile.mkdtemp(dir=_root)


# ==== Windows programs under wine ====

WINE_PREFIX = os.environ.get("SQUARE_WINE_PREFIX")
WINE_TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "windows")
WINE_ON_TERMINAL = os.path.join(WINE_TOOLS, "wine_on_terminal")
if WINE_PREFIX:
    sys.path.insert(0, WINE_TOOLS)
    import wine_prefix
_wine_watcher = None


def _start_wine():
    """The suite's prefix, made if new, and its wineserver, started once for
    every program of the suite and stopped when the suite ends."""
    global _wine_watcher
    _wine_watcher = wine_prefix.stop_when_gone(WINE_PREFIX)
    atexit.register(wine_prefix.stop, WINE_PREFIX)
    wine_prefix.start(WINE_PREFIX)


def _wine_environment():
    return dict(wine_prefix.QUIET, WINEPREFIX=WINE_PREFIX) if WINE_PREFIX else {}


if WINE_PREFIX:
    # Every program the suite starts, in a Pane or not, runs in its prefix.
    os.environ.update(_wine_environment())
    _start_wine()


def is_windows_program(argv):
    return bool(WINE_PREFIX) and argv[0].endswith(".exe")


def command(argv):
    """How `argv` is started: a Windows program through wine, ending once
    wine has let go of its terminal."""
    return ["bash", WINE_ON_TERMINAL] + list(argv) if is_windows_program(argv) else list(argv)


def shell_words(path):
    """The program at `path` as a shell command line starts it."""
    return " ".join(shlex.quote(a) for a in command([path]))


def _models():
    suffix = "_MODEL_BIN"
    return {os.environ[name[:-len(suffix)] + "_BIN"]: path for name, path in os.environ.items()
            if name.endswith(suffix) and name[:-len(suffix)] + "_BIN" in os.environ}


def model_of(argv):
    """The program whose text dump gives the expected screens for `argv`."""
    return [_models().get(argv[0], argv[0])] + list(argv[1:])


# ==== The programs under test ====

def binary(name):
    """The path of a built program, from the environment CTest gives."""
    path = os.environ.get(name.upper().replace("-", "_") + "_BIN")
    if not path:
        raise unittest.SkipTest("%s_BIN is not set" % name.upper())
    return path


def program_path(name):
    """The path of a listed program: a suite runs every one or fails."""
    path = os.environ.get(name.upper() + "_BIN")
    if not path:
        raise RuntimeError("%s_BIN is not set: run this suite through ctest" % name.upper())
    return path


def _program_list():
    """The build's list of the programs (cmake/programs.cmake)."""
    path = os.environ.get("SQUARE_PROGRAMS_FILE")
    if not path:
        raise RuntimeError("SQUARE_PROGRAMS_FILE is not set: run this suite through ctest")
    with open(path, encoding="utf-8") as f:
        return json.load(f)["programs"]


def programs():
    """{program: its path} for every listed program, in the list's order."""
    return {p["name"]: program_path(p["name"]) for p in _program_list()}


# Each program's stages, from its folder's tests/stages.json: the keys that
# lead there, and which screen of the model's for those keys it shows: the
# one at that wait, or (AT_READ) the one at the read.
AT_READ = None


def program_stages():
    """{program: (its path, its stages)} for every listed program."""
    return {p["name"]: (program_path(p["name"]),
                        [(s["stage"], s["keys"], AT_READ if s["screen"] == "read" else s["screen"])
                         for s in p["stages"]])
            for p in _program_list()}


def first_program():
    """(name, path) of the first listed program: for a scenario that needs
    a program, not each one."""
    name = _program_list()[0]["name"]
    return name, program_path(name)


def whole_run(stages):
    """The keys of a run to its end: those of the last stage and one key."""
    return stages[-1][1] + "k"


def date_read(stages):
    """(the keys that reach the date's read, the date typed there): the
    stage at the read, and the date of the stage after it, less its Enter."""
    for (_, before, wait), (_, after, _) in zip(stages, stages[1:]):
        if wait is AT_READ:
            return before, after[len(before):].rstrip("\r")
    raise AssertionError("no stage is at the date's read")


def last_used_row(rows):
    used = [i for i, r in enumerate(rows) if r]
    return used[-1] + 1 if used else 0


# ==== The model's screens, from the program itself ====

def model_screens(argv, keys, env=None):
    """The screens that the program's model holds at each wait for a key,
    and at its end when that differs: the program run on `keys` (text,
    typed as UTF-8) with its standard input and output pipes.  Each screen
    is a list of its 25 rows, trailing blanks removed."""
    environment = dict(os.environ, **PROGRAM_ENVIRONMENT)
    environment.update(env or {})
    done = subprocess.run(model_of(argv), input=keys.encode(), capture_output=True, timeout=10, env=environment)
    pages = done.stdout.decode().split("\n\f\n")
    if pages[-1] != "":
        raise AssertionError("the text dump does not end with a page break: %r" % pages[-1][-80:])
    screens = [page.split("\n") for page in pages[:-1]]
    for screen in screens:
        if len(screen) != 25:
            raise AssertionError("a page of the text dump has %d rows" % len(screen))
    return screens


def screen_at_read(argv, keys):
    """The screen during a line or word read, after `keys`: what Ctrl-C
    leaves there, without the "^C" that it writes at the cursor.  For a read
    whose echo does not stand on row 25, where the line end after "^C"
    would scroll the screen."""
    screens = model_screens(argv, keys + "\x03")
    last = screens[-1]
    ends = [i for i, row in enumerate(last) if row.endswith("^C")]
    if len(ends) != 1:
        raise AssertionError("no single row ends with ^C:\n" + "\n".join(last))
    last[ends[0]] = last[ends[0]][:-2].rstrip(" ")
    return last


def walk_stages(pane, argv, stages, run, shown=lambda screen, stage: screen):
    """Types `run` into `pane` stage by stage, and waits at each stage for
    its screen, as `shown(screen, stage)` gives it (by default the whole
    screen); `run` is a whole run's keys, which the stages' keys begin.
    Returns the model's screens of the run."""
    pages = model_screens(argv, run)
    typed = ""
    for stage, keys, wait in stages:
        pane.type(keys[len(typed):])
        typed = keys
        pane.expect_screen(shown(screen_at_read(argv, keys) if wait is AT_READ else pages[wait], stage))
    pane.type(run[len(typed):])
    return pages


def view(screen, first_row=1, first_column=1, width=80, height=25):
    """The part of a screen that a terminal of `width` by `height` shows when
    its top left cell is the model's column `first_column`, row `first_row`."""
    rows = screen[first_row - 1:first_row - 1 + height]
    return [r[first_column - 1:first_column - 1 + width] for r in rows]


# ==== A pseudo-terminal, for what tmux cannot do ====

def run_on_pty(argv, keys=b"", rows=25, columns=80, env=None, keys_on_terminal=False):
    """Runs `argv` with its output (and, with `keys_on_terminal`, its input)
    on a pseudo-terminal of `rows` by `columns`; otherwise `keys` come on a
    pipe that then ends.  Gives the exit status, everything written to the
    terminal, the program's resource use and the time it took."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
    environment = dict(os.environ, **PROGRAM_ENVIRONMENT)
    environment.update(env or {})
    start = time.monotonic()
    process = subprocess.Popen(command(argv), stdin=slave if keys_on_terminal else subprocess.PIPE, stdout=slave,
                               stderr=slave, env=environment, start_new_session=True)
    os.close(slave)
    try:
        if keys_on_terminal:
            # Typed once the program has the terminal in raw mode: before,
            # the terminal would echo the keys and hold them for a line end.
            while termios.tcgetattr(master)[3] & termios.ICANON:
                if time.monotonic() > start + 5 or process.poll() is not None:
                    raise AssertionError("the program did not set raw mode")
                time.sleep(0.005)
            os.write(master, keys)
        else:
            process.stdin.write(keys)
            process.stdin.close()
        output = b""
        deadline = start + 20
        while time.monotonic() < deadline:
            ready, _, _ = select.select([master], [], [], 0.1)
            if ready:
                try:
                    chunk = os.read(master, 65536)
                except OSError:  # every end of the terminal's other side is closed
                    break
                if not chunk:
                    break
                output += chunk
            elif process.poll() is not None:
                break
        while True:
            pid, status, usage = os.wait4(process.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                process.kill()  # still running: the test fails on its status
            time.sleep(0.01)
        process.returncode = os.waitstatus_to_exitcode(status)
        return process.returncode, output, usage, time.monotonic() - start
    finally:
        if process.returncode is None:
            process.kill()
            process.wait()
        os.close(master)


# ==== What a run waited for ====

_WAITS = ("pselect6", "select", "poll", "ppoll", "epoll_wait", "epoll_pwait", "nanosleep", "clock_nanosleep")


def traced(argv, trace):
    """`argv` as strace runs it, its reads and waits written to `trace`."""
    return ["strace", "-f", "-qq", "-e", "trace=read," + ",".join(_WAITS), "-o", trace] + command(argv)


def traced_environment():
    # LeakSanitizer's check at exit cannot run under a tracer.
    options = os.environ.get("ASAN_OPTIONS", "")
    return {"ASAN_OPTIONS": (options + ":" if options else "") + "detect_leaks=0"}


def waits_after_input(trace):
    """The waits of a traced run that came after its last read of its
    standard input."""
    with open(trace) as f:
        calls = [line.split(None, 1)[1] for line in f if " " in line]
    reads = [i for i, call in enumerate(calls) if call.startswith("read(0,")]
    if not reads:
        raise AssertionError("the run never read its standard input")
    return [call for call in calls[reads[-1] + 1:] if call.split("(", 1)[0] in _WAITS]


# ==== The terminal ====

class Pane:
    def __init__(self, argv, width=80, height=25, env=None, stdin=None, background=False, wine_console=None):
        """`background`: the shell starts the program as a background job
        (`PROGRAM &`) and waits for `bg()`, `resume()` or `kill_stopped()`,
        as a user at the shell would type them.  `wine_console`: in a wine
        suite, the program reads its keys from wine's console on this
        terminal (by default, unless `stdin` is given): every key then waits
        until that console has the terminal."""
        if wine_console is None:
            wine_console = bool(WINE_PREFIX) and stdin is None
        self._awaiting_wine_console = wine_console
        self.width, self.height = width, height
        self.dir = scratch_folder()
        self.socket = "e2e-%d-%d" % (os.getpid(), time.monotonic_ns())
        try:
            self._start(argv, env, stdin, background)
        except BaseException:
            self.close()
            raise

    def _start(self, argv, env, stdin, background):
        with open(os.path.join(self.dir, "tmux.conf"), "w") as f:
            f.write(CONFIG)
        self.files = {k: os.path.join(self.dir, k) for k in
                      ("before", "after", "status", "stopped", "go", "done", "refused", "killed", "notices")}
        os.mkfifo(self.files["go"])
        self._commands = 0
        program = " ".join(shlex.quote(a) for a in command(argv))
        if stdin is not None:
            program = "%s < %s" % (program, shlex.quote(stdin))
        # bash with job control, as an interactive shell runs a program: the
        # program gets a process group of its own, so that a stop (SIGTSTP)
        # really stops it; while it is stopped or in the background the shell
        # waits for a command (`resume()`, `bg()`, `kill_stopped()`,
        # `show_all_written()`).  The waiting is a function that calls
        # itself, not a loop: bash leaves a loop whose foreground job stops.
        #
        # The commands come on a FIFO that the shell holds open for reading
        # and writing from its start to its end, so that it never reads an
        # end of file: each command is one line, "WORD NUMBER", written whole,
        # and reaches the shell exactly once.  The shell writes the number to
        # {done} when it has done the command (for fg, as it hands the
        # terminal over); a word it does not know it writes to {refused}.
        # Before it tells of a command done, and at the end of the run, it
        # sets the pane's title to the number: once tmux shows that title,
        # it has shown everything written to the terminal before it.
        start = "{program} 2>&9 9>&- 8>&- & s=148" if background else "{program} 2>&9 9>&- 8>&-; s=$?"
        script = ("set -m; ulimit -c 0; exec 8<> {go}; stty -g > {before}; exec 9>&2 2> {notices}; "
                  "shown() {{ printf '\\033]2;%s\\007' \"$1\"; }}; "
                  "did() {{ shown \"$1\"; echo \"$1\" > {done}.tmp; mv {done}.tmp {done}; }}; "
                  "job() {{ : > {stopped}; read -r how n <&8; "
                  "case $how in "
                  "kill) rm {stopped}; pid=$(jobs -p %1); kill %1 2> /dev/null; "
                  # the job is gone once its process is: bash may have reaped it already
                  "while kill -0 $pid 2> /dev/null; do sleep 0.05; done; : > {killed}; s=0; did $n;; "
                  "bg) rm {stopped}; bg %1 > /dev/null; did $n;; "
                  "fg) rm {stopped}; did $n; fg > /dev/null; s=$?;; "
                  "show) did $n;; "
                  "*) echo \"$how $n\" > {refused}; exec sleep 3600;; esac; stopped_job; }}; "
                  # 128 + SIGSTOP, SIGTSTP, SIGTTIN or SIGTTOU: the job stopped
                  "stopped_job() {{ case $s in 147|148|149|150) job;; esac; }}; " + start + "; stopped_job; "
                  "echo $s > {status}.tmp; stty -g > {after}; shown exited; mv {status}.tmp {status}; "
                  "exec sleep 3600").format(program=program, **{k: shlex.quote(v) for k, v in self.files.items()})
        environment = dict(PROGRAM_ENVIRONMENT, **_wine_environment())
        environment.update(env or {})
        args = ["new-session", "-d", "-x", str(self.width), "-y", str(self.height)]
        for k, v in environment.items():
            args += ["-e", "%s=%s" % (k, v)]
        # Interactive, as a user's shell: its jobs start with the stop
        # signals at their defaults (those of a script's job control ignore
        # SIGTTIN and SIGTTOU).
        self.tmux(*args, "bash", "--norc", "--noprofile", "-i", "-c", script)
        self.wait_for(lambda: os.path.exists(self.files["before"]), "the shell to start")
        if is_windows_program(argv):
            self.wait_for(lambda: any(self.capture()), "the first frame", timeout=30)

    def tmux(self, *args, check=True):
        env = dict(os.environ, TMUX_TMPDIR=self.dir)
        env.pop("TMUX", None)
        result = subprocess.run(["tmux", "-L", self.socket, "-f", os.path.join(self.dir, "tmux.conf")] +
                                list(args), env=env, capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args), result.stderr))
        return result.stdout

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        """Ends the tmux server, and with it the program, and removes the folder."""
        try:
            self.tmux("kill-server", check=False)
        finally:
            shutil.rmtree(self.dir, ignore_errors=True)

    # Typing
    def _send(self, *args):
        if self._awaiting_wine_console:
            self.wait_for(lambda: not self._terminal_echoes(), "wine's console to take the terminal", timeout=30)
            self._awaiting_wine_console = False  # the console keeps the terminal to its end
        self.tmux(*args)

    def type(self, text):
        self._send("send-keys", "-l", "--", text)

    def paste(self, text):
        """Pastes `text` (UTF-8) as tmux pastes its buffers: as fast as the
        program reads, whatever its size."""
        path = os.path.join(self.dir, "paste")
        with open(path, "w") as f:
            f.write(text)
        self.tmux("load-buffer", "-b", "paste", path)
        self._send("paste-buffer", "-d", "-r", "-b", "paste")

    def keys(self, *names):
        self._send("send-keys", *names)

    def hex(self, *bytes_):
        self._send("send-keys", "-H", *bytes_)

    def wait_stopped(self):
        """Waits until the program has stopped and the shell holds the terminal."""
        self.wait_for(lambda: os.path.exists(self.files["stopped"]), "the program to stop")

    def resume(self):
        """Lets the shell bring the stopped program back with `fg`; returns
        once the shell hands it the terminal."""
        self._command("fg")

    def kill_stopped(self):
        """Lets the shell end the stopped program with `kill %1`, as a user
        would; returns once the program is gone."""
        self._command("kill")

    def bg(self):
        """Lets the shell continue the stopped program in the background with
        `bg`; returns once the shell has continued it."""
        self._command("bg")

    def show_all_written(self):
        """While the shell holds the terminal: returns once the pane shows
        everything written to the terminal so far."""
        n = self._command("show")
        self.wait_for(lambda: self.flag("pane_title") == str(n), "the terminal to show what was written")

    def _command(self, word):
        """Gives the shell one command and waits until it has done it."""
        self._commands += 1
        n = self._commands
        # The shell holds the FIFO open from its start: were it gone, the
        # open would fail at once rather than wait.
        fd = os.open(self.files["go"], os.O_WRONLY | os.O_NONBLOCK)
        try:
            os.write(fd, ("%s %d\n" % (word, n)).encode())
        finally:
            os.close(fd)
        self.wait_for(lambda: self._done() == n, "the shell to do %r" % word)
        return n

    def _done(self):
        try:
            with open(self.files["done"]) as f:
                return int(f.read())
        except FileNotFoundError:
            return 0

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
            if os.path.exists(self.files["refused"]):
                with open(self.files["refused"]) as f:
                    raise AssertionError("the shell refused the command %r" % f.read().strip())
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

    def wait_exit(self, timeout=5.0):
        """The program's exit status, once the shell around it has recorded it."""
        self.wait_for(lambda: os.path.exists(self.files["status"]), "the program to exit", timeout)
        # The shell set the title before it wrote the status: with it shown,
        # so is everything the program wrote.
        self.wait_for(lambda: self.flag("pane_title") == "exited", "the terminal to show the whole run")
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

    def _terminal_echoes(self):
        fd = os.open(self.flag("pane_tty"), os.O_RDWR | os.O_NOCTTY)
        try:
            return bool(termios.tcgetattr(fd)[3] & (termios.ECHO | termios.ICANON))
        finally:
            os.close(fd)


def program_pid(pane):
    """The program's pid: the child of the shell that runs it."""
    def child():
        out = subprocess.run(["pgrep", "-P", str(pane.pid())], capture_output=True, text=True).stdout.split()
        return [int(p) for p in out if int(p) > 0]
    pane.wait_for(lambda: child(), "the program to start")
    return child()[0]


def process_state(pid):
    """R, S, T (stopped), Z, ... as /proc gives it (ps where there is no
    /proc); None once it is gone."""
    if not LINUX:
        state = subprocess.run(["ps", "-o", "stat=", "-p", str(pid)], capture_output=True, text=True).stdout.strip()
        return state[:1] or None
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return None


class TerminalTestCase(unittest.TestCase):
    """Checks shared by the end-to-end tests."""

    def assert_terminal_restored(self, pane):
        self.assertEqual(pane.stty_after, pane.stty_before, "terminal modes after the run")
        self.assertEqual(pane.flag("cursor_flag"), "1", "cursor visible")
        self.assertEqual(pane.flag("wrap_flag"), "1", "autowrap on")
        self.assertEqual(pane.flag("alternate_on"), "0", "no alternate screen")
