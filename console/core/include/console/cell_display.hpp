// The display that draws the screen model on a console that is a grid of
// cells, with the console's own calls in place of escape sequences (the
// Windows console without virtual terminal processing): the same screen
// diff as the terminal display, the same screens.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/screen_diff.hpp"

namespace console {

// A console's window of cells as a back end reaches it.  Rows and columns
// count from 0 at the window's top left.
class CellConsole {
 public:
  virtual ~CellConsole() = default;
  // The window's size now; the model's 80×25 where it cannot tell.
  virtual TerminalSize size() const = 0;
  // Every cell of the window blank.
  virtual void clear() = 0;
  // A rectangle of cells whose top left is `column` of `row`: its rows of
  // code page 866 bytes, all as wide.  The cursor stays where it is.
  virtual void write(int row, int column, const std::vector<std::string_view>& rows) = 0;
  // The cursor to that cell.  Row may be one past the window's last: the
  // window's cells then move up one row first, and the cursor goes to its
  // last row.
  virtual void move_cursor(int row, int column) = 0;
  // Where the cursor goes should the run end abruptly (a closed window):
  // column 0 of that row, as move_cursor takes it; none once the display
  // has put it there itself.  Kept up to date after every frame.
  virtual void keep_end_row(std::optional<int>) {}
};

// A frame is one write of the rectangle that holds its changes, then the
// cursor: on a console each call is a round trip (and under wine a redraw of
// the terminal), and one call shows the whole frame at once.
class CellDisplay : public Display, private FramePainter {
 public:
  explicit CellDisplay(CellConsole& console);
  void present(const Screen& screen) override;
  void redraw_all() override;
  // The cursor to column 0 of the row below the last one that shows
  // anything, as on a terminal.
  void finish(const Screen& screen) override;

 private:
  void clear() override;
  void draw(const ChangedCells& cells) override;
  void place_cursor(int row, int column) override;
  std::optional<int> end_row() const;

  // The rectangle that holds every cell the frame under way changed.
  struct Changed {
    int top, bottom, left, right;  // inclusive
  };

  CellConsole& console_;
  ScreenDiff diff_;
  std::optional<Changed> changed_;
  // Where the cursor was put last; none after a clear, which may move it.
  std::optional<std::pair<int, int>> cursor_;
};

}  // namespace console
