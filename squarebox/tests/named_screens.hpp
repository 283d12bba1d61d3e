// squarebox's screens by the names the browser tests know them by
// (tests/web.test.js), built from the definitions of its own tests.
#pragma once

#include "console/testing.hpp"
#include "squarebox/tests/screens.hpp"

namespace squarebox::screens {

inline console::testing::NamedScreens named_screens() {
  using console::testing::rows;
  const Rows prompt_only = {kPrompt};
  return {
      {"title", rows(kTitleScreen)},
      {"prompt", rows(prompt_only)},
      {"prompt_0503", rows({kPrompt + "0503"})},
      {"prompt_empty_line_05031990", rows({kPrompt, "05031990"})},
      {"screen_one", rows(result_screen_1(kTable05031990))},
      {"screen_two", rows(result_screen_2(kTable05031990))},
      {"screen_one_12", rows(result_screen_1(kTable12))},
      {"screen_two_12", rows(result_screen_2(kTable12))},
      {"break_title", rows(with_break(kTitleScreen))},
      {"break_prompt", rows(with_break(prompt_only))},
      {"break_prompt_0503", rows(with_break({kPrompt + "0503"}))},
      {"break_prompt_typed", rows(with_break({kPrompt + "1 2Яё"}))},
      {"break_screen_one", rows(with_break(result_screen_1(kTable05031990)))},
      {"break_screen_two", rows(with_break(result_screen_2(kTable05031990)))},
  };
}

}  // namespace squarebox::screens
