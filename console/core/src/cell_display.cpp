#include "console/cell_display.hpp"

#include <algorithm>

namespace console {

CellDisplay::CellDisplay(CellConsole& console) : console_(console) { diff_.redraw_all(console_.size()); }

void CellDisplay::redraw_all() { diff_.redraw_all(console_.size()); }

void CellDisplay::present(const Screen& screen) {
  diff_.frame(screen, *this);
  console_.keep_end_row(end_row());
}

void CellDisplay::finish(const Screen& screen) {
  present(screen);
  if (const std::optional<int> row = end_row()) console_.move_cursor(*row, 0);
  console_.keep_end_row(std::nullopt);  // nothing more to put back
}

void CellDisplay::clear() {
  console_.clear();
  cursor_.reset();
}

void CellDisplay::draw(const ChangedCells& cells) {
  if (!changed_) {
    changed_ = Changed{cells.row, cells.row, cells.begin, cells.end - 1};
    return;
  }
  changed_->bottom = cells.row;  // rows come in order
  changed_->left = std::min(changed_->left, cells.begin);
  changed_->right = std::max(changed_->right, cells.end - 1);
}

// The frame's end: its changes, then the cursor, which moves only when the
// model's did.
void CellDisplay::place_cursor(int row, int column) {
  if (changed_) {
    std::vector<std::string_view> rows;
    const auto left = static_cast<std::size_t>(changed_->left);
    const auto width = static_cast<std::size_t>(changed_->right - changed_->left + 1);
    for (int r = changed_->top; r <= changed_->bottom; ++r) rows.push_back(diff_.shown_row(r).substr(left, width));
    console_.write(changed_->top, changed_->left, rows);
    changed_.reset();
  }
  if (cursor_ == std::pair(row, column)) return;
  console_.move_cursor(row, column);
  cursor_ = std::pair(row, column);
}

std::optional<int> CellDisplay::end_row() const {
  if (!diff_.drawn()) return std::nullopt;
  return diff_.rows_in_use();
}

}  // namespace console
