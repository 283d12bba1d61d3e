// The bytes that bring a terminal up to date with the screen model.  Pure:
// the screen diff keeps what the terminal shows; this turns what changed
// into escape sequences and hands them out; whoever owns the terminal sends
// them.  Every back end that draws on a terminal emulator (a real terminal,
// a pipe in tests, the browser) uses this one renderer.
#pragma once

#include <string>

#include "console/encoding.hpp"
#include "console/screen.hpp"
#include "console/screen_diff.hpp"

namespace console {

class Renderer : private FramePainter {
 public:
  explicit Renderer(Encoding encoding);

  // The next frame draws everything again on a terminal of `size`: after a
  // resize, a resume, or at the start.
  void redraw_all(TerminalSize size) { diff_.redraw_all(size); }

  // The bytes that make the terminal show `screen`: the cells that changed,
  // then the cursor (ScreenDiff::frame).
  std::string frame(const Screen& screen);

  // The bytes that end a run: the cursor to column 1 of the row below the
  // last one that shows anything (only the bottom row scrolls), autowrap on.
  std::string restore_sequence() const;

 private:
  void clear() override;
  void draw(const ChangedCells& cells) override;
  void place_cursor(int row, int column) override;

  Encoding encoding_;
  ScreenDiff diff_;
  std::string out_;      // the frame under way
  int cursor_row_ = -1;  // terminal's cursor, from 0; -1 unknown
  int cursor_column_ = -1;
};

}  // namespace console
