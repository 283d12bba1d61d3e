// The lower bound that the benchmark holds the renderer's bytes against.
#include "lower_bound.hpp"

#include <gtest/gtest.h>

#include "console/cp866.hpp"

using bench::cursor_move_bytes;
using bench::frame_bound;
using bench::Position;
using console::Screen;
using namespace console::cp866::literals;

TEST(LowerBound, a_cursor_move_costs_its_shortest_control) {
  struct Case {
    Position from;
    Position to;
    std::size_t bytes;
    const char* control;
  };
  const Case cases[] = {
      {{5, 10}, {5, 10}, 0, "none: the cursor stands there"},
      {{5, 10}, {5, 1}, 1, "CR"},
      {{5, 10}, {5, 9}, 1, "BS"},
      {{5, 10}, {6, 10}, 1, "LF"},
      {{5, 10}, {6, 1}, 2, "CR LF"},
      {{5, 10}, {4, 10}, 2, "ESC M"},
      {{5, 10}, {5, 11}, 3, "ESC [ C"},
      {{5, 10}, {5, 40}, 5, "ESC [ 30 C"},
      {{5, 10}, {9, 10}, 4, "ESC [ 4 B"},
      {{5, 10}, {9, 1}, 4, "ESC [ 4 E"},
      {{3, 7}, {1, 1}, 3, "ESC [ H"},
      {{1, 1}, {12, 34}, 8, "ESC [ 12 ; 34 H"},
      {{5, 10}, {1, 30}, 6, "ESC [ ; 30 H"},
  };
  for (const Case& c : cases) EXPECT_EQ(cursor_move_bytes(c.from, c.to), c.bytes) << c.control;
}

TEST(LowerBound, changed_cells_cost_their_utf8_bytes_and_one_move_for_each_run) {
  const Screen blank;
  Screen next;
  next.write("ab"_cp866);  // at the cursor: no move
  next.move_to(3, 2);
  next.write("Ж┌"_cp866);  // one row down, same column: LF
  next.move_to(79, 3);
  next.write("z"_cp866);  // a run of its own further on
  const bench::Bound bound = frame_bound(blank, next);
  EXPECT_EQ(bound.glyph_bytes, 1u + 1u + 2u + 3u + 1u);
  EXPECT_EQ(bound.runs, 3u);
  EXPECT_EQ(bound.move_bytes, 0u + 1u + 7u);  // ESC [ 3 ; 79 H
  EXPECT_EQ(bound.reach_bytes, bound.move_bytes);
  EXPECT_EQ(bound.total(), 8u + 8u);
}

TEST(LowerBound, a_gap_costs_its_cells_sent_again_where_that_is_cheaper_than_a_move) {
  Screen shown;
  shown.move_to(4, 1);
  shown.write("ЖЖЖ"_cp866);  // columns 4 to 6 stay as they are
  shown.move_to(1, 1);
  Screen next = shown;
  next.write("a b"_cp866);  // column 2 stays blank: one byte beats ESC [ C
  next.move_to(7, 1);
  next.write("c"_cp866);  // three Cyrillic cells (6 B) lose to ESC [ 3 C
  const bench::Bound bound = frame_bound(shown, next);
  EXPECT_EQ(bound.runs, 3u);
  EXPECT_EQ(bound.glyph_bytes, 3u);
  EXPECT_EQ(bound.reach_bytes, 0u + 1u + 4u);
  EXPECT_EQ(bound.move_bytes, 0u + 3u + 4u);
}

TEST(LowerBound, an_unchanged_screen_costs_nothing_and_an_echo_only_its_character) {
  Screen shown;
  shown.write("Дата: "_cp866);
  EXPECT_EQ(frame_bound(shown, shown).total(), 0u);
  Screen typed = shown;
  typed.put('1');
  const bench::Bound echo = frame_bound(shown, typed);
  EXPECT_EQ(echo.runs, 1u);
  EXPECT_EQ(echo.total(), 1u);
}

TEST(LowerBound, a_run_ending_at_the_right_edge_leaves_the_cursor_on_column_80) {
  Screen shown;
  shown.move_to(80, 1);
  Screen next = shown;
  next.move_to(79, 1);
  next.write("xy"_cp866);  // columns 79 and 80 of row 1
  next.write("w"_cp866);   // column 1 of row 2
  // BS from column 80 back to 79; after the run the cursor stays on
  // column 80, so CR LF reaches row 2.
  const bench::Bound bound = frame_bound(shown, next);
  EXPECT_EQ(bound.runs, 2u);
  EXPECT_EQ(bound.move_bytes, 1u + 2u);
}
