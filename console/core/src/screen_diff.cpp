#include "console/screen_diff.hpp"

#include <algorithm>

namespace console {

void ScreenDiff::redraw_all(TerminalSize size) {
  size_ = size;
  redraw_ = true;
}

void ScreenDiff::frame(const Screen& screen, FramePainter& painter) {
  if (redraw_) {
    rows_ = std::min(size_.rows, kRows);
    columns_ = std::min(size_.columns, kColumns);
    front_.assign(static_cast<std::size_t>(rows_ * columns_), ' ');
    painter.clear();
    redraw_ = false;
    drawn_ = true;
  }
  // The part of the model that fits, always holding the cursor.
  const int row_offset = std::max(0, screen.cursor_row() - rows_);
  const int column_offset = std::max(0, screen.cursor_column() - columns_);

  for (int r = 0; r < rows_; ++r) {
    char* front_row = &front_[static_cast<std::size_t>(r * columns_)];
    const std::string_view model_row =
        screen.row(r + 1 + row_offset)
            .substr(static_cast<std::size_t>(column_offset), static_cast<std::size_t>(columns_));
    const auto model = [&](int c) { return model_row[static_cast<std::size_t>(c)]; };
    int c = 0;
    while (c < columns_) {
      if (front_row[c] == model(c)) {
        ++c;
        continue;
      }
      const int begin = c;
      for (; c < columns_ && front_row[c] != model(c); ++c) front_row[c] = model(c);
      painter.draw({r, begin, c, model_row});
    }
  }
  painter.place_cursor(screen.cursor_row() - 1 - row_offset, screen.cursor_column() - 1 - column_offset);
}

int ScreenDiff::rows_in_use() const {
  for (int r = rows_ - 1; r >= 0; --r) {
    const auto begin = front_.begin() + static_cast<std::ptrdiff_t>(r * columns_);
    if (std::any_of(begin, begin + columns_, [](char c) { return c != ' '; })) return r + 1;
  }
  return 0;
}

}  // namespace console
