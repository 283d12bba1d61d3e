// The text dump's pages, as a file would get them.
#include "console/text_dump.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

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
  EXPECT_EQ(out.take(), "");
  dump.key_wait(screen);
  EXPECT_EQ(out.take(), "\n  Ж┌" + std::string(23, '\n') + "\n\f\n");
  dump.finish(screen);
  EXPECT_EQ(out.take(), "");  // just written
  screen.clear();
  dump.finish(screen);
  EXPECT_EQ(out.take(), blank_rows + "\n\f\n");
  dump.line_wait(screen);
  EXPECT_EQ(out.take(), "");  // only a dump read as it comes shows the prompts
}

TEST(TextDump, read_as_it_comes_it_shows_the_screen_at_each_line_read_too) {
  console::testing::StringSink out;
  console::TextDumpDisplay dump(out, true);
  console::testing::ScriptedKeys keys("x\r12\r ");
  console::run_program(
      [](console::Console& con) {
        con.wait_key();
        con.write("Date: "_cp866);
        con.read_word();  // an empty line, then the word: the prompt once
        con.wait_key();
      },
      keys, dump);
  const auto page = [](std::initializer_list<std::string_view> rows) { return console::testing::rows(rows) + "\n\f\n"; };
  EXPECT_EQ(out.sent, page({}) + page({"Date:"}) + page({"Date:", "12"}));
}
