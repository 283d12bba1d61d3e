// The whole run on scripted keys: title page, date, result page, exit.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/cp866.hpp"
#include "console/testing.hpp"
#include "screens.hpp"
#include "squaregrid/squaregrid.hpp"

namespace squaregrid {
namespace {

using console::testing::rows;
using console::testing::run_scripted;
using screens::one_row_higher;
using screens::Rows;

constexpr int kCreditRows[] = {3, 14, 22};
constexpr int kCreditColumns[] = {15, 30, 20};

// A recorded screen's rows, each as code page 866 cells.
std::vector<std::string> cells_of(const std::string& screen_text) {
  std::vector<std::string> out;
  for (std::size_t from = 0;;) {
    const std::size_t to = screen_text.find('\n', from);
    out.push_back(console::cp866::from_utf8(screen_text.substr(from, to - from)));
    if (to == std::string::npos) return out;
    from = to + 1;
  }
}

// A recorded screen with the credit rows blanked, `rows_up` rows higher.
std::string without_credits(const std::string& screen_text, int rows_up = 0) {
  std::vector<std::string> lines = cells_of(screen_text);
  for (std::string& line : lines) line = console::cp866::to_utf8(line);
  for (const int row : kCreditRows) lines.at(static_cast<std::size_t>(row - 1 - rows_up)).clear();
  return rows(lines);
}

TEST(TitlePage, stands_at_its_fixed_places_with_the_cursor_on_row_25) {
  const auto run = run_scripted(squaregrid::main, "x");
  ASSERT_FALSE(run.waits.empty());
  const auto& title = run.waits.front();
  EXPECT_EQ(without_credits(title.text), rows(screens::kTitleWithoutCredits));
  EXPECT_EQ(title.column, 1);
  EXPECT_EQ(title.row, 25);
}

TEST(TitlePage, credit_rows_start_at_their_columns_and_end_before_column_80) {
  const auto run = run_scripted(squaregrid::main, "x");
  ASSERT_FALSE(run.waits.empty());
  const std::vector<std::string> title = cells_of(run.waits.front().text);
  for (int i = 0; i < 3; ++i) {
    const std::string& row = title.at(static_cast<std::size_t>(kCreditRows[i] - 1));
    const auto column = static_cast<std::size_t>(kCreditColumns[i]);
    EXPECT_EQ(row.find_first_not_of(' '), column - 1) << "row " << kCreditRows[i];
    EXPECT_LT(row.size(), 80u) << "row " << kCreditRows[i];
  }
  EXPECT_NE(title.at(21).find("2026"), std::string::npos);
}

TEST(Run, date_12031985_ends_on_the_page_one_row_higher_and_exits_0) {
  const auto run = run_scripted(squaregrid::main, "x12031985\ry");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.waits.size(), 2u);
  const auto& page = run.waits[1];
  EXPECT_EQ(page.text, rows(one_row_higher(screens::kPage12031985)));
  EXPECT_EQ(page.column, 1);
  EXPECT_EQ(page.row, 25);
  EXPECT_EQ(run.last.text, page.text);  // nothing is written after the last key
}

TEST(Run, empty_line_goes_straight_on_to_a_page_of_empty_cells_and_zero_sums) {
  const auto run = run_scripted(squaregrid::main, "x\ry");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(run.waits[1].text, rows(one_row_higher(screens::kEmptyPage)));
}

TEST(Run, the_127th_character_of_the_date_is_refused) {
  // 126 blanks fill the line; the 9 after them would show in the grid.
  const auto run = run_scripted(squaregrid::main, "x" + std::string(126, ' ') + "9\ry");
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(run.waits[1].text, rows(one_row_higher(screens::kEmptyPage)));
}

class KeyOnTitlePage : public ::testing::TestWithParam<std::string_view> {};

TEST_P(KeyOnTitlePage, ends_the_wait_and_types_nothing_into_the_date) {
  const auto run = run_scripted(squaregrid::main, std::string(GetParam()) + "12031985\ry");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(run.waits[1].text, rows(one_row_higher(screens::kPage12031985)));
}

INSTANTIATE_TEST_SUITE_P(FunctionAndCursorKeys, KeyOnTitlePage,
                         ::testing::Values("\x1bOP",     // F1
                                           "\x1b[15~",   // F5
                                           "\x1b[[A",    // F1 of the Linux console
                                           "\x1b[A",     // Up
                                           "\x1b[1~"));  // Home

TEST(Break, ctrl_c_writes_caret_c_at_the_cursor_and_ends_the_run_with_status_255) {
  // "^C" on row 25 and its line end move the screen up one row more.
  const auto caret_c_on_row_25 = [](const Rows& screen) {
    Rows moved = one_row_higher(screen);
    moved[23] = "^C";
    return moved;
  };
  struct Case {
    std::string keys;  // the keys after Ctrl-C are never read
    std::size_t waits;
    Rows last;
    bool title;  // the title page, its credit rows (moved up one) left out
    int row;
  };
  const std::vector<Case> cases = {
      {"\x03"
       "12031985\r",
       1,
       caret_c_on_row_25(screens::kTitleWithoutCredits),
       true,
       25},
      {"x12\x03"
       "031985\r",
       1,
       {std::string(screens::kPrompt) + "12^C"},
       false,
       2},
      // Under the page, which has moved up one row.
      {"x12031985\r\x03", 2, caret_c_on_row_25(one_row_higher(screens::kPage12031985)), false, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("keys " + c.keys);
    const auto run = run_scripted(squaregrid::main, c.keys);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.waits.size(), c.waits);
    EXPECT_EQ(c.title ? without_credits(run.last.text, 1) : run.last.text, rows(c.last));
    EXPECT_EQ(run.last.row, c.row);
    EXPECT_EQ(run.last.column, 1);
  }
}

}  // namespace
}  // namespace squaregrid
