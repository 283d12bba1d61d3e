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
#include "expected_screens.hpp"  // squarebox's
#include "screens.hpp"           // squaregrid's
#include "squaregrid.hpp"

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
  using namespace squarebox::expected;
  const Rows prompt_only = {prompt};
  return {
      {"title", screen(title_screen())},
      {"prompt", screen(prompt_only)},
      {"prompt_0503", screen({prompt + "0503"})},
      {"prompt_empty_line_05031990", screen({prompt, "05031990"})},
      {"screen_one", screen(screen_one(table_05031990))},
      {"screen_two", screen(screen_two(table_05031990))},
      {"screen_one_12", screen(screen_one(table_12))},
      {"screen_two_12", screen(screen_two(table_12))},
      {"break_title", screen(with_break(title_screen()))},
      {"break_prompt", screen(with_break(prompt_only))},
      {"break_prompt_0503", screen(with_break({prompt + "0503"}))},
      {"break_prompt_typed", screen(with_break({prompt + "1 2Яё"}))},
      {"break_screen_one", screen(with_break(screen_one(table_05031990)))},
      {"break_screen_two", screen(with_break(screen_two(table_05031990)))},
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
  const std::string prompt_alone = prompt.substr(0, prompt.find_last_not_of(' ') + 1);
  return {
      {"title", title},
      {"break_title", break_title},
      {"prompt", rows({prompt_alone})},
      {"prompt_12", rows({prompt + "12"})},
      {"prompt_12031985", rows({prompt + "12031985"})},
      {"break_prompt_12", rows({prompt + "12^C"})},
      {"page_12031985", one_row_higher(kPage12031985)},
      {"page_empty", one_row_higher(kEmptyPage)},
      {"break_page_12031985", with_row(one_row_higher(one_row_higher(kPage12031985)), 24, "^C")},
  };
}

}  // namespace

int main() {
  const std::string json = "{\"squarebox\": " + object(squarebox_screens()) +
                           ",\n\"squaregrid\": " + object(squaregrid_screens()) + "}\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}
