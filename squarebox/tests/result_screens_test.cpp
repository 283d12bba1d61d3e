/*
 * Runs the whole program on scripted keys and compares what stood on the screen at each wait for a
 * key with rows written out by hand. The waits come in program order: 0 is the title screen, 1 and
 * 2 are the result screens. The cases go from an ordinary date to a cell too long for its field
 * and on to a row that wraps.
 */
#include <string>

#include <gtest/gtest.h>

#include "screens.hpp"

namespace squarebox {
namespace {

using console::testing::rows;
using namespace screens;

TEST(ResultScreens, screen_1_shows_the_table_and_the_cell_legend_on_all_25_rows) {
  // x leaves the title screen, \r ends the word, a leaves screen 1 and b leaves screen 2.
  const auto run = run_squarebox("x05031990\rab");
  // This has to be an ASSERT, because the lines below index waits and must not run if it is
  // shorter.
  ASSERT_EQ(run.waits.size(), 3u);
  const Rows expected = result_screen_1(kTable05031990);
  ASSERT_EQ(expected.size(), 25u);
  EXPECT_EQ(run.waits[1].text, rows(expected));
  // Filled to its last row without a line break, so nothing scrolls.
  EXPECT_EQ(run.waits[1].row, 25);
  // The closing line is 55 characters long, so the cursor stands in column 56.
  EXPECT_EQ(run.waits[1].column, 56);
}

TEST(ResultScreens, screen_2_shows_the_same_table_and_the_line_legend) {
  const auto run = run_squarebox("x05031990\rab");
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_EQ(run.waits[2].text, rows(result_screen_2(kTable05031990)));
  EXPECT_EQ(run.waits[2].row, 24);
  EXPECT_EQ(run.waits[2].column, 34);
}

TEST(ResultScreens, long_cell_widens_its_row_while_the_frame_lines_stay_33_columns) {
  const Rows table = {
      "┌───────────────────────────────┐",
      "│                             2 │",
      "╔═══════╦═══════╦═══════╗───────┤",
      "║111111111 ║     4 ║     7 ║    11 │",
      "╠═══════╬═══════╬═══════╣───────┤",
      "║       ║     5 ║       ║     1 │",
      "╠═══════╬═══════╬═══════╣───────┤",
      "║       ║     6 ║     9 ║     2 │",
      "╚═══════╩═══════╩═══════╝───────┤",
      "│     9 │     3 │     2 │    11 │",
      "└───────┴───────┴───────┴───────┘",
  };
  // The digits add up to 16, then 1 + 6 = 7, 16 - 2 * 1 = 14 and 1 + 4 = 5. The seven typed ones
  // plus those of 16 and 14 make nine, three more than the field holds, so the row grows from 33
  // to 36 columns.
  const auto run = run_squarebox("x11111911\rab");
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_EQ(run.waits[1].text, rows(result_screen_1(table)));
  EXPECT_EQ(run.waits[2].text, rows(result_screen_2(table)));
}

// 126 ones, the longest line the console takes: cell 1 holds 128 ones and
// its row of 155 characters wraps onto a second screen row.  Everything is
// shown whole; screen 1, one row too long, scrolls its header away.
TEST(ResultScreens, longest_word_is_shown_whole) {
  // The opening bar and 79 ones fill the first screen row; the other 49 of the 128 ones start the
  // next.
  const std::string ones(79, '1');
  const Rows table = {
      "┌───────────────────────────────┐",
      "│                             1 │",
      "╔═══════╦═══════╦═══════╗───────┤",
      "║" + ones,
      std::string(49, '1') + " ║     4 ║     7 ║   130 │",
      "╠═══════╬═══════╬═══════╣───────┤",
      "║    22 ║       ║       ║     2 │",
      "╠═══════╬═══════╬═══════╣───────┤",
      "║       ║     6 ║     9 ║     2 │",
      "╚═══════╩═══════╩═══════╝───────┤",
      "│   130 │     2 │     2 │   129 │",
      "└───────┴───────┴───────┴───────┘",
  };
  const auto run = run_squarebox("x" + std::string(126, '1') + "\rab");
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_EQ(run.waits[1].text, rows(scrolled(result_screen_1(table))));
  // Screen 2 has one legend row fewer, so even with the wrapped row it comes to 25 rows and keeps
  // its header.
  EXPECT_EQ(run.waits[2].text, rows(result_screen_2(table)));
}

}  // namespace
}  // namespace squarebox
