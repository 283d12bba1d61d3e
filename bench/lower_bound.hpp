// The least that a renderer which sends only glyphs and cursor moves must
// write to turn one screen into the next: the UTF-8 bytes of every cell that
// changed, and a way to the start of each run of changed cells: a cursor
// move, or the unchanged cells before it sent again where they take fewer
// bytes (as they do for a gap of a blank or two).
#pragma once

#include <cstddef>

#include "console/screen.hpp"

namespace bench {

// A cell of the 80x25 terminal, counted from 1.
struct Position {
  int row;
  int column;
  friend bool operator==(const Position&, const Position&) = default;
};

// The bytes of the shortest single cursor control (CR, BS, LF, CR LF, or a
// CSI move in its shortest form) that takes the cursor from `from` to `to`;
// none when the cursor already stands there.
std::size_t cursor_move_bytes(Position from, Position to);

// The UTF-8 bytes that show one code page 866 cell.
std::size_t glyph_bytes(unsigned char cell);

struct Bound {
  std::size_t glyph_bytes = 0;  // UTF-8 bytes of the cells that changed
  std::size_t runs = 0;         // runs of changed cells, each within a row
  std::size_t reach_bytes = 0;  // the cheaper way to each run
  std::size_t move_bytes = 0;   // a cursor move to each run, never resending
  // The bound.
  std::size_t total() const { return glyph_bytes + reach_bytes; }
  // The looser bound that counts a cursor move for every run.
  std::size_t moves_total() const { return glyph_bytes + move_bytes; }
  Bound& operator+=(const Bound& other);
};

// From the screen the terminal shows, with the cursor where that screen
// has it, to the next screen.  The runs are taken row by row, left to
// right, and after a run the cursor stands just past it (on column 80 at
// the right edge, as autowrap is off).
Bound frame_bound(const console::Screen& shown, const console::Screen& next);

}  // namespace bench
