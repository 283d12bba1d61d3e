// Output to a handle: UTF-8 to a console, a file or a pipe, and the
// console's output as the terminal display writes on it.
#pragma once

#include <string_view>

#include "console/byte_sink.hpp"
#include "console/terminal_display.hpp"
#include "console/windows/console_modes.hpp"
#include "console/windows/win32.hpp"

namespace console::windows {

// Writes UTF-8 to a handle: as UTF-16 to a console, whatever its code page,
// and as the bytes themselves to a file or a pipe.  Throws IoError.
void write_utf8(HANDLE handle, std::string_view bytes);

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

}  // namespace console::windows
