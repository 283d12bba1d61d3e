// The back end for the Windows console, on the Win32 API: keys from
// ReadConsoleInputW or from a pipe, the screens drawn with virtual terminal
// sequences, and output to a file or a pipe for the text dump.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/byte_order_mark.hpp"
#include "console/byte_sink.hpp"
#include "console/console.hpp"
#include "console/windows/console_keys.hpp"
#include "console/windows/console_modes.hpp"
#include "console/key_loop.hpp"
#include "console/keys.hpp"
#include "console/terminal_display.hpp"

namespace console::windows {

// The console's two sides as the run uses them: its input when the keys
// come from it, its output when the screens go to it (either may be null).
class Win32Console : public ConsoleControl {
 public:
  Win32Console(HANDLE input, HANDLE output) : input_(input), output_(output) {}
  bool has_input() const override { return input_ != nullptr; }
  bool has_output() const override { return output_ != nullptr; }
  std::optional<std::uint32_t> input_mode() override { return mode_of(input_); }
  std::optional<std::uint32_t> output_mode() override { return mode_of(output_); }
  bool set_input_mode(std::uint32_t mode) override { return SetConsoleMode(input_, mode) != 0; }
  bool set_output_mode(std::uint32_t mode) override { return SetConsoleMode(output_, mode) != 0; }
  unsigned input_code_page() override { return GetConsoleCP(); }
  unsigned output_code_page() override { return GetConsoleOutputCP(); }
  bool set_input_code_page(unsigned page) override { return SetConsoleCP(page) != 0; }
  bool set_output_code_page(unsigned page) override { return SetConsoleOutputCP(page) != 0; }
  void write(std::string_view bytes) override;
  void flush_input() override { FlushConsoleInputBuffer(input_); }
  void type_ctrl_c() override;

 private:
  static std::optional<std::uint32_t> mode_of(HANDLE handle);
  HANDLE input_;
  HANDLE output_;
};

// The size of the console's window (srWindow) on its screen buffer `output`;
// none where it cannot tell.
std::optional<TerminalSize> window_size(HANDLE output);

// Whether a handle is a console (of either side), however it was opened.
bool is_console(HANDLE handle);
// A console's output opened for writing only (`> con`): its modes cannot
// be read or set through it.
bool is_write_only_console(HANDLE handle);

// Writes UTF-8 to a handle: as UTF-16 to a console, whatever its code page,
// and as the bytes themselves to a file or a pipe.  Throws IoError.
void write_utf8(HANDLE handle, std::string_view bytes);

// The console's input buffer and the window the screens are drawn in, as
// the key source reads them: the Win32 calls on the real console, or a
// stand-in in the tests, which can send what wine's console never does.
class ConsoleInputRecords {
 public:
  virtual ~ConsoleInputRecords() = default;
  // Reads up to `size` records, waiting for one at least.  Throws IoError.
  virtual DWORD read(INPUT_RECORD* records, DWORD size) = 0;
  // How many records wait in the buffer now.
  virtual DWORD waiting() = 0;
  // The size of the window (not of its buffer); none where no screens are drawn.
  virtual std::optional<TerminalSize> window() = 0;
};

class Win32InputRecords : public ConsoleInputRecords {
 public:
  Win32InputRecords(HANDLE input, HANDLE window) : input_(input), window_(window) {}
  DWORD read(INPUT_RECORD* records, DWORD size) override;
  DWORD waiting() override;
  std::optional<TerminalSize> window() override;

 private:
  HANDLE input_;
  HANDLE window_;
};

// Keys from the console's input buffer.  `window`, where the screens are
// drawn (or null), is watched for a change of its size.
class ConsoleKeySource : public KeyLoop {
 public:
  explicit ConsoleKeySource(HANDLE input, HANDLE window = nullptr)
      : KeyLoop(Timing::Keyboard), input_(input), win32_(input, window), console_(win32_) {}
  // On a stand-in console; the input is not drained at the end.
  explicit ConsoleKeySource(ConsoleInputRecords& console)
      : KeyLoop(Timing::Keyboard), input_(nullptr), win32_(nullptr, nullptr), console_(console) {}

 private:
  KeyParser& parser() override { return mapper_; }
  // The records already in the buffer (ReadConsoleInputW does not wait
  // while there are some).
  Taken take_input() override;
  // Waits in ReadConsoleInputW, and takes in what it gives.
  Waited wait_input(int timeout_ms) override;
  void drop_input() override;
  // Reads the records waiting, or waits for one, and maps them.
  void read_records();
  // Whether the window's size changed since the last look: then a Redraw
  // is the next key.
  bool window_resized();

  HANDLE input_;
  Win32InputRecords win32_;
  ConsoleInputRecords& console_;
  std::optional<TerminalSize> window_;
  // Many records a read: each read costs much under wine (a 1 MB paste,
  // read 64 records at a time, takes a minute there; 4096 at a time, two
  // seconds).
  std::vector<INPUT_RECORD> records_ = std::vector<INPUT_RECORD>(4096);
  ConsoleKeyMapper mapper_;
};

// Keys from a pipe or a file, as UTF-8 bytes through the byte order mark's
// rule and the key decoder.
class PipeKeySource : public KeyLoop {
 public:
  explicit PipeKeySource(HANDLE input) : KeyLoop(Timing::BytesOnly), input_(input) {}

 private:
  KeyParser& parser() override { return decoder_; }
  enum class Bytes : std::uint8_t { Waiting, None, Unknown };
  Bytes bytes_waiting() const;
  // What a pipe holds, or the next bytes of a file.
  Taken take_input() override;
  // In ReadFile, taking in what it gives.
  Waited wait_input(int timeout_ms) override;
  // Reads once, waiting for bytes where there are none.
  Taken read_bytes();

  HANDLE input_;
  bool at_end_ = false;  // a read in the wait found the end
  ByteOrderMark mark_{true};
  KeyDecoder decoder_;
};

// A file or a pipe, for the text dump.
class HandleSink : public ByteSink {
 public:
  explicit HandleSink(HANDLE handle) : handle_(handle) {}
  void write(std::string_view bytes) override { write_utf8(handle_, bytes); }

 private:
  HANDLE handle_;
};

// The console's output for the terminal display: every write under the
// console state's lock, and the size of the console's window.
class ConsoleTerminal : public TerminalOutput {
 public:
  ConsoleTerminal(HANDLE output, ConsoleState& state) : output_(output), state_(state) {}
  void write(std::string_view bytes) override { state_.write(bytes); }
  TerminalSize size() const override;
  void keep_restore_sequence(std::string_view bytes) override { state_.keep_restore_sequence(bytes); }

 private:
  HANDLE output_;
  ConsoleState& state_;
};

// Wine's console (up to 8.0 at least) does not run virtual terminal
// sequences itself: it keeps what is written as text in its own picture of
// the screen, and passes each row of that picture on to the Unix terminal
// as it changes, which then runs the sequences.  They arrive whole as long
// as the picture's row never wraps, so under wine the screen buffer is made
// as wide as the console allows.  A real Windows console is left alone.
bool running_under_wine();
void make_room_for_sequences(HANDLE output);

// A Win32 error number in words, for "NAME: write error: REASON".
std::string error_reason(int error);

}  // namespace console::windows
