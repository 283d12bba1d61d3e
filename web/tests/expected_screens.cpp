// Prints, as one JSON object, the screens that the programs' own tests
// expect, built from the same definitions, for the browser tests to compare
// the page against.  Each screen is in the form of screen_text(): 25 UTF-8
// lines, trailing blanks removed.
//
// Run by node: `node expected_screens.js`.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/testing.hpp"
#include "squarebox/tests/screens.hpp"
#include "squaregrid/tests/screens.hpp"
#include "squaregrid/squaregrid.hpp"

namespace {

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

using Screens = std::vector<std::pair<std::string, std::string>>;

std::string object(const Screens& screens) {
  std::string out = "{";
  for (const auto& [name, text] : screens) {
    if (out.size() > 1) out += ",\n";
    out += quoted(name) + ": " + quoted(text);
  }
  return out + "}";
}

Screens squarebox_screens() {
  using namespace squarebox::screens;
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

Screens squaregrid_screens() {
  using namespace squaregrid::screens;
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

}  // namespace

int main() {
  const std::string json = "{\"squarebox\": " + object(squarebox_screens()) +
                           ",\n\"squaregrid\": " + object(squaregrid_screens()) + "}\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}
