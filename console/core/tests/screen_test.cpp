#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp866.hpp"
#include "console/testing.hpp"

using console::Screen;
using console::testing::rows;
using namespace console::cp866::literals;

namespace {

struct Cursor {
  int column;
  int row;
};

void expect_cursor(const Screen& s, Cursor c) {
  EXPECT_EQ(s.cursor_column(), c.column);
  EXPECT_EQ(s.cursor_row(), c.row);
}

}  // namespace

TEST(Screen, starts_blank_with_the_cursor_home) {
  Screen s;
  EXPECT_EQ(console::screen_text(s), rows({}));
  expect_cursor(s, {1, 1});
}

TEST(Screen, field_pads_short_texts_and_never_cuts_long_ones) {
  struct Case {
    std::string text;
    int width;
    std::string shown;
  };
  const Case cases[] = {
      {"abc", 6, "   abc"},
      {"abcdefg", 6, "abcdefg"},
      {"", 6, "      "},
      {"ab", 2, "ab"},
      {"ab", 0, "ab"},
  };
  for (const Case& c : cases) {
    Screen s;
    s.write_field(c.text, c.width);
    s.put('|');
    EXPECT_EQ(s.row(1).substr(0, c.shown.size() + 1), c.shown + "|") << c.text << " in " << c.width;
  }
}

TEST(Screen, number_fields_take_the_sign_and_never_cut) {
  Screen s;
  s.write_field(std::int16_t{-7}, 3);
  s.write_field(std::int16_t{12}, 1);
  s.write_field(std::int16_t{0}, 2);
  s.write_field(std::int16_t{-32768}, 2);
  EXPECT_EQ(s.row(1).substr(0, 13), " -712 0-32768");
}

TEST(Screen, moves_off_the_screen_are_ignored) {
  Screen s;
  s.move_to(10, 5);
  for (const auto& [column, row] : {std::pair{81, 5}, {0, 5}, {10, 26}, {10, 0}, {-1, -1}}) {
    s.move_to(column, row);
    expect_cursor(s, {10, 5});
  }
  s.move_to(80, 25);
  expect_cursor(s, {80, 25});
}

TEST(Screen, text_ending_in_column_80_then_a_line_end_goes_two_rows_down) {
  Screen s;
  s.move_to(71, 3);
  s.write("0123456789");
  expect_cursor(s, {1, 4});
  s.line_end();
  expect_cursor(s, {1, 5});
}

TEST(Screen, writing_wraps_after_column_80_and_line_breaks_end_lines) {
  Screen s;
  s.move_to(79, 1);
  s.write("abc\nd");
  EXPECT_EQ(console::screen_text(s),
            rows({"                                                                              ab", "c", "d"}));
  expect_cursor(s, {2, 3});
}

TEST(Screen, line_end_on_row_25_scrolls_everything_up_one_row) {
  Screen s;
  for (int r = 1; r <= 25; ++r) {
    s.move_to(1, r);
    s.write("row " + std::to_string(r));
  }
  s.line_end();
  expect_cursor(s, {1, 25});
  std::string expected;
  for (int r = 2; r <= 25; ++r) expected += "row " + std::to_string(r) + "\n";
  EXPECT_EQ(console::screen_text(s), expected);  // row 25 is blank
}

TEST(Screen, wrap_after_column_80_of_row_25_scrolls_too) {
  Screen s;
  s.write("top");
  s.move_to(80, 25);
  s.write("xy");
  EXPECT_EQ(
      console::screen_text(s),
      rows({"", "", "", "", "", "",
            "", "", "", "", "", "",
            "", "", "", "", "", "",
            "", "", "", "", "", "                                                                               x",
            "y"}));
  expect_cursor(s, {2, 25});
}

TEST(Screen, clear_blanks_all_and_sends_the_cursor_home) {
  Screen s;
  s.move_to(40, 12);
  s.write("text");
  s.clear();
  EXPECT_EQ(console::screen_text(s), rows({}));
  expect_cursor(s, {1, 1});
}

TEST(Screen, rub_out_steps_back_across_a_wrap) {
  Screen s;
  s.move_to(80, 2);
  s.write("ab");
  s.rub_out();
  s.rub_out();
  EXPECT_EQ(console::screen_text(s), rows({}));
  expect_cursor(s, {80, 2});
  s.move_to(1, 1);
  s.rub_out();
  expect_cursor(s, {1, 1});
}

TEST(Screen, rub_out_blanks_the_cell_before_the_cursor_and_no_other) {
  Screen s;
  s.write("abcd");
  s.move_to(3, 1);  // on the "c"
  s.rub_out();
  EXPECT_EQ(console::screen_text(s), rows({"a cd"}));
  expect_cursor(s, {2, 1});
}

// The helpers that tests write their expected screens with count columns
// as the screen does, one cell a character, and give screen_text()'s form.
TEST(ExpectedScreens, rows_and_writing_over_a_row_count_cells_as_the_screen_does) {
  Screen s;
  s.write("Ж┌ab  "_cp866);
  s.move_to(5, 2);
  s.write("ёx"_cp866);
  EXPECT_EQ(console::screen_text(s), rows({"Ж┌ab    ", console::testing::write_over("", 5, "ёx")}));
  EXPECT_EQ(console::testing::write_over("Ж┌abcd", 3, "ёЁ"), "Ж┌ёЁcd");
  EXPECT_EQ(console::testing::write_over("Ж", 3, "┌"), "Ж ┌");
  EXPECT_THROW(rows(std::vector<std::string>(26)), std::invalid_argument);
}
