// Waiting for a descriptor to be ready.  poll() on Linux, where it watches
// any descriptor and any number of them; select() elsewhere, because macOS
// polls no terminal (it reports POLLNVAL for one at once).  select()
// watches no descriptor at FD_SETSIZE or past it.
#pragma once

#include "console/key_loop.hpp"

namespace console::posix {

// Waits until `fd` is readable, `wakeup_fd` (if not -1) is, or a signal
// comes, at most `timeout_ms` (-1: no limit): Woken for the wake-up or the
// signal.  Nothing is read.
KeyLoop::Waited wait_readable(int fd, int wakeup_fd, int timeout_ms);

// Whether wait_readable() can watch `fd`.
bool watchable(int fd);

// Waits up to a second for `fd`, which refused output for now, to take more.
void wait_writable(int fd);

// The two ways of wait_readable(), each built everywhere so that both are
// tested on Linux.  select_readable() refuses a descriptor it cannot watch
// (an IoError, EBADF).
KeyLoop::Waited poll_readable(int fd, int wakeup_fd, int timeout_ms);
KeyLoop::Waited select_readable(int fd, int wakeup_fd, int timeout_ms);

}  // namespace console::posix
