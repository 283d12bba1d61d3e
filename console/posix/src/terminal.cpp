#include "console/posix/terminal.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "console/input_drain.hpp"
#include "console/posix/readiness.hpp"
#include "console/posix/system_calls.hpp"

namespace console::posix {

void write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = system_calls.write(fd, bytes, size);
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

std::optional<Key> FdKeySource::before_wait() {
  if (!state_) return std::nullopt;
  // Read first: a job stopped here from the background comes back with
  // a redraw to do.
  if (terminal_ && !state_->acquire_terminal()) throw IoError{"read error", EIO};
  if (state_->consume_redraw_request()) return Key::of(Key::Type::Redraw);
  return std::nullopt;
}

KeyLoop::Waited FdKeySource::wait_input(int timeout_ms) {
  if (!state_) return wait_readable(fd_, -1, timeout_ms);
  const Waited waited = wait_readable(fd_, state_->wakeup_fd(), timeout_ms);
  // The wake-ups are taken after the wait; the redraw they ask for is
  // seen by the next before_wait().
  if (waited == Waited::Woken) state_->consume_wakeups();
  return waited;
}

// Reads what is there once and decodes it.
KeyLoop::Read FdKeySource::read_input() {
  if (state_ && terminal_ && !state_->acquire_terminal()) return Read::None;  // next_key reports it
  if (wait_readable(fd_, -1, 0) != Waited::Input) return Read::None;
  char buffer[4096];
  const ssize_t n = system_calls.read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed(mark_.after_mark({buffer, static_cast<std::size_t>(n)}));
    return Read::Some;
  }
  if (n == 0) {  // end of file
    decoder_.feed(mark_.held());
    return Read::Ended;
  }
  // A signal, or a descriptor made non-blocking by another: the wait that
  // follows sees the wake-up, or the bytes.
  if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
    throw IoError{"read error", errno};  // a terminal that hung up gives EIO
  return Read::None;
}

// Refused, the terminal hung up: then nothing it holds can reach the shell.
void TerminalInput::flush() { system_calls.tcflush(fd_, TCIFLUSH); }

DrainedInput::Arrival TerminalInput::input_within(std::chrono::milliseconds time) {
#ifdef __linux__
  pollfd p{fd_, POLLIN, 0};
  const int ready = system_calls.poll(&p, 1, static_cast<int>(time.count()));
  if (ready < 0) return errno == EINTR ? Arrival::Interrupted : Arrival::None;
  // Not when hung up: a pseudo-terminal whose far end closed reports
  // POLLIN with its POLLHUP, and has nothing more to drop.
  const bool input = ready > 0 && (p.revents & POLLIN) && !(p.revents & (POLLHUP | POLLERR | POLLNVAL));
  return input ? Arrival::Input : Arrival::None;
#else
  // Elsewhere select(): macOS polls no terminal.  A terminal that hung
  // up reads as ready there, and the drain runs to its bound.
  switch (wait_readable(fd_, -1, static_cast<int>(time.count()))) {
    case KeyLoop::Waited::Input:
      return Arrival::Input;
    case KeyLoop::Waited::TimedOut:
      return Arrival::None;
    case KeyLoop::Waited::Woken:
      return Arrival::Interrupted;
  }
  return Arrival::None;
#endif
}

// The rest of a paste may still be on its way when the run ends.
void FdKeySource::drop_input() {
  if (!terminal_ || (state_ && !state_->acquire_terminal())) return;
  TerminalInput input(fd_);
  drain_until_quiet(input);
}

// ==== Output ====

void FdSink::write(std::string_view bytes) { write_all(fd_, bytes.data(), bytes.size()); }

void FdTerminal::write(std::string_view bytes) {
  if (state_ && !state_->acquire_terminal()) throw IoError{"write error", EIO};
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
