#include "console/posix/self_pipe.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "console/posix/readiness.hpp"

namespace console::posix {

// A read end that the wait for keys cannot watch (select() past
// FD_SETSIZE) is no use: then there is none, and a signal still ends the
// wait it comes in.
SelfPipe::SelfPipe() {
  if (pipe(fds_) != 0) return;  // fds_ as they were: -1
  if (!watchable(fds_[0])) {
    ::close(fds_[0]);
    ::close(fds_[1]);
    fds_[0] = fds_[1] = -1;
    return;
  }
  for (const int fd : fds_) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
}

// Without a pipe, each call on -1 fails and does nothing.
SelfPipe::~SelfPipe() {
  for (const int fd : fds_) ::close(fd);
}

void SelfPipe::wake() const {
  const char byte = 0;
  const ssize_t ignored = ::write(fds_[1], &byte, 1);  // full: the wait is woken already
  (void)ignored;
}

void SelfPipe::drain() const {
  char bytes[64];
  while (::read(fds_[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace console::posix
