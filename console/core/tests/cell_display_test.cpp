// The cell display's calls, on a console of cells that keeps what they
// drew, of the model's size and of others.
#include "console/cell_display.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp866.hpp"
#include "console/testing.hpp"

using console::CellDisplay;
using console::Screen;
using console::TerminalSize;
using namespace console::cp866::literals;

namespace {

// A window of cells that logs every call.
class CellWindow : public console::CellConsole {
 public:
  explicit CellWindow(TerminalSize size = {console::kRows, console::kColumns}) : grid(size) {}
  TerminalSize size() const override { return grid.size(); }
  void clear() override {
    grid.clear();
    log += "clear;";
  }
  void write(int row, int column, const std::vector<std::string_view>& rows) override {
    grid.write(row, column, rows);
    log += "write " + std::to_string(row) + "," + std::to_string(column);
    for (const std::string_view cells : rows) log += " [" + console::cp866::to_utf8(cells) + "]";
    log += ";";
  }
  void move_cursor(int row, int column) override {
    grid.move_cursor(row, column);
    log += "cursor " + std::to_string(row) + "," + std::to_string(column) + ";";
  }
  void keep_end_row(std::optional<int> row) override { end_row = row; }
  std::string take_log() { return std::exchange(log, {}); }

  console::testing::CellGrid grid;
  std::string log;
  std::optional<int> end_row;
};

}  // namespace

// A frame is one rectangle: from the first row and column that changed to
// the last.
TEST(CellDisplay, draws_the_cells_that_changed_in_one_write_and_moves_the_cursor_only_when_it_moved) {
  CellWindow window;
  CellDisplay display(window);
  Screen screen;
  screen.move_to(3, 2);
  screen.write("Ж┌"_cp866);
  screen.move_to(10, 2);
  screen.write("x"_cp866);
  screen.move_to(5, 4);
  screen.write("yz"_cp866);
  screen.move_to(11, 2);
  display.present(screen);
  EXPECT_EQ(window.take_log(), "clear;write 1,2 [Ж┌     x] [        ] [  yz    ];cursor 1,10;");
  display.present(screen);
  EXPECT_EQ(window.take_log(), "");
  screen.put('1');
  display.present(screen);
  EXPECT_EQ(window.take_log(), "write 1,10 [1];cursor 1,11;");
  screen.rub_out();
  display.present(screen);
  EXPECT_EQ(window.take_log(), "write 1,10 [ ];cursor 1,10;");
  display.redraw_all();
  display.present(screen);
  EXPECT_EQ(window.take_log(), "clear;write 1,2 [Ж┌     x] [        ] [  yz    ];cursor 1,10;");
}

// The model at the window's top left; a smaller window shows the part
// that holds the cursor.
TEST(CellDisplay, windows_of_other_sizes_show_the_part_of_the_model_that_fits) {
  // Every cell but the last column's tells its row and column apart.
  Screen screen;
  for (int row = 1; row <= console::kRows; ++row) {
    std::string text;
    for (int column = 1; column < console::kColumns; ++column) text += static_cast<char>('a' + (row + column) % 26);
    screen.move_to(1, row);
    screen.write(text);
  }
  screen.move_to(40, 20);
  screen.write("Я╬"_cp866);
  screen.move_to(75, 25);
  struct Case {
    TerminalSize size;
    int first_row;
    std::pair<int, int> cursor;
  };
  const Case cases[] = {
      {{30, 100}, 1, {24, 74}},
      {{25, 80}, 1, {24, 74}},
      {{24, 80}, 2, {23, 74}},
      {{10, 40}, 16, {9, 39}},  // the cursor's column 75 in view too: columns 36 to 75
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.rows) + "x" + std::to_string(c.size.columns));
    CellWindow window(c.size);
    CellDisplay display(window);
    display.present(screen);
    const int first_column = c.size.columns < console::kColumns ? 75 - c.size.columns + 1 : 1;
    std::vector<std::string> want;
    for (int r = 0; r < c.size.rows; ++r) {
      const int model_row = c.first_row + r;
      std::string row;
      if (model_row <= console::kRows) {
        const std::string_view cells =
            screen.row(model_row).substr(static_cast<std::size_t>(first_column - 1),
                                         static_cast<std::size_t>(std::min(c.size.columns, console::kColumns)));
        row = console::cp866::to_utf8(cells);
        row.erase(row.find_last_not_of(' ') + 1);
      }
      want.push_back(row);
    }
    EXPECT_EQ(window.grid.rows(), want);
    EXPECT_EQ(window.grid.cursor(), c.cursor);
  }
}

TEST(CellDisplay, the_end_leaves_the_cursor_below_the_last_row_in_use) {
  struct Case {
    const char* what;
    int last_row;  // the model's last row that shows anything
    int end_row;   // the cursor's row after the end, in the window
    bool scrolled;
  };
  const Case cases[] = {
      {"row 7", 7, 7, false},
      {"the bottom row: the window's cells move up a row", 25, 24, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellWindow window;
    CellDisplay display(window);
    EXPECT_EQ(window.end_row, std::nullopt);  // nothing drawn, nothing to put back
    Screen screen;
    screen.move_to(1, c.last_row);
    screen.write("last"_cp866);
    screen.move_to(1, 3);
    display.present(screen);
    EXPECT_EQ(window.end_row, c.last_row);  // for an abrupt end
    display.finish(screen);
    EXPECT_EQ(window.grid.cursor(), std::pair(c.end_row, 0));
    EXPECT_EQ(window.end_row, std::nullopt);
    EXPECT_EQ(window.grid.rows()[static_cast<std::size_t>(c.scrolled ? c.last_row - 2 : c.last_row - 1)], "last");
  }
}
