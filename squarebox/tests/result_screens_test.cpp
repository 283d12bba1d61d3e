#include <string>

#include <gtest/gtest.h>

#include "expected_screens.hpp"

namespace squarebox {
namespace {

using namespace expected;

TEST(ResultScreens, screen_one_shows_the_table_and_the_cell_legend_on_all_25_rows) {
  const auto run = run_squarebox("x05031990\rab");
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_EQ(run.waits[1].text, console::testing::rows({
                                   "Квадрат Пифагора для вашей даты рождения:",
                                   "┌───────────────────────────────┐",
                                   "│                             4 │",
                                   "╔═══════╦═══════╦═══════╗───────┤",
                                   "║    11 ║       ║    77 ║     4 │",
                                   "╠═══════╬═══════╬═══════╣───────┤",
                                   "║     2 ║     5 ║     8 ║     3 │",
                                   "╠═══════╬═══════╬═══════╣───────┤",
                                   "║     3 ║       ║   999 ║     4 │",
                                   "╚═══════╩═══════╩═══════╝───────┤",
                                   "│     4 │     1 │     6 │     6 │",
                                   "└───────┴───────┴───────┴───────┘",
                                   "",
                                   "Расшифровка значений квадрата:",
                                   "Ячейка 1: характер, воля, упорство",
                                   "Ячейка 2: биоэнергетика, эмоциональность, чувственность",
                                   "Ячейка 3: точность, конкретность, аккуратность",
                                   "Ячейка 4: здоровье",
                                   "Ячейка 5: интуиция, ясновидение",
                                   "Ячейка 6: заземлённость, материальность, расчёт",
                                   "Ячейка 7: везение",
                                   "Ячейка 8: карма, долг, обязанность, ответственность",
                                   "Ячейка 9: ум, мудрость",
                                   "",
                                   "Нажмите любую клавишу для дополнительной расшифровки...",
                               }));
  // Filled to its last row without a line break, so nothing scrolls.
  EXPECT_EQ(run.waits[1].row, 25);
  EXPECT_EQ(run.waits[1].column, 56);
}

TEST(ResultScreens, screen_two_shows_the_same_table_and_the_line_legend) {
  const auto run = run_squarebox("x05031990\rab");
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_EQ(run.waits[2].text, screen(screen_two(table_05031990)));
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
  const auto run = run_squarebox("x11111911\rab");
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_EQ(run.waits[1].text, screen(screen_one(table)));
  EXPECT_EQ(run.waits[2].text, screen(screen_two(table)));
}

// 126 ones, the longest line the console takes: cell 1 holds 128 ones and
// its row of 155 characters wraps onto a second screen row.  Everything is
// shown whole; screen 1, one row too long, scrolls its header away.
TEST(ResultScreens, longest_word_is_shown_whole) {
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
  EXPECT_EQ(run.waits[1].text, screen(screen_one(table)));
  EXPECT_EQ(run.waits[2].text, screen(screen_two(table)));
}

}  // namespace
}  // namespace squarebox
