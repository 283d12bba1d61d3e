// The screen model: 80 columns by 25 rows of code page 866 bytes and a cursor.
//
// Every rule of writing lives here: where the cursor goes, wrapping after
// column 80, line ends, scrolling on row 25 and right-aligned fields.  The
// back ends only show what this model holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

class Screen {
 public:
  Screen();

  // All cells blank, cursor to column 1, row 1.
  void clear();
  // Cursor to `column`, `row` (from 1); a position off the screen is ignored.
  void move_to(int column, int row);
  // Writes at the cursor; a line break ('\n') in the text is a line end.
  void write(std::string_view text);
  void put(char c);
  // Right-aligned in a field of `width`: leading blanks up to the width,
  // a longer text or number written whole.
  void write_field(std::string_view text, int width);
  void write_field(std::int16_t value, int width);
  // Cursor to column 1 of the next row; on row 25 the screen scrolls up first.
  void line_end();
  // Steps the cursor back one cell (to column 80 of the row above from
  // column 1) and blanks that cell: how an echoed character is taken back.
  void rub_out();

  char cell(int column, int row) const { return cells_[index(column, row)]; }
  int cursor_column() const { return column_; }
  int cursor_row() const { return row_; }
  // The 80 bytes of a row.
  std::string_view row(int row) const { return {&cells_[index(1, row)], static_cast<std::size_t>(kColumns)}; }

  // The same cells and the same cursor.
  friend bool operator==(const Screen&, const Screen&) = default;

 private:
  static constexpr std::size_t index(int column, int row) {
    return static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
  }
  void scroll_up();

  std::array<char, kColumns * kRows> cells_{};
  int column_ = 1;
  int row_ = 1;
};

// The screen as 25 lines of UTF-8 joined by line breaks, trailing blanks of
// each row removed: the form of the text dump and of the tests' screens.
std::string screen_text(const Screen& screen);

}  // namespace console
