#include "console/renderer.hpp"

#include <cstdio>
#include <utility>

namespace console {

Renderer::Renderer(Encoding encoding) : encoding_(std::move(encoding)) {}

std::string Renderer::frame(const Screen& screen) {
  out_.clear();
  diff_.frame(screen, *this);
  return std::exchange(out_, {});
}

void Renderer::clear() {
  // Autowrap off, so that the last column never wraps or scrolls; insert
  // and origin mode off, which an earlier program may have left on and
  // which would move what is written; then a clear screen that matches the
  // blank model.  Colours stay the terminal's own.
  out_ += "\x1b[?7l\x1b[4l\x1b[?6l\x1b[H\x1b[2J";
  cursor_row_ = cursor_column_ = 0;
}

void Renderer::draw(const ChangedCells& cells) {
  const auto glyph = [&](int c) -> const std::string& {
    return encoding_.glyphs[static_cast<unsigned char>(cells.row_cells[static_cast<std::size_t>(c)])];
  };
  const int r = cells.row;
  // Reach the first cell: by moving the cursor, or, when the cursor is a
  // few cells short on this row, by sending those unchanged cells again.
  if (cursor_row_ == r && cursor_column_ >= 0 && cursor_column_ < cells.begin && cells.begin - cursor_column_ <= 3) {
    for (int k = cursor_column_; k < cells.begin; ++k) out_ += glyph(k);
    cursor_column_ = cells.begin;
  }
  place_cursor(r, cells.begin);
  for (int c = cells.begin; c < cells.end; ++c) out_ += glyph(c);
  // After the terminal's last column its cursor is not reliably anywhere.
  cursor_column_ = cells.end < diff_.size().columns ? cells.end : -1;
  if (cursor_column_ < 0) cursor_row_ = -1;
}

void Renderer::place_cursor(int row, int column) {
  if (row == cursor_row_ && column == cursor_column_) return;
  char sequence[32];
  if (row == cursor_row_ && cursor_column_ >= 0)
    std::snprintf(sequence, sizeof sequence, "\x1b[%dG", column + 1);
  else
    std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dH", row + 1, column + 1);
  out_ += sequence;
  cursor_row_ = row;
  cursor_column_ = column;
}

// The display never hides the cursor, so there is no "show cursor" here: the
// cursor stays as the user's terminal had it.
std::string Renderer::restore_sequence() const {
  if (!diff_.drawn()) return "\x1b[?7h";
  const int rows_in_use = diff_.rows_in_use();
  char out[64];
  if (rows_in_use < diff_.size().rows)
    std::snprintf(out, sizeof out, "\x1b[%d;1H\x1b[?7h", rows_in_use + 1);
  else
    std::snprintf(out, sizeof out, "\x1b[%d;1H\r\n\x1b[?7h", diff_.size().rows);
  return out;
}

}  // namespace console
