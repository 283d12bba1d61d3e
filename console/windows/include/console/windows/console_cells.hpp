// The Windows console's window as the cell display draws on it, where it
// takes no virtual terminal sequences.  Pure C++ without <windows.h>, as
// console_modes.hpp.
#pragma once

#include "console/cell_display.hpp"
#include "console/windows/console_modes.hpp"

namespace console::windows {

// Every call through the console state, under its lock, as the terminal
// display's writes are: an event that ends the program comes between two
// calls, and none follows it.
class ConsoleCells : public CellConsole {
 public:
  explicit ConsoleCells(ConsoleState& state) : state_(state) {}
  TerminalSize size() const override { return state_.window_size().value_or(TerminalSize{kRows, kColumns}); }
  void clear() override { state_.clear_window(); }
  void write(int row, int column, const std::vector<std::string_view>& rows) override {
    state_.write_cells(row, column, rows);
  }
  void move_cursor(int row, int column) override { state_.move_cursor(row, column); }
  void keep_end_row(std::optional<int> row) override { state_.keep_end_row(row); }

 private:
  ConsoleState& state_;
};

}  // namespace console::windows
