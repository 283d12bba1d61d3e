// The bytes that bring a terminal up to date with the screen model.  Pure:
// it keeps what the terminal shows and hands out the bytes; whoever owns the
// terminal sends them.  Every back end that draws on a terminal emulator
// (a real terminal, a pipe in tests, the browser) uses this one renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/encoding.hpp"
#include "console/screen.hpp"

namespace console {

struct TerminalSize {
  int rows;
  int columns;
};

class Renderer {
 public:
  explicit Renderer(Encoding encoding);

  // The next frame draws everything again on a terminal of `size`: after a
  // resize, a resume, or at the start.
  void redraw_all(TerminalSize size);

  // The bytes that make the terminal show `screen`: the cells that changed,
  // then the cursor.  The model sits at the top left; a terminal smaller
  // than the model shows the part that holds the cursor, and nothing ever
  // wraps or scrolls it.
  std::string frame(const Screen& screen);

  // The bytes that end a run: the cursor to column 1 of the row below the
  // last one that shows anything (only the bottom row scrolls), autowrap on.
  std::string restore_sequence() const;

 private:
  void move_cursor(std::string& out, int row, int column);

  Encoding encoding_;
  TerminalSize size_{kRows, kColumns};  // the terminal's own size
  // What the terminal shows, cell by cell, of the part the model can reach
  // (at most 80×25, whatever size the terminal reports): each cell's code
  // page 866 character, as the model holds it.
  int rows_ = 0;
  int columns_ = 0;
  std::vector<std::uint8_t> front_;
  bool redraw_ = true;
  bool drawn_ = false;     // a first frame has been sent
  int cursor_row_ = -1;    // terminal's cursor, from 0; -1 unknown
  int cursor_column_ = -1;
};

}  // namespace console
