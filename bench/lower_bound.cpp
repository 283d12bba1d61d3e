#include "lower_bound.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/cp866.hpp"
#include "console/utf8.hpp"

namespace bench {
namespace {

std::size_t digits(int n) {
  std::size_t count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

// ESC [ n X, with the parameter left out where it is the default 1.
std::size_t csi_with_count(int n) { return 3 + (n == 1 ? 0 : digits(n)); }

// ESC [ row ; column H, with defaulted parameters left out.
std::size_t cursor_position_bytes(Position to) {
  if (to.row == 1 && to.column == 1) return 3;
  if (to.column == 1) return 3 + digits(to.row);
  return 3 + (to.row == 1 ? 0 : digits(to.row)) + 1 + digits(to.column);
}

// The unchanged cells from the cursor up to `to` on its row, sent again;
// no way at all when `to` lies elsewhere.
std::size_t resend_bytes(std::string_view row_cells, Position cursor, Position to) {
  if (cursor.row != to.row || cursor.column > to.column) return SIZE_MAX;
  std::size_t bytes = 0;
  for (int c = cursor.column; c < to.column; ++c)
    bytes += glyph_bytes(static_cast<unsigned char>(row_cells[static_cast<std::size_t>(c - 1)]));
  return bytes;
}

}  // namespace

std::size_t cursor_move_bytes(Position from, Position to) {
  if (from == to) return 0;
  std::size_t best = cursor_position_bytes(to);
  const auto consider = [&best](std::size_t bytes) { best = std::min(best, bytes); };
  const int right = to.column - from.column;
  const int down = to.row - from.row;
  if (down == 0) {
    if (to.column == 1) consider(1);                       // CR
    if (right == -1) consider(1);                          // BS
    consider(to.column == 1 ? 3 : 3 + digits(to.column));  // CHA
    consider(csi_with_count(std::abs(right)));             // CUF, CUB
  }
  if (right == 0) {
    if (down == 1) consider(1);                      // LF: output processing is off
    if (down == -1) consider(2);                     // ESC M
    consider(to.row == 1 ? 3 : 3 + digits(to.row));  // VPA
    consider(csi_with_count(std::abs(down)));        // CUD, CUU
  }
  if (to.column == 1 && down != 0) {
    if (down == 1) consider(2);                // CR LF
    consider(csi_with_count(std::abs(down)));  // CNL, CPL
  }
  return best;
}

std::size_t glyph_bytes(unsigned char cell) {
  return static_cast<std::size_t>(console::utf8::encoded_length(console::cp866::kToUnicode[cell]));
}

Bound& Bound::operator+=(const Bound& other) {
  glyph_bytes += other.glyph_bytes;
  runs += other.runs;
  reach_bytes += other.reach_bytes;
  move_bytes += other.move_bytes;
  return *this;
}

Bound frame_bound(const console::Screen& shown, const console::Screen& next) {
  Bound bound;
  Position cursor{shown.cursor_row(), shown.cursor_column()};
  for (int row = 1; row <= console::kRows; ++row) {
    const std::string_view before = shown.row(row);
    const std::string_view after = next.row(row);
    for (int c = 0; c < console::kColumns;) {
      const auto at = [](int column) { return static_cast<std::size_t>(column); };
      if (before[at(c)] == after[at(c)]) {
        ++c;
        continue;
      }
      const std::size_t move = cursor_move_bytes(cursor, {row, c + 1});
      bound.move_bytes += move;
      bound.reach_bytes += std::min(move, resend_bytes(after, cursor, {row, c + 1}));
      ++bound.runs;
      for (; c < console::kColumns && before[at(c)] != after[at(c)]; ++c)
        bound.glyph_bytes += glyph_bytes(static_cast<unsigned char>(after[at(c)]));
      cursor = {row, std::min(c + 1, console::kColumns)};
    }
  }
  return bound;
}

}  // namespace bench
