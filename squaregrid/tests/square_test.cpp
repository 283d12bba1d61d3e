// The square of a typed line: working numbers, digit string, cells, sums.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "squaregrid/square.hpp"

namespace squaregrid {
namespace {

struct Case {
  std::string date;
  std::int16_t a1, a2, a3, a4;
  std::string a1str, a2str, a3str, a4str;
  std::string series;
  std::array<std::string, 10> fq;
  // In the order the sums are computed: 357, 147, 258, 369, 159, 789, 456, 123.
  std::array<std::int16_t, 8> sums;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "typed \"" << c.date << '"'; }

std::array<std::int16_t, 8> sums_of(const Square& s) {
  return {s.sum357, s.sum147, s.sum258, s.sum369, s.sum159, s.sum789, s.sum456, s.sum123};
}

class SquareOfTypedLine : public ::testing::TestWithParam<Case> {};

TEST_P(SquareOfTypedLine, gives_every_value_cell_and_sum) {
  const Case& c = GetParam();
  const Square s = compute_square(c.date);
  EXPECT_EQ(s.a1, c.a1);
  EXPECT_EQ(s.a2, c.a2);
  EXPECT_EQ(s.a3, c.a3);
  EXPECT_EQ(s.a4, c.a4);
  EXPECT_EQ(s.a1str, c.a1str);
  EXPECT_EQ(s.a2str, c.a2str);
  EXPECT_EQ(s.a3str, c.a3str);
  EXPECT_EQ(s.a4str, c.a4str);
  EXPECT_EQ(s.series, c.series);
  EXPECT_EQ(s.fq, c.fq);
  EXPECT_EQ(sums_of(s), c.sums);
}

// A case a row, its fields lined up across them.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Dates, SquareOfTypedLine,
    ::testing::Values(
        // First character 1: a3 = 29 - 2.
        Case{"12031985", 29, 11, 27, 9, "29", "11", "27", "9", "120319852911279",
             {"0", "1111", "222", "3", "", "5", "", "7", "8", "999"},
             {3, 5, 5, 4, 8, 5, 1, 8}},
        // A leading zero is the first character and counts 0: a3 = a1.
        Case{"05041987", 34, 7, 34, 7, "34", "7", "34", "7", "05041987347347",
             {"00", "1", "", "33", "444", "5", "", "777", "8", "9"},
             {6, 7, 2, 3, 3, 5, 4, 3}},
        // Nothing typed: four zeros, every sum 0.
        Case{"", 0, 0, 0, 0, "0", "0", "0", "0", "0000",
             {"0000", "", "", "", "", "", "", "", "", ""},
             {0, 0, 0, 0, 0, 0, 0, 0}},
        // a3 goes negative; its minus sign goes to cell 0 and a4 ignores it.
        Case{"9", 9, 9, -9, 9, "9", "9", "-9", "9", "999-99",
             {"-", "", "", "", "", "", "", "", "", "99999"},
             {0, 0, 0, 5, 5, 5, 0, 0}},
        Case{"30011000", 5, 5, -1, 1, "5", "5", "-1", "1", "3001100055-11",
             {"00000-", "1111", "", "3", "", "55", "", "", "", ""},
             {3, 4, 2, 1, 6, 0, 2, 5}},
        // A leading blank is the first character: it counts 0 and goes to cell 0.
        Case{" 12031985", 29, 11, 29, 11, "29", "11", "29", "11", " 1203198529112911",
             {" 0", "111111", "222", "3", "", "5", "", "", "8", "999"},
             {2, 6, 5, 4, 10, 4, 1, 10}},
        // Letters count 0 and gather in cell 0.
        Case{"1a2b", 3, 3, 1, 1, "3", "3", "1", "1", "1a2b3311",
             {"ab", "111", "2", "33", "", "", "", "", "", ""},
             {2, 3, 1, 2, 3, 0, 0, 6}},
        Case{"11111111", 8, 8, 6, 6, "8", "8", "6", "6", "111111118866",
             {"", "11111111", "", "", "", "", "66", "", "88", ""},
             {0, 8, 2, 2, 8, 2, 2, 8}}));
// clang-format on

TEST(DigitSum, adds_the_digits_and_counts_everything_else_as_zero) {
  EXPECT_EQ(digitsum(""), 0);
  EXPECT_EQ(digitsum("1234567890"), 45);
  EXPECT_EQ(digitsum("-9 +9x"), 18);
  EXPECT_EQ(digitsum("\xff\x80"
                     "7"),
            7);  // bytes of the upper half count 0
}

TEST(SquareTexts, series_keeps_its_first_255_characters) {
  // 250 ones: a1 250, a2 7, a3 248, a4 14.  The series has room for 250 + "250"
  // + "7" + the "2" of "248"; the rest of a3 and all of a4 are dropped.
  const Square s = compute_square(std::string(250, '1'));
  EXPECT_EQ(s.a1, 250);
  EXPECT_EQ(s.a3, 248);
  EXPECT_EQ(s.a4, 14);
  EXPECT_EQ(s.series, std::string(250, '1') + "25072");
  EXPECT_EQ(s.fq[1].size(), 250u);
  EXPECT_EQ(s.fq[2], "22");
  EXPECT_EQ(s.fq[4], "");
  EXPECT_EQ(s.fq[8], "");
  EXPECT_EQ(s.sum147, 251);  // 250 ones and the 7
}

TEST(SquareTexts, a_date_longer_than_a_text_counts_its_first_255_characters) {
  const Square s = compute_square(std::string(255, '1') + "999");
  EXPECT_EQ(s.a1, 255);
  EXPECT_EQ(s.series, std::string(255, '1'));
  EXPECT_EQ(s.fq[9], "");
}

}  // namespace
}  // namespace squaregrid
