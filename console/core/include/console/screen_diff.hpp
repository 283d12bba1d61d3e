// What a display shows, cell by cell, against the screen model: the one
// diff behind every display that keeps a picture of cells, whether it then
// sends escape sequences (Renderer) or calls a console's own functions
// (CellDisplay).  Pure: it keeps what the display shows and tells a painter
// what to change.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace console {

struct TerminalSize {
  int rows;
  int columns;
};

// A run of cells of one row that differ from what the display shows.
struct ChangedCells {
  int row;                     // in the view, from 0
  int begin;                   // the first column that changed, from 0
  int end;                     // one past the last
  std::string_view row_cells;  // the model's row as the view shows it: all its columns, changed or not
};

// What a display does with a frame, in this order: clear (only when it
// draws everything again), then each run of changed cells, row by row and
// left to right, then the cursor.
class FramePainter {
 public:
  virtual ~FramePainter() = default;
  // Every cell blank: the frame draws everything that is not.
  virtual void clear() = 0;
  virtual void draw(const ChangedCells& cells) = 0;
  // The cursor's cell in the view.
  virtual void place_cursor(int row, int column) = 0;
};

class ScreenDiff {
 public:
  ScreenDiff() { redraw_all({kRows, kColumns}); }

  // The next frame draws everything again on a display of `size`: after a
  // resize, a resume, or at the start.
  void redraw_all(TerminalSize size);

  // Tells `painter` what makes the display show `screen`.  The model sits
  // at the top left; a display smaller than the model shows the part that
  // holds the cursor, and nothing ever wraps or scrolls it.
  void frame(const Screen& screen, FramePainter& painter);

  // The display's own size, as last given.
  TerminalSize size() const { return size_; }
  // A first frame has been painted.
  bool drawn() const { return drawn_; }
  // How many rows from the top the display uses: one past the last row
  // that shows anything but blanks (0 when none does).
  int rows_in_use() const;
  // What the display shows of a row of the view now: after a frame, the
  // model's cells there.
  std::string_view shown_row(int row) const {
    return std::string_view(front_).substr(static_cast<std::size_t>(row * columns_),
                                           static_cast<std::size_t>(columns_));
  }

 private:
  TerminalSize size_{kRows, kColumns};
  // What the display shows, cell by cell (code page 866 bytes), of the part
  // the model can reach: at most 80×25, whatever size the display has.
  int rows_ = 0;
  int columns_ = 0;
  std::string front_;
  bool redraw_ = true;
  bool drawn_ = false;
};

}  // namespace console
