// The squarebox computation on any text of up to 126 bytes (the longest
// line the console reads), whatever its bytes.
//
// Each step is checked against the one before it: the stripped text is the
// text without its zeros, the working numbers are the sums they are said to
// be (computed here without 16-bit arithmetic, so an overflow shows), the
// texts are their decimal forms, the digit counts add up to the digits of
// `series`, and the table holds the cells and the line sums where the result
// screens look for them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checks.hpp"
#include "squarebox/square.hpp"

namespace {

using fuzz::is_decimal_text_of;

int value_of(char c) { return static_cast<std::int8_t>(c) - '0'; }

int value_sum(std::string_view text) { return fuzz::sum_of(text, value_of); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 126) return 0;
  const std::string typed(reinterpret_cast<const char*>(data), size);
  const squarebox::Square s = squarebox::compute_square(typed);

  std::string stripped;
  for (const char c : typed)
    if (c != '0') stripped += c;
  FUZZ_REQUIRE(s.a == stripped);

  FUZZ_REQUIRE(s.a1 == value_sum(stripped));
  FUZZ_REQUIRE(is_decimal_text_of(s.a1str, s.a1));
  FUZZ_REQUIRE(s.a2 == value_sum(s.a1str));
  FUZZ_REQUIRE(is_decimal_text_of(s.a2str, s.a2));
  // An empty text's first character is its terminator, which counts -48.
  const int first = stripped.empty() ? -'0' : value_of(stripped.front());
  FUZZ_REQUIRE(s.a3 == s.a1 - 2 * first);
  FUZZ_REQUIRE(is_decimal_text_of(s.a3str, s.a3));
  FUZZ_REQUIRE(s.a4 == value_sum(s.a3str));
  FUZZ_REQUIRE(is_decimal_text_of(s.a4str, s.a4));
  FUZZ_REQUIRE(s.series == stripped + s.a1str + s.a2str + s.a3str + s.a4str);

  int digits = 0;
  int counted = 0;
  for (const char c : s.series) digits += c >= '0' && c <= '9';
  for (int d = 0; d <= 9; ++d) {
    const auto n = static_cast<std::size_t>(s.num[static_cast<std::size_t>(d)]);
    std::size_t occurrences = 0;
    for (const char c : s.series) occurrences += c == '0' + d;
    FUZZ_REQUIRE(n == occurrences);
    counted += static_cast<int>(n);
    const std::string& cell = s.fq[static_cast<std::size_t>(d)];
    FUZZ_REQUIRE(cell == (d == 0 ? std::string() : std::string(n, static_cast<char>('0' + d))));
  }
  FUZZ_REQUIRE(counted == digits);

  for (int column = 1; column <= 3; ++column)
    for (int row = 1; row <= 3; ++row)
      FUZZ_REQUIRE(s.quard.at(column, row) == s.fq[static_cast<std::size_t>(3 * (column - 1) + row)]);

  const auto sum_of = [&](int d1, int d2, int d3) {
    const auto n = [&](int d) { return static_cast<int>(s.num[static_cast<std::size_t>(d)]); };
    return std::to_string(n(d1) + n(d2) + n(d3));
  };
  FUZZ_REQUIRE(s.quard.at(4, 1) == sum_of(1, 4, 7));
  FUZZ_REQUIRE(s.quard.at(4, 2) == sum_of(2, 5, 8));
  FUZZ_REQUIRE(s.quard.at(4, 3) == sum_of(3, 6, 9));
  FUZZ_REQUIRE(s.quard.at(1, 4) == sum_of(1, 2, 3));
  FUZZ_REQUIRE(s.quard.at(2, 4) == sum_of(4, 5, 6));
  FUZZ_REQUIRE(s.quard.at(3, 4) == sum_of(7, 8, 9));
  FUZZ_REQUIRE(s.quard.at(4, 4) == sum_of(1, 5, 9));
  FUZZ_REQUIRE(s.spec_quard == sum_of(3, 5, 7));
  return 0;
}
