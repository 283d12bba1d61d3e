// The square of a typed date: the four working numbers, the digit string,
// the ten cells and the eight line sums.  Pure computation.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "squaregrid/text.hpp"

namespace squaregrid {

// The members keep the reading's traditional names (a1 to a4, their texts
// a1str to a4str, fq), so that each step is found under the name it has
// wherever the reading is explained.
struct Square {
  std::int16_t a1 = 0;              // digitsum of the date
  std::int16_t a2 = 0;              // digitsum of the text of a1
  std::int16_t a3 = 0;              // a1 less twice the value of the date's first character
  std::int16_t a4 = 0;              // digitsum of the text of a3
  Text a1str, a2str, a3str, a4str;  // a1 to a4 as decimal texts

  Text series;  // the date, then the texts of a1, a2, a3 and a4

  // Cell d holds every character of `series` whose value is d, in the order
  // met: the digit d repeated for d from 1 to 9; cell 0 takes the zeros and
  // every character that is no digit.
  std::array<Text, 10> fq;

  // Each the number of times its three digits occur in `series`.
  std::int16_t sum357 = 0;
  std::int16_t sum147 = 0;
  std::int16_t sum258 = 0;
  std::int16_t sum369 = 0;
  std::int16_t sum159 = 0;
  std::int16_t sum789 = 0;
  std::int16_t sum456 = 0;
  std::int16_t sum123 = 0;
};

// What a character counts for: 0 to 9 for a digit, 0 for anything else.
constexpr std::int16_t value_of(char c) {
  return c >= '0' && c <= '9' ? static_cast<std::int16_t>(c - '0') : std::int16_t{0};
}

// The sum of the values of the characters of `text`; 0 for an empty text.
std::int16_t digitsum(std::string_view text);

// The square of `date` exactly as typed (blanks and leading zeros count as
// characters of value 0).  A date longer than a text holds keeps its first
// 255 characters.
Square compute_square(std::string_view date);

}  // namespace squaregrid
