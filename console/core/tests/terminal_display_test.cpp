// The terminal display's bytes and the text dump's pages, as a terminal or
// a file would get them.
#include "console/terminal_display.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/cp866.hpp"
#include "console/renderer.hpp"
#include "console/testing.hpp"
#include "console/text_dump.hpp"

using console::Encoding;
using console::Screen;
using console::TerminalDisplay;
using namespace console::cp866::literals;

namespace {

// A terminal of 80×25 that keeps what it was sent, for the test to take.
class RecordingTerminal : public console::TerminalOutput {
 public:
  void write(std::string_view bytes) override { sent_ += bytes; }
  console::TerminalSize size() const override { return {console::kRows, console::kColumns}; }
  void keep_restore_sequence(std::string_view bytes) override { restore_sequence = bytes; }
  std::string take() { return std::exchange(sent_, {}); }
  std::string restore_sequence;

 private:
  std::string sent_;
};

class TerminalDisplayTest : public ::testing::Test {
 protected:
  RecordingTerminal terminal_;
  TerminalDisplay display_{terminal_, Encoding::utf8_encoding()};
  Screen screen_;
};

}  // namespace

TEST_F(TerminalDisplayTest, first_frame_clears_then_draws_only_what_is_not_blank) {
  screen_.move_to(3, 2);
  screen_.write("Ж┌"_cp866);
  display_.present(screen_);
  EXPECT_EQ(terminal_.take(), "\x1b[?7l\x1b[4l\x1b[?6l\x1b[H\x1b[2J\x1b[2;3HЖ┌");
}

TEST_F(TerminalDisplayTest, unchanged_screen_sends_nothing_and_an_echo_sends_the_character_alone) {
  screen_.write("Дата: "_cp866);
  display_.present(screen_);
  terminal_.take();
  display_.present(screen_);
  EXPECT_EQ(terminal_.take(), "");
  screen_.put('1');
  display_.present(screen_);
  EXPECT_EQ(terminal_.take(), "1");
  screen_.rub_out();
  display_.present(screen_);
  EXPECT_EQ(terminal_.take(), "\x1b[7G \x1b[7G");
}

TEST(Renderer, gaps_of_up_to_three_cells_are_sent_again_and_longer_ones_jumped) {
  struct Case {
    std::string_view row;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"a b", "a b\x1b[1G"},
      {"a  b", "a  b\x1b[1G"},
      {"a   b", "a   b\x1b[1G"},
      {"a    b", "a\x1b[6Gb\x1b[1G"},
  };
  for (const Case& c : cases) {
    console::Renderer renderer(Encoding::utf8_encoding());
    Screen screen;
    renderer.frame(screen);
    screen.write(c.row);
    screen.move_to(1, 1);
    EXPECT_EQ(renderer.frame(screen), c.bytes) << '"' << c.row << '"';
  }
}

// The restore sequence that a signal or a closed window writes is the one
// for the frame last sent, and none is left once the display has put the
// terminal back itself.
TEST_F(TerminalDisplayTest, finish_leaves_the_cursor_on_a_fresh_row_with_modes_restored) {
  screen_.move_to(1, 7);
  screen_.write("last"_cp866);
  screen_.move_to(1, 3);
  display_.present(screen_);
  terminal_.take();
  EXPECT_EQ(terminal_.restore_sequence, "\x1b[8;1H\x1b[?7h");
  display_.finish(screen_);
  EXPECT_EQ(terminal_.take(), "\x1b[8;1H\x1b[?7h");
  EXPECT_EQ(terminal_.restore_sequence, "");
}

TEST_F(TerminalDisplayTest, finish_with_the_bottom_row_used_scrolls_one_row) {
  screen_.move_to(1, 25);
  screen_.write("bottom"_cp866);
  screen_.move_to(1, 1);
  display_.present(screen_);
  terminal_.take();
  display_.finish(screen_);
  EXPECT_EQ(terminal_.take(), "\x1b[25;1H\r\n\x1b[?7h");
}

// The text dump is what the end-to-end tests take their expected screens
// from: each page is the screen as text, then a line break, a form feed and
// a line break.
TEST(TextDump, writes_the_screen_at_each_wait_and_at_the_end_only_when_it_changed) {
  struct StringSink : console::ByteSink {
    void write(std::string_view bytes) override { sent += bytes; }
    std::string take() { return std::exchange(sent, {}); }
    std::string sent;
  } out;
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

// Read as it comes (a dumb terminal), the dump ends at the prompt at each
// line read, and what is typed there follows it as it is typed: the user
// sees the prompt last and their keys after it.
TEST(TextDump, read_as_it_comes_it_shows_the_prompt_last_and_the_keys_typed_after_it) {
  struct StringSink : console::ByteSink {
    void write(std::string_view bytes) override { sent += bytes; }
    std::string sent;
  };
  const auto page = [](std::initializer_list<std::string_view> rows) { return console::testing::rows(rows) + "\n\f\n"; };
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
  const Case cases[] = {
      {"typed ahead", {"x\r12\r "}, page({}) + "Title\n\nDate: \n12\n" + page({"Title", "", "Done:"})},
      // A read may bring a rub-out and a key at once.
      {"typed key by key", {"x", "1", "2", "\x7f" "4", "\x7f\x7f", "\xD0\x96", "3", "\r", " "},
       page({}) + "Title\n\nDate: 12\b \b4\b \b\b \bЖ3\n" + page({"Title", "", "Done:"})},
      // The end of the input at the prompt: the shell's prompt comes on a line of its own.
      {"no date at all", {"x"}, page({}) + "Title\n\nDate: \n" + page({"Title", "", "Done:"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StringSink out;
    console::TextDumpDisplay dump(out, true);
    console::testing::ScriptedKeys keys(c.bursts);
    console::run_program(program, keys, dump);
    EXPECT_EQ(out.sent, c.shown);
  }
}
