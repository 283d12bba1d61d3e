// Just enough of a terminal to replay what the terminal display sends: its
// own few sequences (cursor moves, clear, autowrap, cursor visibility), line
// ends, and UTF-8 glyphs.  Anything else breaks an invariant, since any other
// control byte or sequence would act on a real terminal.
#pragma once

#include <array>
#include <string_view>

#include "console/screen.hpp"

namespace fuzz {

class TerminalEmulator {
 public:
  static constexpr char32_t kUnknown = 0xFFFD;  // a cell never written or cleared

  TerminalEmulator();
  // Bytes of one write; each write holds whole sequences and characters.
  void receive(std::string_view bytes);

  char32_t cell(int row, int column) const {
    return grid_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
  int cursor_row() const { return row_; }  // from 0
  int cursor_column() const { return column_; }
  bool autowrap() const { return autowrap_; }
  bool cursor_visible() const { return cursor_visible_; }

 private:
  void control_sequence(std::string_view parameters, char final_byte);
  void line_feed();
  void show(char32_t glyph);

  std::array<std::array<char32_t, console::kColumns>, console::kRows> grid_;
  int row_ = 0;
  int column_ = 0;
  bool autowrap_ = true;
  bool cursor_visible_ = true;
  // As an earlier program may have left them: the display must turn both off
  // before it draws.
  bool insert_mode_ = true;
  bool origin_mode_ = true;
};

// The emulated terminal shows exactly the model's cells, each as its code
// page 866 glyph, with the cursor where the model has it.
void require_terminal_shows(const TerminalEmulator& terminal, const console::Screen& screen);

}  // namespace fuzz
