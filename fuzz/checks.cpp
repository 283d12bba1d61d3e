#include "checks.hpp"

#include <cstdio>
#include <cstdlib>

#include "utf8.hpp"

namespace fuzz {

void invariant_broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

void require_screen_text(std::string_view text) {
  int lines = 1;
  int characters = 0;
  Utf8Reader reader(text);
  while (!reader.done()) {
    const char32_t c = reader.next();
    FUZZ_REQUIRE(c != kInvalidUtf8);
    if (c == '\n') {
      ++lines;
      characters = 0;
      continue;
    }
    FUZZ_REQUIRE(!is_control(c));
    FUZZ_REQUIRE(++characters <= console::kColumns);
  }
  FUZZ_REQUIRE(lines == console::kRows);
}

void require_screen(const console::Screen& screen) {
  FUZZ_REQUIRE(screen.cursor_column() >= 1 && screen.cursor_column() <= console::kColumns);
  FUZZ_REQUIRE(screen.cursor_row() >= 1 && screen.cursor_row() <= console::kRows);
  for (int row = 1; row <= console::kRows; ++row) {
    FUZZ_REQUIRE(screen.row(row).size() == static_cast<std::size_t>(console::kColumns));
    // A cell holding a line break would split a row in two in the text form.
    FUZZ_REQUIRE(screen.row(row).find('\n') == std::string_view::npos);
  }
  require_screen_text(console::screen_text(screen));
}

int sum_of(std::string_view text, int (*value_of)(char)) {
  int sum = 0;
  for (const char c : text) sum += value_of(c);
  return sum;
}

bool is_decimal_text_of(const std::string& text, int value) { return text == std::to_string(value); }

}  // namespace fuzz
