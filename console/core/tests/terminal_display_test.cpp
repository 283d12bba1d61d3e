// The terminal display's bytes, as a terminal would get them.
#include "console/terminal_display.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/cp866.hpp"
#include "console/testing.hpp"

using console::Encoding;
using console::Screen;
using console::TerminalDisplay;
using console::testing::RecordingTerminal;
using namespace console::cp866::literals;

namespace {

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
  EXPECT_EQ(terminal_.drain_sent(), "\x1b[?7l\x1b[4l\x1b[?6l\x1b[H\x1b[2J\x1b[2;3HЖ┌");
}

TEST_F(TerminalDisplayTest, unchanged_screen_sends_nothing_and_an_echo_sends_the_character_alone) {
  screen_.write("Дата: "_cp866);
  display_.present(screen_);
  terminal_.drain_sent();
  display_.present(screen_);
  EXPECT_EQ(terminal_.drain_sent(), "");
  screen_.put('1');
  display_.present(screen_);
  EXPECT_EQ(terminal_.drain_sent(), "1");
  screen_.rub_out();
  display_.present(screen_);
  EXPECT_EQ(terminal_.drain_sent(), "\x1b[7G \x1b[7G");
}

// The restore sequence that a signal or a closed window writes is the one
// for the frame last sent, and none is left once the display has put the
// terminal back itself.
TEST_F(TerminalDisplayTest, finish_leaves_the_cursor_on_a_fresh_row_with_modes_restored) {
  screen_.move_to(1, 7);
  screen_.write("last"_cp866);
  screen_.move_to(1, 3);
  display_.present(screen_);
  terminal_.drain_sent();
  EXPECT_EQ(terminal_.restore_sequence, "\x1b[8;1H\x1b[?7h");
  display_.finish(screen_);
  EXPECT_EQ(terminal_.drain_sent(), "\x1b[8;1H\x1b[?7h");
  EXPECT_EQ(terminal_.restore_sequence, "");
}

TEST_F(TerminalDisplayTest, finish_with_the_bottom_row_used_scrolls_one_row) {
  screen_.move_to(1, 25);
  screen_.write("bottom"_cp866);
  screen_.move_to(1, 1);
  display_.present(screen_);
  terminal_.drain_sent();
  display_.finish(screen_);
  EXPECT_EQ(terminal_.drain_sent(), "\x1b[25;1H\r\n\x1b[?7h");
}
