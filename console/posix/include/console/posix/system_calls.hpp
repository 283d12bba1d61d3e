// The system calls under the back end's reads, writes, waits and mode
// changes, in one table: the system's own, unless a test stands in for one
// to give what the system gives only in a race (a read cut short by a
// signal, a write refused for now).  Set before any signal handler that
// uses it is installed, and put back after; a handler only reads it.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>

namespace console::posix {

struct SystemCalls {
  ssize_t (*read)(int fd, void* buffer, std::size_t size);
  ssize_t (*write)(int fd, const void* bytes, std::size_t size);
  int (*poll)(pollfd* fds, nfds_t count, int timeout_ms);
  int (*tcflush)(int fd, int queue);
  int (*tcsetattr)(int fd, int when, const termios* modes);
};

extern SystemCalls system_calls;

}  // namespace console::posix
