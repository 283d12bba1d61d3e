// What every fuzz target checks besides the absence of crashes: an invariant
// that does not hold aborts, and libFuzzer keeps the input that broke it.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace fuzz {

[[noreturn]] void invariant_broken(const char* what, const char* file, int line);

// The text form of a screen (screen_text, the dump's pages, the recorded
// shots) is 25 lines of valid UTF-8, each of at most 80 characters and none
// a control character that a terminal would act on.
void require_screen_text(std::string_view text);

// The model's cursor is on the screen, and its text form is well formed.
void require_screen(const console::Screen& screen);

// For the computations' targets: the sum of `value_of` over the text's
// characters, in int (no 16-bit arithmetic, so an overflow shows), and
// whether `text` is the decimal form of `value`.
int sum_of(std::string_view text, int (*value_of)(char));
bool is_decimal_text_of(const std::string& text, int value);

}  // namespace fuzz

#define FUZZ_REQUIRE(condition) ((condition) ? (void)0 : ::fuzz::invariant_broken(#condition, __FILE__, __LINE__))
