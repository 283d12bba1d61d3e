#include "console/terminal.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace console {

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
    if (state_ && state_->take_redraw_request()) return Key::of(Key::Type::Redraw);
    if (ended_) return Key::of(Key::Type::EndOfStream);
    const int timeout = decoder_.timeout_ms();
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, timeout);
    if (ready < 0 && errno == EINTR) return Key::of(Key::Type::Wakeup);
    if (ready < 0) throw IoError{"read error", errno};
    if (ready == 0) {
      decoder_.elapse(timeout);
      continue;
    }
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      decoder_.feed({buffer, static_cast<std::size_t>(n)});
    } else if (n == 0) {
      ended_ = true;  // end of file
      decoder_.end_of_input();
    } else if (errno == EINTR) {
      return Key::of(Key::Type::Wakeup);
    } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
      throw IoError{"read error", errno};  // a terminal that hung up gives EIO
    }
  }
}

void FdKeySource::discard_pending() {
  decoder_.discard();
  if (terminal_) tcflush(fd_, TCIFLUSH);
}

// ==== The terminal display ====

TerminalDisplay::TerminalDisplay(int fd, Encoding encoding, TerminalState* state)
    : fd_(fd), state_(state), renderer_(std::move(encoding)) {
  renderer_.redraw_all(query_size());
  if (state_) state_->set_restore_sequence(renderer_.restore_sequence());
}

TerminalSize TerminalDisplay::query_size() const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) return {ws.ws_row, ws.ws_col};
  return {kRows, kColumns};
}

void TerminalDisplay::redraw_all() { renderer_.redraw_all(query_size()); }

void TerminalDisplay::present(const Screen& screen) {
  send(renderer_.frame(screen));
  if (state_) state_->set_restore_sequence(renderer_.restore_sequence());
}

void TerminalDisplay::finish(const Screen& screen) {
  present(screen);
  send(renderer_.restore_sequence());
  if (state_) state_->set_restore_sequence({});  // nothing more to put back
}

void TerminalDisplay::send(const std::string& bytes) {
  if (bytes.empty()) return;
  write_all(fd_, bytes.data(), bytes.size());
  bytes_sent_ += bytes.size();
}

// ==== The text dump ====

void TextDumpDisplay::dump(const Screen& screen) {
  last_ = screen_text(screen);
  const std::string page = last_ + "\n\f\n";
  write_all(fd_, page.data(), page.size());
}

void TextDumpDisplay::finish(const Screen& screen) {
  if (screen_text(screen) != last_) dump(screen);  // last_ is empty before the first dump
}

// ==== Both ====

void BothDisplays::present(const Screen& screen) {
  first_.present(screen);
  second_.present(screen);
}
void BothDisplays::redraw_all() {
  first_.redraw_all();
  second_.redraw_all();
}
void BothDisplays::key_wait(const Screen& screen) {
  first_.key_wait(screen);
  second_.key_wait(screen);
}
void BothDisplays::finish(const Screen& screen) {
  first_.finish(screen);
  second_.finish(screen);
}

}  // namespace console
