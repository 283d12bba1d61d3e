#include "squarebox/square.hpp"

#include <string_view>
#include <utility>

namespace squarebox {
namespace {

// A character counts as its code page 866 byte, taken as a signed 8-bit
// number, less the code of "0": the digits count their value, "-" counts
// -3, "." -2, and the Cyrillic letters (0x80 and up) count below zero.
std::int16_t value_of(char c) { return static_cast<std::int16_t>(static_cast<std::int8_t>(c) - '0'); }

std::int16_t value_sum(std::string_view text) {
  std::int16_t sum = 0;
  for (const char c : text) sum = static_cast<std::int16_t>(sum + value_of(c));
  return sum;
}

void count_digits(const std::string& series, std::array<std::int16_t, 10>& num) {
  for (const char c : series)
    if (c >= '0' && c <= '9') ++num[static_cast<std::size_t>(c - '0')];
}

void build_cell_texts(const std::array<std::int16_t, 10>& num, std::array<std::string, 10>& fq) {
  for (std::int16_t d = 1; d <= 9; ++d)
    for (std::int16_t n = 0; n < num[static_cast<std::size_t>(d)]; ++n) fq[static_cast<std::size_t>(d)] += intochar(d);
}

// Column c, row r receives the cell of digit 3 * (c - 1) + r: the digits
// 1-2-3 run down the first column, 4-5-6 the second, 7-8-9 the third.
void place_cells(const std::array<std::string, 10>& fq, Quard& quard) {
  std::int16_t fq_count = 1;
  for (int column = 1; column <= 3; ++column)
    for (int row = 1; row <= 3; ++row) {
      quard.at(column, row) = fq[static_cast<std::size_t>(fq_count)];
      ++fq_count;
    }
}

std::string line_sum(const std::array<std::int16_t, 10>& num, int d1, int d2, int d3) {
  const auto count = [&](int d) { return num[static_cast<std::size_t>(d)]; };
  return intochar(static_cast<std::int16_t>(count(d1) + count(d2) + count(d3)));
}

void place_line_sums(const std::array<std::int16_t, 10>& num, Quard& quard, std::string& spec_quard) {
  quard.at(4, 1) = line_sum(num, 1, 4, 7);
  quard.at(4, 2) = line_sum(num, 2, 5, 8);
  quard.at(4, 3) = line_sum(num, 3, 6, 9);
  quard.at(1, 4) = line_sum(num, 1, 2, 3);
  quard.at(2, 4) = line_sum(num, 4, 5, 6);
  quard.at(3, 4) = line_sum(num, 7, 8, 9);
  quard.at(4, 4) = line_sum(num, 1, 5, 9);
  spec_quard = line_sum(num, 3, 5, 7);
}

}  // namespace

std::string& zechar(std::string& text) {
  std::erase(text, '0');
  return text;
}

std::string intochar(std::int16_t value) { return std::to_string(value); }

Square compute_square(std::string a) {
  Square s;
  s.a = std::move(zechar(a));

  s.a1 = value_sum(s.a);
  s.a1str = intochar(s.a1);
  s.a2 = value_sum(s.a1str);
  s.a2str = intochar(s.a2);

  // The first character of an empty text is its terminating character,
  // code 0, which counts -48 (s.a[0] is that character then).
  s.a3 = static_cast<std::int16_t>(s.a1 - 2 * value_of(s.a[0]));
  s.a3str = intochar(s.a3);
  s.a4 = value_sum(s.a3str);  // a minus sign counts -3 here too
  s.a4str = intochar(s.a4);

  s.series = s.a + s.a1str + s.a2str + s.a3str + s.a4str;
  count_digits(s.series, s.num);
  build_cell_texts(s.num, s.fq);
  place_cells(s.fq, s.quard);
  place_line_sums(s.num, s.quard, s.spec_quard);
  return s;
}

}  // namespace squarebox
