// The back ends on file descriptors: a real terminal, a byte stream of
// keys, and a text dump of the screens for output that is no terminal.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.hpp"
#include "console/encoding.hpp"
#include "console/renderer.hpp"
#include "console/terminal_state.hpp"

namespace console {

// A read or write that failed: the run ends with a message and status 1.
struct IoError {
  const char* what;  // "read error" or "write error"
  int error;         // errno
};

// Keys read from a file descriptor: a terminal in raw mode or a byte stream.
// With a terminal state, a resize or a resume ends the wait as a Redraw.
class FdKeySource : public KeySource {
 public:
  FdKeySource(int fd, KeyDecoder decoder, bool terminal, TerminalState* state = nullptr)
      : fd_(fd), terminal_(terminal), state_(state), decoder_(std::move(decoder)) {}
  Key next_key() override;
  void discard_pending() override;

 private:
  int fd_;
  bool terminal_;
  TerminalState* state_;
  bool ended_ = false;
  KeyDecoder decoder_;
};

// Draws the screen model on a terminal through the renderer and keeps the
// terminal state's restore sequence up to date, when it is given one.
class TerminalDisplay : public Display {
 public:
  TerminalDisplay(int fd, Encoding encoding, TerminalState* state = nullptr);
  void present(const Screen& screen) override;
  void redraw_all() override;
  void finish(const Screen& screen) override;

  // Bytes sent so far, for measurements.
  std::uint64_t bytes_sent() const { return bytes_sent_; }

 private:
  TerminalSize query_size() const;
  void send(const std::string& bytes);

  int fd_;
  TerminalState* state_;
  Renderer renderer_;
  std::uint64_t bytes_sent_ = 0;
};

// For output that is no terminal: the screen as text at each wait for a
// key, and at the end unless it was just written.
class TextDumpDisplay : public Display {
 public:
  explicit TextDumpDisplay(int fd) : fd_(fd) {}
  void present(const Screen&) override {}
  void key_wait(const Screen& screen) override { dump(screen); }
  void finish(const Screen& screen) override;

 private:
  void dump(const Screen& screen);
  int fd_;
  std::string last_;
};

// Two displays fed the same calls: the screens on the user's terminal and
// their text dump into a file.
class BothDisplays : public Display {
 public:
  BothDisplays(Display& first, Display& second) : first_(first), second_(second) {}
  void present(const Screen& screen) override;
  void redraw_all() override;
  void key_wait(const Screen& screen) override;
  void finish(const Screen& screen) override;

 private:
  Display& first_;
  Display& second_;
};

// Writes all of `bytes`, retrying short writes; throws IoError when the
// descriptor fails.
void write_all(int fd, const char* bytes, std::size_t size);

}  // namespace console
