// The text dump's pages, as a file would get them.
#include "console/text_dump.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp866.hpp"
#include "console/testing.hpp"

using console::Screen;
using namespace console::cp866::literals;

// The text dump is what the end-to-end tests take their expected screens
// from: each page is the screen as text, then a line break, a form feed and
// a line break.
TEST(TextDump, writes_the_screen_at_each_wait_and_at_the_end_only_when_it_changed) {
  console::testing::StringSink out;
  console::TextDumpDisplay dump(out);
  Screen screen;
  const std::string blank_rows(24, '\n');
  screen.move_to(3, 2);
  screen.write("Ж┌ "_cp866);
  dump.present(screen);
  EXPECT_EQ(out.drain_sent(), "");
  dump.key_wait(screen);
  EXPECT_EQ(out.drain_sent(), "\n  Ж┌" + std::string(23, '\n') + "\n\f\n");
  dump.finish(screen);
  EXPECT_EQ(out.drain_sent(), "");  // just written
  screen.clear();
  dump.finish(screen);
  EXPECT_EQ(out.drain_sent(), blank_rows + "\n\f\n");
  screen.write("Date: "_cp866);
  dump.line_wait(screen);
  dump.line_edited(screen, "1", true);
  dump.present(screen);
  EXPECT_EQ(out.drain_sent(), "");  // only a dump read as it comes shows the prompts
}

// Read as it comes (a dumb terminal), the dump ends at the prompt at each
// line read, and what is typed there follows it as it is typed: the user
// sees the prompt last and their keys after it.
TEST(TextDump, read_as_it_comes_it_shows_the_prompt_last_and_the_keys_typed_after_it) {
  const auto page = [](std::initializer_list<std::string_view> rows) {
    return console::testing::rows(rows) + "\n\f\n";
  };
  const auto program = [](console::Console& con) {
    con.wait_key();
    con.write("Title\n\nDate: "_cp866);
    con.read_word();  // an empty line, then the word: the prompt once
    con.clear();
    con.write("Title\n\nDone: "_cp866);  // where the line was: no line read now
    con.wait_key();
  };
  struct Case {
    const char* what;
    std::vector<std::string_view> bursts;
    std::string shown;
  };
  const std::string long_line(78, '1');  // after the prompt's 6 columns
  const Case cases[] = {
      {"typed ahead", {"x\r12\r "}, page({}) + "Title\n\nDate: \n12\n" + page({"Title", "", "Done:"})},
      // A read may bring a rub-out and a key at once.
      {"typed key by key",
       {"x",
        "1",
        "2",
        "\x7f"
        "4",
        "\x7f\x7f",
        "\xD0\x96",
        "3",
        "\r",
        " "},
       page({}) + "Title\n\nDate: 12\b \b4\b \b\b \bЖ3\n" + page({"Title", "", "Done:"})},
      // The end of the input at the prompt: the shell's prompt comes on a line of its own.
      {"no date at all", {"x"}, page({}) + "Title\n\nDate: \n" + page({"Title", "", "Done:"})},
      // Past the row's end the terminal wraps the echo as the screen wraps the line.
      {"typed past the row's end",
       {"x", long_line, "2", "\x7f", "3", "\t", "\r", " "},  // a tab shows as a blank
       page({}) + "Title\n\nDate: " + std::string(long_line) + "2\b \b3 \n" + page({"Title", "", "Done:"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console::testing::StringSink out;
    console::TextDumpDisplay dump(out, true);
    console::testing::ScriptedKeys keys(c.bursts);
    console::run_program(program, keys, dump);
    EXPECT_EQ(out.sent, c.shown);
  }
}
