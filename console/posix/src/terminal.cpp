#include "console/posix/terminal.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "console/input_drain.hpp"

namespace console::posix {

void write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 1000);
    } else {
      throw IoError{"write error", n < 0 ? errno : EIO};
    }
  }
}

// ==== Keys from a file descriptor ====

Key FdKeySource::next_key() {
  for (;;) {
    if (auto key = decoder_.next()) return *key;
    // Taken first: a job stopped here from the background comes back with
    // a redraw to do.
    if (state_ && terminal_ && !ended_ && !state_->take_terminal()) throw IoError{"read error", EIO};
    if (state_ && state_->take_redraw_request()) return Key::of(Key::Type::Redraw);
    if (ended_) return Key::of(Key::Type::StreamEnded);
    const int timeout = decoder_.timeout_ms();
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, timeout);
    if (ready < 0 && errno == EINTR) return Key::of(Key::Type::Wakeup);
    if (ready < 0) throw IoError{"read error", errno};
    if (ready == 0) {
      decoder_.elapse(timeout);
      continue;
    }
    if (!read_some()) return Key::of(Key::Type::Wakeup);
  }
}

bool FdKeySource::read_some() {
  char buffer[4096];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed({buffer, static_cast<std::size_t>(n)});
  } else if (n == 0) {
    ended_ = true;  // end of file
    decoder_.end_of_input();
  } else if (errno == EINTR) {
    return false;
  } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
    throw IoError{"read error", errno};  // a terminal that hung up gives EIO
  }
  return true;
}

bool FdKeySource::key_ready() {
  if (decoder_.has_key() || ended_) return true;
  if (state_ && terminal_ && !state_->take_terminal()) return false;  // next_key reports it
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, 0) != 1) return false;
  return read_some() && (decoder_.has_key() || ended_);
}

namespace {

// The terminal's input queue, for the drain at the end of a run.
class TerminalInput : public DrainedInput {
 public:
  explicit TerminalInput(int fd) : fd_(fd) {}
  void flush() override { tcflush(fd_, TCIFLUSH); }
  bool input_within(std::chrono::milliseconds time) override {
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(time.count()));
    if (ready < 0) return errno == EINTR;  // a signal: the drain goes on
    // Not when hung up: a pseudo-terminal whose far end closed reports
    // POLLIN with its POLLHUP, and has nothing more to drop.
    return ready > 0 && (p.revents & POLLIN) && !(p.revents & (POLLHUP | POLLERR | POLLNVAL));
  }

 private:
  int fd_;
};

}  // namespace

// The rest of a paste may still be on its way when the run ends.
void FdKeySource::discard_pending() {
  decoder_.discard();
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
