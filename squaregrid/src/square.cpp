/*
 * Turns a typed date into numbers, digit cells and line sums. Digit sums are taken from the date
 * and from the decimal texts of earlier results, all texts are joined into one series, and the
 * cells sorted from it supply the sums.
 */
#include "squaregrid/square.hpp"

#include <string>

namespace squaregrid {
namespace {

Text decimal_text(std::int16_t value) { return std::to_string(value); }

std::int16_t line_sum(const std::array<Text, 10>& fq, std::size_t first, std::size_t second, std::size_t third) {
  // Cell sizes count occurrences, not digit values: cells "11", "" and "7" give 3.
  return static_cast<std::int16_t>(fq[first].size() + fq[second].size() + fq[third].size());
}

}  // namespace

std::int16_t digitsum(std::string_view text) {
  int sum = 0;
  for (const char c : text) sum += value_of(c);
  return static_cast<std::int16_t>(sum);
}

Square compute_square(std::string_view typed) {
  Text date;
  append(date, typed);

  Square s;
  s.a1 = digitsum(date);
  s.a1str = decimal_text(s.a1);
  s.a2 = digitsum(s.a1str);

  // The first character as typed: a leading zero or blank gives 0.
  const std::int16_t first = date.empty() ? std::int16_t{0} : value_of(date.front());
  // For 12031985, a1 is 29 and a2 is 11; a3 is 29 - 2 * 1 = 27, so a4 is 9.
  s.a3 = static_cast<std::int16_t>(s.a1 - 2 * first);
  s.a3str = decimal_text(s.a3);
  s.a4 = digitsum(s.a3str);  // the minus sign of a negative a3 counts 0
  s.a2str = decimal_text(s.a2);
  s.a4str = decimal_text(s.a4);

  // The date goes first, so one of 255 characters fills the series and the numbers are dropped.
  append(s.series, date);
  append(s.series, s.a1str);
  append(s.series, s.a2str);
  append(s.series, s.a3str);
  append(s.series, s.a4str);

  for (const char c : s.series) append(s.fq[static_cast<std::size_t>(value_of(c))], std::string_view(&c, 1));

  s.sum357 = line_sum(s.fq, 3, 5, 7);
  s.sum147 = line_sum(s.fq, 1, 4, 7);
  s.sum258 = line_sum(s.fq, 2, 5, 8);
  s.sum369 = line_sum(s.fq, 3, 6, 9);
  s.sum159 = line_sum(s.fq, 1, 5, 9);
  s.sum789 = line_sum(s.fq, 7, 8, 9);
  s.sum456 = line_sum(s.fq, 4, 5, 6);
  s.sum123 = line_sum(s.fq, 1, 2, 3);
  return s;
}

}  // namespace squaregrid
