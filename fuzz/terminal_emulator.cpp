/*
 * Replays the bytes of the display's writes into a grid of code points, which can then be compared
 * with the console's own model. receive() splits the bytes into control sequences, line ends and
 * glyphs, and its helpers change one shared state: the grid, a cursor counted from 0 and the mode
 * flags. The flags start set, so origin mode must be switched off before an absolute move, and
 * autowrap and insert mode before a glyph.
 */
#include "terminal_emulator.hpp"

#include <charconv>
#include <string>
#include <vector>

#include "checks.hpp"
#include "console/cp866.hpp"
#include "utf8.hpp"

namespace fuzz {
namespace {

// The numbers of a CSI's parameter list ("" gives none).
std::vector<int> numbers(std::string_view parameters) {
  std::vector<int> out;
  // "12;40" gives 12, then 40, where no ';' is found and the loop breaks. A trailing ';' adds no
  // number, but an empty field before a ';' fails the check below, as does a value too large for
  // int.
  while (!parameters.empty()) {
    const auto end = parameters.find(';');
    const std::string_view one = parameters.substr(0, end);
    int value = 0;
    const auto [last, error] = std::from_chars(one.data(), one.data() + one.size(), value);
    FUZZ_REQUIRE(error == std::errc() && last == one.data() + one.size());
    out.push_back(value);
    if (end == std::string_view::npos) break;
    parameters.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace

TerminalEmulator::TerminalEmulator() {
  // kUnknown differs from a blank, so a cell that was never written or cleared cannot pass for an
  // empty one.
  for (auto& row : grid_) row.fill(kUnknown);
}

void TerminalEmulator::receive(std::string_view bytes) {
  Utf8Reader reader(bytes);
  while (!reader.done()) {
    const std::size_t at = reader.position();
    const char32_t c = reader.next();
    FUZZ_REQUIRE(c != kInvalidUtf8);
    if (c == 0x1B) {
      // ESC [ parameters final: the only escape sequences the display sends.
      FUZZ_REQUIRE(at + 1 < bytes.size() && bytes[at + 1] == '[');
      std::size_t end = at + 2;
      while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';' || bytes[end] == '?'))
        ++end;
      FUZZ_REQUIRE(end < bytes.size());
      control_sequence(bytes.substr(at + 2, end - at - 2), bytes[end]);
      // The reader and bytes must move on together: at is an offset into bytes, and the bounds
      // checks above index bytes with it.
      reader = Utf8Reader(bytes.substr(end + 1));
      bytes = bytes.substr(end + 1);
      continue;
    }
    if (c == '\r') {
      column_ = 0;
    } else if (c == '\n') {
      line_feed();
    } else {
      FUZZ_REQUIRE(!is_control(c));
      show(c);
    }
  }
}

void TerminalEmulator::control_sequence(std::string_view parameters, char final_byte) {
  if (!parameters.empty() && parameters.front() == '?') {
    const std::string_view mode = parameters.substr(1);
    FUZZ_REQUIRE(final_byte == 'h' || final_byte == 'l');
    const bool set = final_byte == 'h';
    if (mode == "7") {
      autowrap_ = set;
    } else if (mode == "6") {
      origin_mode_ = set;
    } else {
      FUZZ_REQUIRE(mode == "25");
      cursor_visible_ = set;
    }
    return;
  }
  // Insert mode is set without a '?', so it is caught here, before the switch, which has no case
  // for 'h' or 'l'.
  if (parameters == "4" && (final_byte == 'h' || final_byte == 'l')) {
    insert_mode_ = final_byte == 'h';
    return;
  }
  const std::vector<int> n = numbers(parameters);
  switch (final_byte) {
    case 'H': {
      FUZZ_REQUIRE(n.size() <= 2);
      FUZZ_REQUIRE(!origin_mode_);  // positions count from the whole screen
      const int row = n.size() > 0 ? n[0] : 1;
      const int column = n.size() > 1 ? n[1] : 1;
      FUZZ_REQUIRE(row >= 1 && row <= console::kRows && column >= 1 && column <= console::kColumns);
      row_ = row - 1;
      column_ = column - 1;
      return;
    }
    case 'G': {
      FUZZ_REQUIRE(n.size() == 1 && n[0] >= 1 && n[0] <= console::kColumns);
      column_ = n[0] - 1;
      return;
    }
    case 'J': {
      FUZZ_REQUIRE(n.size() == 1 && n[0] == 2);
      for (auto& row : grid_) row.fill(U' ');
      return;
    }
    default:
      invariant_broken("a control sequence the display does not send", __FILE__, __LINE__);
  }
}

void TerminalEmulator::line_feed() {
  if (row_ + 1 < console::kRows) {
    ++row_;
    return;
  }
  // Copying from the top down moves each row up before it is overwritten; the other direction
  // would spread the last row over the grid.
  for (std::size_t r = 0; r + 1 < grid_.size(); ++r) grid_[r] = grid_[r + 1];
  grid_.back().fill(U' ');
}

void TerminalEmulator::show(char32_t glyph) {
  // With autowrap on, a glyph in the last column could wrap or scroll; in
  // insert mode it would push the rest of the row along.
  FUZZ_REQUIRE(!autowrap_);
  FUZZ_REQUIRE(!insert_mode_);
  grid_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)] = glyph;
  // In the last column the cursor stays put, so a further glyph overwrites that cell.
  if (column_ + 1 < console::kColumns) ++column_;
}

void require_terminal_shows(const TerminalEmulator& terminal, const console::Screen& screen) {
  // The model takes column before row and counts from 1, the emulator row before column and from
  // 0. The cast to unsigned char keeps bytes from 0x80 up from becoming negative indexes.
  for (int row = 1; row <= console::kRows; ++row)
    for (int column = 1; column <= console::kColumns; ++column)
      FUZZ_REQUIRE(terminal.cell(row - 1, column - 1) ==
                   console::cp866::kToUnicode[static_cast<unsigned char>(screen.cell(column, row))]);
  FUZZ_REQUIRE(terminal.cursor_row() == screen.cursor_row() - 1);
  FUZZ_REQUIRE(terminal.cursor_column() == screen.cursor_column() - 1);
}

}  // namespace fuzz
