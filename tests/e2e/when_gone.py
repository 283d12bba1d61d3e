"""Clean-up that outlives the test process: `run_when_gone(action)` starts a
process outside this one's process tree that calls `action` once this
process has gone, however it went: at its normal end, on a signal, and
after a SIGKILL (what ctest sends on a timeout)."""

import os


def run_when_gone(action):
    """Starts the watcher; returns the descriptor that keeps it waiting,
    held open (and not inherited) for as long as this process lives."""
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid == 0:
        try:
            os.setsid()
            if os.fork() == 0:
                os.close(write_end)
                null = os.open(os.devnull, os.O_RDWR)
                for fd in (0, 1, 2):
                    os.dup2(null, fd)
                while os.read(read_end, 1):  # the end of file comes when the process is gone
                    pass
                action()
        finally:
            os._exit(0)
    os.close(read_end)
    os.waitpid(pid, 0)
    return write_end
