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
#include "square/program_screens.hpp"
#include "square/programs.hpp"

namespace {

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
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

std::string object(const console::testing::NamedScreens& screens) {
  std::string out = "{";
  for (const auto& [name, text] : screens) {
    if (out.size() > 1) out += ",\n";
    out += quoted(name) + ": " + quoted(text);
  }
  return out + "}";
}

}  // namespace

int main() {
  std::string json;
#define SQUARE_PROGRAM_SCREENS(program, result_screens) \
  json += (json.empty() ? "{" : ",\n") + quoted(#program) + ": " + object(program::screens::named_screens());
  SQUARE_FOR_EACH_PROGRAM(SQUARE_PROGRAM_SCREENS)
#undef SQUARE_PROGRAM_SCREENS
  json += "}\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  return 0;
}
