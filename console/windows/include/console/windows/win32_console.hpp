// The Windows console on the Win32 calls: its modes, code pages and cells
// (ConsoleControl), its window's size, and whether a handle is one.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/screen_diff.hpp"
#include "console/windows/console_modes.hpp"
#include "console/windows/win32.hpp"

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
  std::optional<TerminalSize> window_size() override;
  void clear_window() override;
  void write_cells(int row, int column, const std::vector<std::string_view>& rows) override;
  void move_cursor(int row, int column) override;
  void flush_input() override { FlushConsoleInputBuffer(input_); }
  void type_ctrl_c() override;

 private:
  static std::optional<std::uint32_t> mode_of(HANDLE handle);
  HANDLE input_;
  HANDLE output_;
  // The window the cells are drawn in, in the buffer's cells, as it was at
  // the last clear: the screens stay where they were drawn.
  SMALL_RECT window_{};
  WORD colours_ = 0;  // the colours the console writes in, as at the last clear
};

// The size of the console's window (srWindow) on its screen buffer `output`;
// none where it cannot tell.
std::optional<TerminalSize> window_size(HANDLE output);

// Whether a handle is a console (of either side), however it was opened.
bool is_console(HANDLE handle);
// A console's output opened for writing only (`> con`): its modes cannot
// be read or set through it.
bool is_write_only_console(HANDLE handle);

}  // namespace console::windows
