// The squaregrid computation on any text: up to 126 bytes, the longest
// line the console reads, and past 255 too, where a text keeps its first
// 255 characters.
//
// Each step is checked against the one before it: the working numbers are
// the digit sums they are said to be, the texts their decimal forms,
// `series` the date and the four texts, every character of `series` lands
// in exactly one cell, cells 1 to 9 hold only their own digit, and each
// line sum counts its three cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checks.hpp"
#include "squaregrid/square.hpp"

namespace {

using fuzz::is_decimal_text_of;

int value_of(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

int digit_sum(std::string_view text) { return fuzz::sum_of(text, value_of); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 300) return 0;
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  const squaregrid::Square s = squaregrid::compute_square(typed);
  const std::string date(typed.substr(0, squaregrid::kMaxText));

  FUZZ_REQUIRE(s.a1 == digit_sum(date));
  FUZZ_REQUIRE(is_decimal_text_of(s.a1str, s.a1));
  FUZZ_REQUIRE(s.a2 == digit_sum(s.a1str));
  FUZZ_REQUIRE(is_decimal_text_of(s.a2str, s.a2));
  const int first = date.empty() ? 0 : value_of(date.front());
  FUZZ_REQUIRE(s.a3 == s.a1 - 2 * first);
  FUZZ_REQUIRE(is_decimal_text_of(s.a3str, s.a3));
  FUZZ_REQUIRE(s.a4 == digit_sum(s.a3str));
  FUZZ_REQUIRE(is_decimal_text_of(s.a4str, s.a4));

  const std::string joined = date + s.a1str + s.a2str + s.a3str + s.a4str;
  FUZZ_REQUIRE(s.series == joined.substr(0, squaregrid::kMaxText));
  if (size <= 126) FUZZ_REQUIRE(s.series == joined);  // nothing is cut at the console's line length

  std::size_t in_cells = 0;
  std::string others;
  for (const char c : s.series)
    if (value_of(c) == 0) others += c;
  for (int d = 0; d <= 9; ++d) {
    const std::string& cell = s.fq[static_cast<std::size_t>(d)];
    in_cells += cell.size();
    if (d == 0) {
      FUZZ_REQUIRE(cell == others);
    } else {
      const auto occurrences = static_cast<std::size_t>(std::count(s.series.begin(), s.series.end(), '0' + d));
      FUZZ_REQUIRE(cell == std::string(occurrences, static_cast<char>('0' + d)));
    }
  }
  FUZZ_REQUIRE(in_cells == s.series.size());

  const auto count = [&](int d1, int d2, int d3) {
    const auto n = [&](int d) { return static_cast<int>(s.fq[static_cast<std::size_t>(d)].size()); };
    return n(d1) + n(d2) + n(d3);
  };
  FUZZ_REQUIRE(s.sum147 == count(1, 4, 7));
  FUZZ_REQUIRE(s.sum258 == count(2, 5, 8));
  FUZZ_REQUIRE(s.sum369 == count(3, 6, 9));
  FUZZ_REQUIRE(s.sum123 == count(1, 2, 3));
  FUZZ_REQUIRE(s.sum456 == count(4, 5, 6));
  FUZZ_REQUIRE(s.sum789 == count(7, 8, 9));
  FUZZ_REQUIRE(s.sum159 == count(1, 5, 9));
  FUZZ_REQUIRE(s.sum357 == count(3, 5, 7));
  // Rows and columns each cover the nine digits once.
  FUZZ_REQUIRE(s.sum147 + s.sum258 + s.sum369 == s.sum123 + s.sum456 + s.sum789);
  FUZZ_REQUIRE(s.sum123 + s.sum456 + s.sum789 == static_cast<int>(s.series.size() - s.fq[0].size()));
  return 0;
}
