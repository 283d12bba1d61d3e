#include "console/posix/readiness.hpp"

#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "console/io_error.hpp"
#include "console/posix/system_calls.hpp"

namespace console::posix {
namespace {

#ifdef __linux__
constexpr bool kPollsTerminals = true;
#else
constexpr bool kPollsTerminals = false;
#endif

bool selectable(int fd) { return fd < FD_SETSIZE; }

}  // namespace

KeyLoop::Waited wait_readable(int fd, int wakeup_fd, int timeout_ms) {
  return kPollsTerminals ? poll_readable(fd, wakeup_fd, timeout_ms) : select_readable(fd, wakeup_fd, timeout_ms);
}

bool watchable(int fd) { return kPollsTerminals || selectable(fd); }

KeyLoop::Waited poll_readable(int fd, int wakeup_fd, int timeout_ms) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wakeup_fd, POLLIN, 0}};  // poll() passes over a -1
  const int ready = system_calls.poll(fds, 2, timeout_ms);
  if (ready < 0 && errno == EINTR) return KeyLoop::Waited::Woken;
  if (ready < 0) throw IoError{"read error", errno};
  if (ready == 0) return KeyLoop::Waited::TimedOut;
  if (fds[1].revents != 0) return KeyLoop::Waited::Woken;
  return KeyLoop::Waited::Input;  // readable, at its end or failed: the read tells which
}

KeyLoop::Waited select_readable(int fd, int wakeup_fd, int timeout_ms) {
  if (!selectable(fd) || !selectable(wakeup_fd)) throw IoError{"read error", EBADF};
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(fd, &readable);
  if (wakeup_fd >= 0) FD_SET(wakeup_fd, &readable);
  timeval limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
  const int ready = select(std::max(fd, wakeup_fd) + 1, &readable, nullptr, nullptr, timeout_ms < 0 ? nullptr : &limit);
  if (ready < 0 && errno == EINTR) return KeyLoop::Waited::Woken;
  if (ready < 0) throw IoError{"read error", errno};
  if (ready == 0) return KeyLoop::Waited::TimedOut;
  if (wakeup_fd >= 0 && FD_ISSET(wakeup_fd, &readable)) return KeyLoop::Waited::Woken;
  return KeyLoop::Waited::Input;
}

void wait_writable(int fd) {
  if (kPollsTerminals) {
    pollfd p{fd, POLLOUT, 0};
    system_calls.poll(&p, 1, 1000);  // its result is the next write's to find out
    return;
  }
  if (!selectable(fd)) {  // past what select() can watch: a short pause
    usleep(10000);
    return;
  }
  fd_set writable;
  FD_ZERO(&writable);
  FD_SET(fd, &writable);
  timeval limit{1, 0};
  select(fd + 1, nullptr, &writable, nullptr, &limit);  // as above
}

}  // namespace console::posix
