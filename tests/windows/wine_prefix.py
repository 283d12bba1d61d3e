"""A wine prefix of a test suite's own, for running the Windows programs.

Each suite names its prefix (a folder under the build folder) in
WINEPREFIX.  `start` makes it on first use (a copy of the one prefix made
for all, beside it) and starts its wineserver;
`stop` ends that and every Windows process in the prefix, and
`stop_when_gone` makes sure that happens once the calling process has
gone, however it went: at its normal end, on a signal, and after a
SIGKILL (what ctest sends on a timeout), through a watcher outside the
process tree.
"""

import contextlib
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
    prefix first if it is new (the build's first: a few seconds), then the
    process that holds its desktop, which starts the services every program
    there uses: no standard stream of theirs is the caller's, so that no
    caller's pipe is held open by them."""
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    with _locked(prefix):
        if not _made(prefix):
            shared = os.path.join(os.path.dirname(prefix), SHARED)
            with _locked(shared):
                if not _made(shared):
                    make(shared)
            clone(shared, prefix)
        # The server first: the one a first wine program starts would stop a
        # few seconds after it, and another cannot start while it runs.
        subprocess.run([wineserver(), "-p"], env=environment(prefix), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180, check=True)
        _hold_desktop(prefix)


# A prefix takes 700 MB, nearly all of it wine's libraries and programs
# copied into drive_c; one for each suite filled the disk of a busy machine
# (wineboot -i then fails with status 53: kernel32.dll not written).  So
# the suites' prefixes are made once, as this one beside them, and each
# suite's is a copy whose libraries and programs are hard links to its.
SHARED = "made-once"
# What wine installs and only reads after: shared.  Everything else (the
# registry, which the server rewrites, the files the programs write) is
# each prefix's own.
_SHARED_FILES = (".dll", ".exe", ".drv", ".ocx", ".cpl", ".acm", ".tlb", ".nls", ".sys")


@contextlib.contextmanager
def _locked(prefix):
    with open(prefix + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def _made(prefix):
    return os.path.exists(os.path.join(prefix, "system.reg"))


def clone(made, prefix):
    """Makes `prefix` a copy of the prefix `made`, whose server has gone:
    its libraries and programs hard links, the rest copied.  The copy is
    built beside the prefix and renamed to it whole."""
    building = prefix + ".new"
    shutil.rmtree(building, ignore_errors=True)
    shutil.rmtree(prefix, ignore_errors=True)

    def copy(source, target):
        inside = os.path.relpath(source, made)
        if inside.startswith("drive_c" + os.sep) and source.lower().endswith(_SHARED_FILES):
            os.link(source, target)
        else:
            shutil.copy2(source, target)

    # Not the name of the made prefix's server: each prefix has its own.
    shutil.copytree(made, building, symlinks=True, copy_function=copy,
                    ignore=lambda folder, names: ["wineserver"] if folder == made else [])
    os.rename(building, prefix)


def make(prefix):
    """Makes a new prefix, and waits until every process of its making has
    ended and its server has gone: wineboot returns while the desktop and
    the services it started still run, and they end a few seconds later.
    A suite so starts from a prefix at rest, as one left from an earlier
    run."""
    os.makedirs(prefix, exist_ok=True)
    # Wine's own errors kept, for a making that fails.
    log = prefix + ".made.log"
    with open(log, "wb") as out:
        made = subprocess.run(["wineboot", "-i"], env=dict(environment(prefix), WINEDEBUG="err+all,fixme-all"),
                              stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, timeout=180)
    if made.returncode != 0:
        with open(log, errors="replace") as f:
            raise RuntimeError("wineboot -i ended with status %d in %s:\n%s" % (made.returncode, prefix, f.read()[-4000:]))
    subprocess.run([wineserver(), "-w"], env=environment(prefix), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180, check=True)


# The process that holds each started prefix's desktop, by prefix.
_holders = {}


def _hold_desktop(prefix):
    """Starts a Windows process that waits, doing nothing, until `stop` or
    until this process has gone (its input, a pipe from here, ends), and
    returns once it runs.  Without it the desktop (explorer.exe /desktop)
    closes about a second after each program and is started again by the
    next: a program that comes while the old one is closing gets its first
    key only after wine's 10 s wait for a desktop.  With it, every program
    of the suite meets the same desktop, and the prefix's services are up
    before the first."""
    log = prefix + ".desktop.log"
    with open(log, "wb") as errors:
        holder = subprocess.Popen(["wine", "cmd", "/c", "echo up&pause>nul"],
                                  env=dict(environment(prefix), WINEDEBUG="err+all,fixme-all"),
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors)
    up = holder.stdout.readline()
    holder.stdout.close()
    if not up.startswith(b"up"):
        holder.kill()
        holder.wait()
        with open(log, errors="replace") as f:
            raise RuntimeError("wine cmd did not start in %s (%r):\n%s" % (prefix, up, f.read()[-4000:]))
    _holders[prefix] = holder


def stop(prefix):
    """Ends the prefix's wineserver and every process in it, and waits until
    the server has gone (it writes the prefix's registry as it goes)."""
    for how in ("-k", "-w"):
        subprocess.run([wineserver(), how], env=environment(prefix), stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    holder = _holders.pop(prefix, None)
    if holder:
        holder.stdin.close()
        holder.wait(timeout=30)


def stop_when_gone(prefix):
    """Stops the prefix's wineserver once this process has gone, however it
    went; returns the descriptor to hold for as long as this process lives."""
    return run_when_gone(lambda: stop(prefix))
