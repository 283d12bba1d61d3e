#include "console/renderer.hpp"

#include <algorithm>
#include <cstdio>

namespace console {

Renderer::Renderer(Encoding encoding) : encoding_(std::move(encoding)) { redraw_all({kRows, kColumns}); }

void Renderer::redraw_all(TerminalSize size) {
  size_ = size;
  redraw_ = true;
}

void Renderer::move_cursor(std::string& out, int row, int column) {
  if (row == cursor_row_ && column == cursor_column_) return;
  char sequence[32];
  if (row == cursor_row_ && cursor_column_ >= 0)
    std::snprintf(sequence, sizeof sequence, "\x1b[%dG", column + 1);
  else
    std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row + 1, column + 1);
  out += sequence;
  cursor_row_ = row;
  cursor_column_ = column;
}

std::string Renderer::frame(const Screen& screen) {
  std::string out;
  if (redraw_) {
    rows_ = std::min(size_.rows, kRows);
    columns_ = std::min(size_.columns, kColumns);
    front_.assign(static_cast<std::size_t>(rows_ * columns_), ' ');
    // Autowrap off, so that the last column never wraps or scrolls; insert
    // and origin mode off, which an earlier program may have left on and
    // which would move what is written; then a clear screen that matches the
    // blank model.  Colours stay the terminal's own.
    out += "\x1b[?7l\x1b[4l\x1b[?6l\x1b[H\x1b[2J";
    cursor_row_ = cursor_column_ = 0;
    redraw_ = false;
    drawn_ = true;
  }
  // The part of the model that fits, always holding the cursor.
  const int row_offset = std::max(0, screen.cursor_row() - rows_);
  const int column_offset = std::max(0, screen.cursor_column() - columns_);

  for (int r = 0; r < rows_; ++r) {
    std::uint8_t* front_row = &front_[static_cast<std::size_t>(r * columns_)];
    const std::string_view model_row =
        screen.row(r + 1 + row_offset).substr(static_cast<std::size_t>(column_offset), static_cast<std::size_t>(columns_));
    const auto model = [&](int c) { return static_cast<unsigned char>(model_row[static_cast<std::size_t>(c)]); };
    const auto glyph = [&](int c) -> const std::string& { return encoding_.glyphs[model(c)]; };
    int c = 0;
    while (c < columns_) {
      if (front_row[c] == model(c)) {
        ++c;
        continue;
      }
      // Reach this cell: by moving the cursor, or, when the cursor is a few
      // cells short on this row, by sending those unchanged cells again.
      if (cursor_row_ == r && cursor_column_ >= 0 && cursor_column_ < c && c - cursor_column_ <= 3) {
        for (int k = cursor_column_; k < c; ++k) out += glyph(k);
        cursor_column_ = c;
      }
      move_cursor(out, r, c);
      for (; c < columns_ && front_row[c] != model(c); ++c) {
        out += glyph(c);
        front_row[c] = model(c);
      }
      // After the terminal's last column its cursor is not reliably anywhere.
      cursor_column_ = c < size_.columns ? c : -1;
      if (cursor_column_ < 0) cursor_row_ = -1;
    }
  }
  move_cursor(out, screen.cursor_row() - 1 - row_offset, screen.cursor_column() - 1 - column_offset);
  return out;
}

// The display never hides the cursor, so there is no "show cursor" here: the
// cursor stays as the user's terminal had it.
std::string Renderer::restore_sequence() const {
  if (!drawn_) return "\x1b[?7h";
  int last_used = -1;
  for (int r = rows_ - 1; r >= 0 && last_used < 0; --r) {
    const auto begin = front_.begin() + static_cast<std::ptrdiff_t>(r * columns_);
    if (std::any_of(begin, begin + columns_, [](std::uint8_t c) { return c != ' '; })) last_used = r;
  }
  char out[64];
  if (last_used + 1 < size_.rows)
    std::snprintf(out, sizeof out, "\x1b[%d;1H\x1b[?7h", last_used + 2);
  else
    std::snprintf(out, sizeof out, "\x1b[%d;1H\r\n\x1b[?7h", size_.rows);
  return out;
}

}  // namespace console
