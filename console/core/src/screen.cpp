#include "console/screen.hpp"

#include <algorithm>
#include <cstring>

#include "console/cp866.hpp"

namespace console {

Screen::Screen() { clear(); }

void Screen::clear() {
  cells_.fill(' ');
  column_ = 1;
  row_ = 1;
}

void Screen::move_to(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  column_ = column;
  row_ = row;
}

void Screen::write(std::string_view text) {
  for (const char c : text) put(c);
}

void Screen::put(char c) {
  if (c == '\n') {
    line_end();
    return;
  }
  cells_[index(column_, row_)] = c;
  if (++column_ > kColumns) line_end();  // the wrap is immediate
}

void Screen::write_field(std::string_view text, int width) {
  for (int i = static_cast<int>(text.size()); i < width; ++i) put(' ');
  write(text);
}

void Screen::write_field(std::int16_t value, int width) { write_field(std::to_string(value), width); }

void Screen::line_end() {
  column_ = 1;
  if (row_ == kRows)
    scroll_up();
  else
    ++row_;
}

void Screen::rub_out() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    column_ = kColumns;
    --row_;
  } else {
    return;
  }
  cells_[index(column_, row_)] = ' ';
}

void Screen::scroll_up() {
  std::memmove(cells_.data(), cells_.data() + kColumns, kColumns * (kRows - 1));
  std::fill(cells_.end() - kColumns, cells_.end(), ' ');
}

std::string screen_text(const Screen& screen) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string_view row = screen.row(r);
    row = row.substr(0, row.find_last_not_of(' ') + 1);  // npos + 1 == 0
    out += cp866::to_utf8(row);
    if (r < kRows) out += '\n';
  }
  return out;
}

}  // namespace console
