// squaregrid's screens by the names the browser tests know them by
// (tests/web.test.js), built from the definitions of its own tests.
#pragma once

#include "console/testing.hpp"
#include "squaregrid/squaregrid.hpp"
#include "squaregrid/tests/screens.hpp"

namespace squaregrid::screens {

inline console::testing::NamedScreens named_screens() {
  using console::testing::rows;
  // The title page as the console model draws it (its credit rows are
  // checked by place, not by text, in the program's tests).
  const auto title = console::testing::run_scripted(squaregrid::main, "x").waits.at(0).text;
  const auto break_title = console::testing::run_scripted(squaregrid::main, "\x03").last.text;
  // The prompt ends in a blank, which the screen's text form drops.
  const std::string prompt(kPrompt);
  // "^C" on row 25 and its line end move the page up one row more.
  Rows break_page = one_row_higher(one_row_higher(kPage12031985));
  break_page[23] = "^C";
  return {
      {"title", title},
      {"break_title", break_title},
      {"prompt", rows({prompt})},
      {"prompt_12", rows({prompt + "12"})},
      {"prompt_12031985", rows({prompt + "12031985"})},
      {"break_prompt_12", rows({prompt + "12^C"})},
      {"page_12031985", rows(one_row_higher(kPage12031985))},
      {"page_empty", rows(one_row_higher(kEmptyPage))},
      {"break_page_12031985", rows(break_page)},
  };
}

}  // namespace squaregrid::screens
