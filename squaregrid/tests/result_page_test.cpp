// The result page drawn over the prompt screen, before its closing line ends.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/cp866.hpp"
#include "console/testing.hpp"
#include "screens.hpp"
#include "squaregrid/result_page.hpp"
#include "squaregrid/square.hpp"

namespace squaregrid {
namespace {

using console::testing::rows;
using screens::kDashes;

// The screen after the page is drawn over what the prompt leaves behind:
// the prompt and the date on row 1, the cursor at the start of row 2.
std::string page_for(std::string_view date) {
  console::testing::ScriptedKeys no_keys("");
  console::testing::RecordingDisplay display;
  console::Console con(no_keys, display);
  con.write(console::cp866::from_utf8(screens::kPrompt));
  con.write(date);
  con.line_end();
  draw_result_page(con, compute_square(date));
  return console::screen_text(con.screen());
}

struct PageCase {
  std::string date;
  screens::Grid grid;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << "typed \"" << c.date << '"'; }

class GridRows : public ::testing::TestWithParam<PageCase> {};

// The page stands over the prompt at its fixed places, the grid filling
// rows 5 to 15 under the legends.
TEST_P(GridRows, fill_rows_5_to_15_under_the_legends) {
  const PageCase& c = GetParam();
  const std::string row1 = std::string(screens::kPrompt) + c.date;
  EXPECT_EQ(page_for(c.date), rows(screens::page_before_scroll(row1, "", screens::title_and_grid(c.grid))));
}

// The grids drawn as the page shows them.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Dates, GridRows,
    ::testing::Values(
        PageCase{"12031985", screens::kGrid12031985},
        PageCase{"", screens::kEmptyGrid},
        // A cell of eight ones is written whole and widens its row to 28
        // characters; the separators stay 25.
        PageCase{"11111111",
                 {kDashes, ":     :     :     : * 0*:",
                  kDashes, ":11111111:     :     :< 8 >:",
                  kDashes, ":     :     :   88:< 2 >:",
                  kDashes, ":     :   66:     :< 2 >:",
                  kDashes, ":= 8 =:= 2 =:= 2 =: *8* :",
                  kDashes}},
        // Six ones widen row 8; sums of 10 widen row 14, the one of the
        // diagonal 1,5,9 past its field of 1.
        PageCase{" 12031985",
                 {kDashes, ":     :     :     : * 2*:",
                  kDashes, ":111111:     :     :< 6 >:",
                  kDashes, ":  222:    5:    8:< 5 >:",
                  kDashes, ":    3:     :  999:< 4 >:",
                  kDashes, ":=10 =:= 1 =:= 4 =: *10* :",
                  kDashes}}));
// clang-format on

TEST(ResultPage, grid_row_past_column_80_pushes_later_rows_down_under_fixed_legends) {
  // The longest line: 126 ones.  The echo fills row 1 after the prompt,
  // row 2 and 8 columns of row 3, which the square's title covers.  Cell 1
  // holds 128 ones, so row 8 runs on into row 9 and every later grid row
  // stands one row lower; sums of 100 and more are written whole.
  const std::string ones(126, '1');
  const std::string long_row = ":" + std::string(128, '1') + ":    4:    7:<130 >:";
  const std::string expected = rows(screens::page_before_scroll(std::string(screens::kPrompt) + std::string(38, '1'),
                                                                std::string(80, '1'),
                                                                {"КВАДРАТ ПИФАГОРА",
                                                                 "",
                                                                 kDashes,
                                                                 ":     :     :     : * 1*:",
                                                                 kDashes,
                                                                 long_row.substr(0, 80),
                                                                 long_row.substr(80),
                                                                 kDashes,
                                                                 ":   22:     :     :< 2 >:",
                                                                 kDashes,
                                                                 ":     :    6:    9:< 2 >:",
                                                                 kDashes,
                                                                 ":=130 =:= 2 =:= 2 =: *129* :",
                                                                 kDashes}));
  EXPECT_EQ(page_for(ones), expected);
}

}  // namespace
}  // namespace squaregrid
