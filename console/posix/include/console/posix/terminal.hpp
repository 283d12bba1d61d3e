// The POSIX back ends on file descriptors: a real terminal, a byte stream
// of keys, and a plain output for the text dump.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/byte_order_mark.hpp"
#include "console/byte_sink.hpp"
#include "console/console.hpp"
#include "console/input_drain.hpp"
#include "console/io_error.hpp"
#include "console/key_loop.hpp"
#include "console/keys.hpp"
#include "console/posix/readiness.hpp"
#include "console/posix/terminal_state.hpp"
#include "console/terminal_display.hpp"
#include "console/text_dump.hpp"

namespace console::posix {

// Keys read from a file descriptor: a terminal in raw mode or a byte stream
// (a file or a pipe, whose reads go through the byte order mark's rule).
// With a terminal state, a resize or a resume ends the wait as a Redraw.
class FdKeySource : public KeyLoop {
 public:
  FdKeySource(int fd, KeyDecoder decoder, bool terminal, TerminalState* state = nullptr)
      : KeyLoop(terminal ? Timing::Keyboard : Timing::BytesOnly),
        fd_(fd),
        terminal_(terminal),
        state_(state),
        mark_(!terminal && decoder.utf8()),
        decoder_(std::move(decoder)) {}

 private:
  KeyParser& parser() override { return decoder_; }
  Read read_input() override;
  Waited wait_input(int timeout_ms) override;
  std::optional<Key> before_wait() override;
  void drop_input() override;

  int fd_;
  bool terminal_;
  TerminalState* state_;
  ByteOrderMark mark_;
  KeyDecoder decoder_;
};

// A terminal's input queue, for the drain at the end of a run.
class TerminalInput : public DrainedInput {
 public:
  explicit TerminalInput(int fd) : fd_(fd) {}
  void flush() override;
  Arrival input_within(std::chrono::milliseconds time) override;

 private:
  int fd_;
};

// Bytes written to a file descriptor: a file, a pipe, a terminal.
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override;

 private:
  int fd_;
};

// A terminal on a file descriptor, for the terminal display: its size from
// the kernel, and the terminal state's restore sequence kept up to date,
// when it is given one.
class FdTerminal : public TerminalOutput {
 public:
  explicit FdTerminal(int fd, TerminalState* state = nullptr) : fd_(fd), state_(state) {}
  void write(std::string_view bytes) override;
  TerminalSize size() const override;
  void keep_restore_sequence(std::string_view bytes) override;

 private:
  int fd_;
  TerminalState* state_;
};

// Writes all of `bytes`, retrying short writes; throws IoError when the
// descriptor fails.
void write_all(int fd, const char* bytes, std::size_t size);

}  // namespace console::posix
