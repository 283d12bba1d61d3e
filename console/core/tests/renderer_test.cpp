// The renderer's bytes for a screen, on an 80×25 terminal and on others.
#include "console/renderer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/cp866.hpp"

using console::Encoding;
using console::Renderer;
using console::Screen;
using namespace console::cp866::literals;

namespace {

// What every first frame starts with: autowrap, insert and origin mode
// off, a clear screen.
const std::string kFirstFrame = "\x1b[?7l\x1b[4l\x1b[?6l\x1b[H\x1b[2J";

}  // namespace

TEST(Renderer, gaps_of_up_to_three_cells_are_sent_again_and_longer_ones_jumped) {
  struct Case {
    std::string_view row;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"a b", "a b\x1b[1G"},
      {"a  b", "a  b\x1b[1G"},
      {"a   b", "a   b\x1b[1G"},
      {"a    b", "a\x1b[6Gb\x1b[1G"},
  };
  for (const Case& c : cases) {
    console::Renderer renderer(Encoding::utf8_encoding());
    Screen screen;
    renderer.frame(screen);
    screen.write(c.row);
    screen.move_to(1, 1);
    EXPECT_EQ(renderer.frame(screen), c.bytes) << '"' << c.row << '"';
  }
}

TEST(Renderer, a_smaller_terminal_shows_the_part_of_the_model_that_holds_the_cursor) {
  // 20 rows of 40 columns, the cursor at column 43 of row 21: the model
  // from column 4 and row 2 on.
  Renderer renderer(Encoding::utf8_encoding());
  renderer.redraw_all({20, 40});
  Screen screen;
  screen.move_to(41, 21);
  screen.write("ab"_cp866);
  EXPECT_EQ(renderer.frame(screen), kFirstFrame + "\x1b[20;38Hab");
}

TEST(Renderer, after_the_terminals_last_column_the_cursor_is_placed_again_whole) {
  // The same cells and cursor on terminals of 40 and 80 columns: after
  // writing the last column of the narrow one the cursor is not reliably
  // anywhere, so the move back names its row too.
  struct Case {
    int columns;
    std::string_view bytes;
  };
  const Case cases[] = {
      {40, "\x1b[38Gxyz\x1b[1;1H"},
      {80, "\x1b[38Gxyz\x1b[1G"},
  };
  for (const Case& c : cases) {
    Renderer renderer(Encoding::utf8_encoding());
    renderer.redraw_all({25, c.columns});
    Screen screen;
    screen.move_to(38, 1);
    screen.write("xyz"_cp866);
    screen.move_to(1, 1);
    EXPECT_EQ(renderer.frame(screen), kFirstFrame + std::string(c.bytes)) << c.columns << " columns";
  }
}
