#include "console/posix/terminal.hpp"

#include <poll.h>
#include <sys/select.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "console/input_drain.hpp"

namespace console::posix {

namespace {

// Waits up to a second for `fd`, which refused output for now, to take
// more.  select() off Linux: macOS polls no terminal (it reports POLLNVAL
// at once, and the write would spin).
void wait_writable(int fd) {
#ifdef __linux__
  pollfd p{fd, POLLOUT, 0};
  poll(&p, 1, 1000);
#else
  if (fd >= FD_SETSIZE) {  // past what select() can watch: a short pause
    usleep(10000);
    return;
  }
  fd_set writable;
  FD_ZERO(&writable);
  FD_SET(fd, &writable);
  timeval limit{1, 0};
  select(fd + 1, nullptr, &writable, nullptr, &limit);
#endif
}

}  // namespace

void write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_writable(fd);
    } else {
      throw IoError{"write error", n < 0 ? errno : EIO};
    }
  }
}

// ==== Keys from a file descriptor ====

KeyLoop::Waited wait_readable(int fd, int wakeup_fd, int timeout_ms) {
  // select() cannot watch a descriptor past FD_SETSIZE.
  if (fd >= FD_SETSIZE || wakeup_fd >= FD_SETSIZE) throw IoError{"read error", EBADF};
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

std::optional<Key> FdKeySource::before_wait(bool ended) {
  if (!state_) return std::nullopt;
  // Taken first: a job stopped here from the background comes back with
  // a redraw to do.
  if (terminal_ && !ended && !state_->take_terminal()) throw IoError{"read error", EIO};
  if (state_->take_redraw_request()) return Key::of(Key::Type::Redraw);
  return std::nullopt;
}

KeyLoop::Waited FdKeySource::wait_input(int timeout_ms) {
  if (!state_) return wait_readable(fd_, -1, timeout_ms);
  const Waited waited = wait_readable(fd_, state_->wakeup_fd(), timeout_ms);
  // The wake-ups are taken after the wait; the redraw they ask for is
  // seen by the next before_wait().
  if (waited == Waited::Woken) state_->take_wakeups();
  return waited;
}

// Reads what is there once and decodes it.
KeyLoop::Taken FdKeySource::take_input() {
  if (state_ && terminal_ && !state_->take_terminal()) return Taken::None;  // next_key reports it
  if (wait_readable(fd_, -1, 0) != Waited::Input) return Taken::None;
  char buffer[4096];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed({buffer, static_cast<std::size_t>(n)});
    return Taken::Some;
  }
  if (n == 0) return Taken::Ended;  // end of file
  if (errno == EINTR) return Taken::Interrupted;
  if (errno != EAGAIN && errno != EWOULDBLOCK) throw IoError{"read error", errno};  // a terminal that hung up gives EIO
  return Taken::None;
}

namespace {

// The terminal's input queue, for the drain at the end of a run.
class TerminalInput : public DrainedInput {
 public:
  explicit TerminalInput(int fd) : fd_(fd) {}
  void flush() override { tcflush(fd_, TCIFLUSH); }
  bool input_within(std::chrono::milliseconds time) override {
#ifdef __linux__
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(time.count()));
    if (ready < 0) return errno == EINTR;  // a signal: the drain goes on
    // Not when hung up: a pseudo-terminal whose far end closed reports
    // POLLIN with its POLLHUP, and has nothing more to drop.
    return ready > 0 && (p.revents & POLLIN) && !(p.revents & (POLLHUP | POLLERR | POLLNVAL));
#else
    // Elsewhere select(): macOS polls no terminal.  A terminal that hung
    // up reads as ready there, and the drain runs to its bound.
    return wait_readable(fd_, -1, static_cast<int>(time.count())) != KeyLoop::Waited::TimedOut;
#endif
  }

 private:
  int fd_;
};

}  // namespace

// The rest of a paste may still be on its way when the run ends.
void FdKeySource::drop_input() {
  if (!terminal_ || (state_ && !state_->take_terminal())) return;
  TerminalInput input(fd_);
  drain_until_quiet(input);
}

// ==== Output ====

void FdSink::write(std::string_view bytes) { write_all(fd_, bytes.data(), bytes.size()); }

void FdTerminal::write(std::string_view bytes) {
  if (state_ && !state_->take_terminal()) throw IoError{"write error", EIO};
  write_all(fd_, bytes.data(), bytes.size());
}

TerminalSize FdTerminal::size() const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) return {ws.ws_row, ws.ws_col};
  return {kRows, kColumns};
}

void FdTerminal::keep_restore_sequence(std::string_view bytes) {
  if (state_) state_->set_restore_sequence(bytes);
}

}  // namespace console::posix
