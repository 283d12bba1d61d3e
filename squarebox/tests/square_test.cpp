#include "squarebox/square.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "console/cp866.hpp"

namespace squarebox {
namespace {

using namespace console::cp866::literals;

struct WorkedValues {
  std::string_view typed;  // code page 866 bytes
  std::string_view stripped;
  std::int16_t a1, a2, a3, a4;
  std::string_view series;
  std::array<std::string_view, 9> cells;    // digits 1 to 9
  std::array<std::string_view, 3> rows;     // lines 1,4,7 / 2,5,8 / 3,6,9
  std::array<std::string_view, 3> columns;  // lines 1,2,3 / 4,5,6 / 7,8,9
  std::string_view diagonal_159;
  std::string_view diagonal_357;
  std::int16_t zeros;  // zeros of the number texts, counted but shown nowhere
};

// A Cyrillic letter counts below zero: "Я" is byte 0x9F, -97 as a signed byte.
constexpr std::string_view cyrillic_word = "Я1"_cp866;
constexpr std::string_view cyrillic_series = "Я1-144614611"_cp866;

// The first five are the reference dates; the rest are the cases where a
// reading most easily goes wrong: a negative a4, zeros in the number texts,
// a typed minus sign, Latin and Cyrillic letters, a nine-character cell and
// the empty word of an input that ended before a word.
// A case a row, its fields lined up across them.
// clang-format off
const std::vector<WorkedValues> worked_values = {
    {"05031990", "53199", 27, 9, 17, 8, "53199279178",
     {"11", "2", "3", "", "5", "", "77", "8", "999"}, {"4", "3", "4"}, {"4", "1", "6"}, "6", "4", 0},
    {"09012000", "912", 12, 3, -6, 3, "912123-63",
     {"11", "22", "33", "", "", "6", "", "", "9"}, {"2", "2", "4"}, {"6", "1", "1"}, "3", "2", 0},
    {"09042000", "942", 15, 6, -3, 0, "942156-30",
     {"1", "2", "3", "4", "5", "6", "", "", "9"}, {"2", "2", "3"}, {"3", "3", "1"}, "3", "2", 1},
    {"12.05.1990", "12.5.199", 23, 5, 21, 3, "12.5.199235213",
     {"111", "222", "33", "", "55", "", "", "", "99"}, {"3", "5", "4"}, {"8", "2", "2"}, "7", "4", 0},
    {"00000000", "", 0, 0, 96, 15, "009615",
     {"1", "", "", "", "5", "6", "", "", "9"}, {"1", "1", "2"}, {"1", "2", "1"}, "3", "1", 2},
    {"91111111", "91111111", 16, 7, -2, -1, "91111111167-2-1",
     {"111111111", "2", "", "", "", "6", "7", "", "9"}, {"10", "1", "2"}, {"10", "1", "2"}, "10", "1", 0},
    {"55", "55", 10, 1, 0, 0, "5510100",
     {"11", "", "", "", "55", "", "", "", ""}, {"2", "2", "0"}, {"2", "2", "0"}, "4", "2", 3},
    {"-5", "-5", 2, 2, 8, 8, "-52288",
     {"", "22", "", "", "5", "", "", "88", ""}, {"0", "5", "0"}, {"2", "1", "2"}, "1", "1", 0},
    {"A1", "A1", 18, 9, -16, 4, "A1189-164",
     {"111", "", "", "4", "", "6", "", "8", "9"}, {"4", "1", "2"}, {"3", "2", "2"}, "4", "0", 0},
    {cyrillic_word, cyrillic_word, -144, 6, 146, 11, cyrillic_series,
     {"11111", "", "", "444", "", "66", "", "", ""}, {"8", "0", "2"}, {"5", "5", "0"}, "5", "0", 0},
    {"11111911", "11111911", 16, 7, 14, 5, "11111911167145",
     {"111111111", "", "", "4", "5", "6", "7", "", "9"}, {"11", "1", "2"}, {"9", "3", "2"}, "11", "2", 0},
    {"", "", 0, 0, 96, 15, "009615",
     {"1", "", "", "", "5", "6", "", "", "9"}, {"1", "1", "2"}, {"1", "2", "1"}, "3", "1", 2},
};
// clang-format on

TEST(SquareComputation, worked_values_give_their_numbers_cells_and_sums) {
  for (const WorkedValues& w : worked_values) {
    SCOPED_TRACE("typed \"" + console::cp866::to_utf8(w.typed) + "\"");
    const Square s = compute_square(std::string(w.typed));

    EXPECT_EQ(s.a, w.stripped);
    EXPECT_EQ(s.a1, w.a1);
    EXPECT_EQ(s.a2, w.a2);
    EXPECT_EQ(s.a3, w.a3);
    EXPECT_EQ(s.a4, w.a4);
    EXPECT_EQ(s.a1str + s.a2str + s.a3str + s.a4str,
              std::to_string(w.a1) + std::to_string(w.a2) + std::to_string(w.a3) + std::to_string(w.a4));
    EXPECT_EQ(s.series, w.series);
    EXPECT_EQ(s.num[0], w.zeros);
    EXPECT_EQ(s.fq[0], "");
    for (std::size_t d = 1; d <= 9; ++d) EXPECT_EQ(s.fq[d], w.cells[d - 1]) << "cell " << d;

    // The table: the digits 1-2-3 run down the first column, 4-5-6 the
    // second, 7-8-9 the third; the row sums stand in column 4, the column
    // sums in row 4, the diagonal 1,5,9 in the corner.
    for (int row = 1; row <= 3; ++row) {
      const auto r = static_cast<std::size_t>(row - 1);
      EXPECT_EQ(s.quard.at(1, row), w.cells[r]) << "row " << row;
      EXPECT_EQ(s.quard.at(2, row), w.cells[3 + r]) << "row " << row;
      EXPECT_EQ(s.quard.at(3, row), w.cells[6 + r]) << "row " << row;
      EXPECT_EQ(s.quard.at(4, row), w.rows[r]) << "row " << row;
    }
    for (int column = 1; column <= 3; ++column)
      EXPECT_EQ(s.quard.at(column, 4), w.columns[static_cast<std::size_t>(column - 1)]) << "column " << column;
    EXPECT_EQ(s.quard.at(4, 4), w.diagonal_159);
    EXPECT_EQ(s.spec_quard, w.diagonal_357);
  }
}

// The console's line holds at most 126 characters, and a character counts
// between -176 (byte 0x80) and 79 (byte 0x7F).  At those extremes every
// number still fits 16 bits, and the whole word stands in the series.
TEST(SquareComputation, longest_words_of_extreme_characters_do_not_overflow) {
  constexpr char lowest = '\x80';  // "А": 0x80 as a signed byte is -128
  constexpr char highest = '\x7F';
  struct Extreme {
    std::string word;
    std::int16_t a1, a2, a3, a4;
    std::string_view numbers;  // a1str to a4str
  };
  const std::vector<Extreme> extremes = {
      {std::string(126, lowest), -22176, 15, -21824, 14, "-2217615-2182414"},
      {std::string(126, highest), 9954, 27, 9796, 31, "995427979631"},
      {highest + std::string(125, lowest), -21921, 12, -22079, 17, "-2192112-2207917"},
      {lowest + std::string(125, highest), 9699, 33, 10051, 7, "969933100517"},
  };
  for (const Extreme& e : extremes) {
    SCOPED_TRACE("a1 " + std::to_string(e.a1));
    // The same sums in plain int arithmetic, which cannot overflow here.
    int wide_a1 = 0;
    for (const char c : e.word) wide_a1 += static_cast<signed char>(c) - 48;
    const int wide_a3 = wide_a1 - 2 * (static_cast<signed char>(e.word[0]) - 48);
    ASSERT_EQ(wide_a1, e.a1);
    ASSERT_EQ(wide_a3, e.a3);

    const Square s = compute_square(e.word);
    EXPECT_EQ(s.a1, e.a1);
    EXPECT_EQ(s.a2, e.a2);
    EXPECT_EQ(s.a3, e.a3);
    EXPECT_EQ(s.a4, e.a4);
    EXPECT_EQ(s.series, e.word + std::string(e.numbers));
  }
}

TEST(SquareComputation, zechar_strips_every_zero_in_place) {
  std::string text = "0102.0.0300";
  std::string& result = zechar(text);
  EXPECT_EQ(&result, &text);
  EXPECT_EQ(text, "12..3");
}

}  // namespace
}  // namespace squarebox
