// The screen model under any sequence of operations: clear, moves on and
// off the screen, texts with line breaks, single characters, fields of any
// width, line ends and rub-outs, anywhere, scrolls included.
//
// After every operation the model holds 25 rows of 80 cells and no line
// break, the cursor is on the screen, the text form is 25 well-formed lines,
// and the operation did what it promises: a move off the screen is ignored,
// a character lands under the cursor, which moves right and wraps after
// column 80, a line end on row 25 scrolls every row up by one, a rub-out
// blanks the cell before the cursor, a text is its characters one after the
// other, and a field is blanks up to its width and then the text whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checks.hpp"
#include "console/screen.hpp"

using console::kColumns;
using console::kRows;
using console::Screen;

namespace {

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  std::string text(std::size_t length) {
    std::string out;
    while (out.size() < length && !empty()) out += static_cast<char>(next());
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The cells and the cursor, as plain values to compare and to edit.
struct State {
  std::array<std::array<char, kColumns>, kRows> cells{};
  int column = 1;
  int row = 1;

  char& cell(int c, int r) { return cells[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]; }
  friend bool operator==(const State&, const State&) = default;
};

State state_of(const Screen& screen) {
  State s;
  for (int r = 1; r <= kRows; ++r) screen.row(r).copy(s.cells[static_cast<std::size_t>(r - 1)].data(), kColumns);
  s.column = screen.cursor_column();
  s.row = screen.cursor_row();
  return s;
}

State after_line_end(State s) {
  s.column = 1;
  if (s.row < kRows) {
    ++s.row;
  } else {
    for (int r = 1; r < kRows; ++r) s.cells[static_cast<std::size_t>(r - 1)] = s.cells[static_cast<std::size_t>(r)];
    s.cells[kRows - 1].fill(' ');
  }
  return s;
}

State after_put(State s, char c) {
  if (c == '\n') return after_line_end(s);
  s.cell(s.column, s.row) = c;
  if (s.column < kColumns) {
    ++s.column;
    return s;
  }
  return after_line_end(s);
}

State after_rub_out(State s) {
  if (s.column == 1 && s.row == 1) return s;
  if (s.column > 1) {
    --s.column;
  } else {
    s.column = kColumns;
    --s.row;
  }
  s.cell(s.column, s.row) = ' ';
  return s;
}

// The text written one character after the other.
State after_text(State s, std::string_view text) {
  for (const char c : text) s = after_put(s, c);
  return s;
}

State after_field(State s, std::string_view text, int width) {
  for (int n = static_cast<int>(text.size()); n < width; ++n) s = after_put(s, ' ');
  return after_text(s, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  Screen screen;
  fuzz::require_screen(screen);
  for (int steps = 0; !in.empty() && steps < 4096; ++steps) {
    const State before = state_of(screen);
    State expected = before;
    switch (in.next() % 8) {
      case 0: {
        screen.clear();
        for (auto& row : expected.cells) row.fill(' ');
        expected.column = expected.row = 1;
        break;
      }
      case 1: {
        // Around the screen's edges and well off it.
        const int column = static_cast<std::int8_t>(in.next());
        const int row = static_cast<std::int8_t>(in.next());
        screen.move_to(column, row);
        if (column >= 1 && column <= kColumns && row >= 1 && row <= kRows) {
          expected.column = column;
          expected.row = row;
        }
        break;
      }
      case 2: {
        const std::string text = in.text(in.next());
        screen.write(text);
        expected = after_text(before, text);
        break;
      }
      case 3: {
        const char c = static_cast<char>(in.next());
        screen.put(c);
        expected = after_put(before, c);
        break;
      }
      case 4: {
        const int width = static_cast<std::int8_t>(in.next());
        const std::string text = in.text(in.next() % 128);
        screen.write_field(text, width);
        expected = after_field(before, text, width);
        break;
      }
      case 5: {
        const int width = static_cast<std::int8_t>(in.next());
        const int high = in.next();
        const auto value = static_cast<std::int16_t>(high << 8 | in.next());
        screen.write_field(value, width);
        // The decimal form: "-" before the digits of a negative number.
        const std::string digits = std::to_string(value < 0 ? -static_cast<int>(value) : value);
        expected = after_field(before, (value < 0 ? "-" : "") + digits, width);
        break;
      }
      case 6: {
        screen.line_end();
        expected = after_line_end(before);
        break;
      }
      default: {
        screen.rub_out();
        expected = after_rub_out(before);
        break;
      }
    }
    fuzz::require_screen(screen);
    FUZZ_REQUIRE(state_of(screen) == expected);
  }
  return 0;
}
