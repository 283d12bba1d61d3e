"""A wine prefix of a test suite's own, for running the Windows programs.

Each suite names its prefix (a folder under the build folder) in
WINEPREFIX.  `start` makes it on first use and starts its wineserver;
`stop` ends that and every Windows process in the prefix, and
`stop_when_gone` makes sure that happens once the calling process has
gone, however it went: at its normal end, on a signal, and after a
SIGKILL (what ctest sends on a timeout), through a watcher outside the
process tree.
"""

import fcntl
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from when_gone import run_when_gone  # noqa: E402

# No prompts to install Mono or Gecko into a fresh prefix, and no debug
# output of wine's own on the programs' standard error.
QUIET = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}


def environment(prefix):
    return dict(os.environ, WINEPREFIX=prefix, **QUIET)


def wineserver():
    found = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
    return found


def start(prefix):
    """Starts the prefix's wineserver, to stay until `stop`, making the
    prefix first if it is new (a few seconds), then the services that every
    program there uses: their standard streams lead nowhere, so that no
    caller's pipe is held open by them."""
    os.makedirs(prefix, exist_ok=True)
    quiet = dict(env=environment(prefix), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL, timeout=180, check=True)
    with open(prefix + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not os.path.exists(os.path.join(prefix, "system.reg")):
            make(prefix, quiet)
        # The server first: the one a first wine program starts would stop a
        # few seconds after it, and another cannot start while it runs.
        subprocess.run([wineserver(), "-p"], **quiet)
        subprocess.run(["wine", "cmd", "/c", "exit"], **quiet)


def make(prefix, quiet):
    """Makes a new prefix, and waits until every process of its making has
    ended and its server has gone.  wineboot returns while the desktop and
    the services it started are still settling; a console program started
    then, under the same server, gets its first key only once wine has
    given up waiting for the desktop (up to 10 s later).  A prefix so made
    starts as one left from an earlier run does."""
    subprocess.run(["wineboot", "-i"], **quiet)
    subprocess.run([wineserver(), "-w"], **quiet)


def stop(prefix):
    """Ends the prefix's wineserver and every process in it."""
    subprocess.run([wineserver(), "-k"], env=environment(prefix), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)


def stop_when_gone(prefix):
    """Stops the prefix's wineserver once this process has gone, however it
    went; returns the descriptor to hold for as long as this process lives."""
    return run_when_gone(lambda: stop(prefix))
