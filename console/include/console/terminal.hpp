// The back ends on the standard streams: a real terminal, a byte stream
// of keys, and a text dump of the screens for output that is no terminal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.hpp"

namespace console {

// How the terminal's characters are encoded: what to send for each code
// page 866 byte, and how to read the bytes typed.
struct Encoding {
  bool utf8 = true;
  std::array<std::string, 256> glyphs;        // the bytes that show each cell
  std::array<std::int16_t, 128> typed_high{};  // one-byte sets: input byte 0x80+i to code page 866

  static Encoding utf8_encoding();
  // The locale's codeset (setlocale must have run): UTF-8 for UTF-8 and
  // plain ASCII, the codeset itself through iconv otherwise.
  static Encoding from_locale();
  // For a codeset by its name, as nl_langinfo(CODESET) gives it.
  static Encoding for_codeset(const char* codeset);
  KeyDecoder decoder() const { return utf8 ? KeyDecoder() : KeyDecoder(typed_high); }
};

// Keys read from a file descriptor: a terminal in raw mode or a byte stream.
class FdKeySource : public KeySource {
 public:
  FdKeySource(int fd, KeyDecoder decoder, bool terminal)
      : fd_(fd), terminal_(terminal), decoder_(std::move(decoder)) {}
  Key next_key() override;
  void discard_pending() override;

 private:
  int fd_;
  bool terminal_;
  bool ended_ = false;
  KeyDecoder decoder_;
};

// Draws the screen model on a terminal at its top left, sending only the
// cells that changed.  A terminal smaller than the model shows the part
// that holds the cursor; nothing ever wraps or scrolls the terminal.
class TerminalDisplay : public Display {
 public:
  TerminalDisplay(int fd, Encoding encoding);
  void present(const Screen& screen) override;
  void finish(const Screen& screen) override;

  // Bytes sent so far, for measurements.
  std::uint64_t bytes_sent() const { return bytes_sent_; }

 private:
  struct Size {
    int rows;
    int columns;
  };
  Size query_size() const;
  void move_cursor(std::string& out, int row, int column);
  void update_restore_sequence();
  void send(const std::string& bytes);

  int fd_;
  Encoding encoding_;
  Size size_{0, 0};
  bool first_ = true;
  std::vector<std::int16_t> front_;  // what the terminal shows; -1 unknown
  int cursor_row_ = -1;               // terminal's cursor, from 0; -1 unknown
  int cursor_column_ = -1;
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

// Raw mode on the input terminal and the signal handlers that put the
// terminal back on every way out; the destructor restores it too.
class TerminalSession {
 public:
  // `input_terminal` is -1 when the input is no terminal.
  explicit TerminalSession(int input_terminal);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  // Terminal modes as they were; the restore sequence is the display's.
  void restore();
};

// Writes all of `bytes`, retrying short writes; gives up on a dead descriptor.
void write_all(int fd, const char* bytes, std::size_t size);

}  // namespace console
