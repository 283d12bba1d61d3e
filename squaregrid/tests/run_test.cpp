// The whole run on scripted keys: title page, date, result page, exit.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/testing.hpp"
#include "screens.hpp"
#include "squaregrid/squaregrid.hpp"

namespace squaregrid {
namespace {

using console::testing::rows;
using console::testing::run_scripted;

constexpr int kCreditRows[] = {3, 14, 22};
constexpr int kCreditColumns[] = {15, 30, 20};

const std::string kTitleWithoutCredits = rows({
    "", "", "", "", "", "", "", "", "", "", "",
    "                             ЧИСЛОВОЙ КВАДРАТ ПИФАГОРА",
    "", "", "", "", "", "", "", "", "", "", "",
    "                                            Нажми на любую клавишу",
});

std::string row_of(const std::string& screen, int row) {
  std::size_t from = 0;
  for (int r = 1; r < row; ++r) from = screen.find('\n', from) + 1;
  return screen.substr(from, screen.find('\n', from) - from);
}

std::string without_credits(std::string screen, int rows_up = 0) {
  for (const int row : kCreditRows) screen = screens::with_row(screen, row - rows_up, "");
  return screen;
}

TEST(TitlePage, stands_at_its_fixed_places_with_the_cursor_on_row_25) {
  const auto run = run_scripted(squaregrid::main, "x");
  ASSERT_FALSE(run.waits.empty());
  const auto& title = run.waits.front();
  EXPECT_EQ(without_credits(title.text), kTitleWithoutCredits);
  EXPECT_EQ(title.column, 1);
  EXPECT_EQ(title.row, 25);
}

TEST(TitlePage, credit_rows_start_at_their_columns_and_end_before_column_80) {
  const auto run = run_scripted(squaregrid::main, "x");
  ASSERT_FALSE(run.waits.empty());
  const std::string& title = run.waits.front().text;
  for (int i = 0; i < 3; ++i) {
    const std::u32string row = screens::characters(row_of(title, kCreditRows[i]));
    const auto column = static_cast<std::size_t>(kCreditColumns[i]);
    EXPECT_EQ(row.find_first_not_of(U' '), column - 1) << "row " << kCreditRows[i];
    EXPECT_LT(row.size(), 80u) << "row " << kCreditRows[i];
  }
  EXPECT_NE(row_of(title, 22).find("2026"), std::string::npos);
}

TEST(Run, date_12031985_ends_on_the_page_one_row_higher_and_exits_0) {
  const auto run = run_scripted(squaregrid::main, "x12031985\ry");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.waits.size(), 2u);
  const auto& page = run.waits[1];
  EXPECT_EQ(page.text, screens::one_row_higher(screens::kPage12031985));
  EXPECT_EQ(page.column, 1);
  EXPECT_EQ(page.row, 25);
  EXPECT_EQ(run.last.text, page.text);  // nothing is written after the last key
}

TEST(Run, empty_line_goes_straight_on_to_a_page_of_empty_cells_and_zero_sums) {
  const auto run = run_scripted(squaregrid::main, "x\ry");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(run.waits[1].text, screens::one_row_higher(screens::kEmptyPage));
}

TEST(Run, the_127th_character_of_the_date_is_refused) {
  // 126 blanks fill the line; the 9 after them would show in the grid.
  const auto run = run_scripted(squaregrid::main, "x" + std::string(126, ' ') + "9\ry");
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(run.waits[1].text, screens::one_row_higher(screens::kEmptyPage));
}

class KeyOnTitlePage : public ::testing::TestWithParam<std::string_view> {};

TEST_P(KeyOnTitlePage, ends_the_wait_and_types_nothing_into_the_date) {
  const auto run = run_scripted(squaregrid::main, std::string(GetParam()) + "12031985\ry");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(run.waits[1].text, screens::one_row_higher(screens::kPage12031985));
}

INSTANTIATE_TEST_SUITE_P(FunctionAndCursorKeys, KeyOnTitlePage,
                         ::testing::Values("\x1bOP",     // F1
                                           "\x1b[15~",   // F5
                                           "\x1b[[A",    // F1 of the Linux console
                                           "\x1b[A",     // Up
                                           "\x1b[1~"));  // Home

TEST(Break, ctrl_c_at_the_title_page_writes_caret_c_and_exits_255) {
  const auto run = run_scripted(squaregrid::main, "\x03" "12031985\r");
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.waits.size(), 1u);
  // "^C" on row 25 and its line end move the title page up one row.
  const std::string expected =
      screens::with_row(screens::one_row_higher(kTitleWithoutCredits), 24, "^C");
  EXPECT_EQ(without_credits(run.last.text, 1), expected);
  EXPECT_EQ(run.last.row, 25);
}

TEST(Break, ctrl_c_at_the_prompt_writes_caret_c_after_the_typed_date_and_exits_255) {
  const auto run = run_scripted(squaregrid::main, "x12\x03" "031985\r");
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.last.text, rows({"Введите дату рождения в формате ДДММГГГГ: 12^C"}));
  EXPECT_EQ(run.last.column, 1);
  EXPECT_EQ(run.last.row, 2);
}

TEST(Break, ctrl_c_at_the_last_wait_writes_caret_c_under_the_page_and_exits_255) {
  const auto run = run_scripted(squaregrid::main, "x12031985\r\x03");
  EXPECT_EQ(run.status, 255);
  const std::string expected = screens::with_row(
      screens::one_row_higher(screens::one_row_higher(screens::kPage12031985)), 24, "^C");
  EXPECT_EQ(run.last.text, expected);
}

}  // namespace
}  // namespace squaregrid
