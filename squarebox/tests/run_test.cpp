// The whole run on scripted keys: title screen, date, both result screens, exit.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens.hpp"

namespace squarebox {
namespace {

using console::testing::rows;
using namespace screens;

TEST(TitleScreen, is_written_whole_and_waits_after_its_last_dot) {
  const auto run = run_squarebox("x05031990\rab");
  ASSERT_FALSE(run.waits.empty());
  EXPECT_EQ(run.waits[0].text, rows(kTitleScreen));
  EXPECT_EQ(run.waits[0].row, 17);
  EXPECT_EQ(run.waits[0].column, 41);
}

TEST(Run, normal_run_ends_with_status_0_and_result_screen_2_left_standing) {
  const auto run = run_squarebox("x05031990\rab");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_EQ(run.last.text, rows(result_screen_2(kTable05031990)));
  EXPECT_EQ(run.last.row, 24);
  EXPECT_EQ(run.last.column, 34);
}

// Each run is stopped with Ctrl-C at the prompt, so the screen shows what
// the title key and the typing left there.  A pause after the title key
// keeps a lone Esc from being the Alt of the Ctrl-C.
TEST(TitleScreen, its_key_leaves_nothing_at_the_prompt) {
  const std::vector<std::string> title_keys = {"x",
                                               "5",
                                               " ",
                                               "\r",
                                               "\t",
                                               "\x1b",
                                               "\x1bOP" /* F1 */,
                                               "\x1b[15~" /* F5 */,
                                               "\x1b[A" /* Up */,
                                               "\x1b[2~" /* Insert */};
  for (const std::string& key : title_keys) {
    SCOPED_TRACE("title key " + key.substr(key[0] == '\x1b' ? 1 : 0));
    const auto run = console::testing::run_typed(squarebox::main, {key, "\x03"});
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.waits.size(), 1u);
    EXPECT_EQ(run.last.text, rows(with_break({kPrompt})));
  }
}

TEST(Run, the_date_is_echoed_right_after_the_prompt) {
  const auto run = run_squarebox("x05031990\x03");
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.last.text, rows(with_break({kPrompt + "05031990"})));
}

TEST(Run, blank_and_empty_lines_keep_the_prompt_waiting) {
  const auto run = run_squarebox("x   \r\r\t \r\x03");
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.waits.size(), 1u);  // no result screen yet
  EXPECT_EQ(run.last.text, rows(with_break({kPrompt, "", "", ""})));
}

TEST(Run, the_first_word_typed_is_the_date) {
  const Rows table_dotted = {
      "┌───────────────────────────────┐",
      "│                             4 │",
      "╔═══════╦═══════╦═══════╗───────┤",
      "║   111 ║       ║       ║     3 │",
      "╠═══════╬═══════╬═══════╣───────┤",
      "║   222 ║    55 ║       ║     5 │",
      "╠═══════╬═══════╬═══════╣───────┤",
      "║    33 ║       ║    99 ║     4 │",
      "╚═══════╩═══════╩═══════╝───────┤",
      "│     8 │     2 │     2 │     7 │",
      "└───────┴───────┴───────┴───────┘",
  };
  const Rows table_empty = {
      "┌───────────────────────────────┐",
      "│                             1 │",
      "╔═══════╦═══════╦═══════╗───────┤",
      "║     1 ║       ║       ║     1 │",
      "╠═══════╬═══════╬═══════╣───────┤",
      "║       ║     5 ║       ║     1 │",
      "╠═══════╬═══════╬═══════╣───────┤",
      "║       ║     6 ║     9 ║     2 │",
      "╚═══════╩═══════╩═══════╝───────┤",
      "│     1 │     2 │     1 │     3 │",
      "└───────┴───────┴───────┴───────┘",
  };
  struct Case {
    std::string typed;
    const Rows& table;
  };
  const std::vector<Case> cases = {
      {"12 05 1990\r", kTable12},
      {"  12\t05\r", kTable12},
      {"\r   \r05031990\r", kTable05031990},
      {"\x1b[A0599\x7f\x7f"
       "031990 \r",
       kTable05031990},  // Up types nothing, Backspace takes back
      {"12.05.1990\r", table_dotted},
      {"\x04", table_empty},  // the input ends before a word: the empty word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("typed " + c.typed);
    const auto run = run_squarebox("x" + c.typed + "ab");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.waits.size(), 3u);
    EXPECT_EQ(run.waits[1].text, rows(result_screen_1(c.table)));
  }
}

// If the rest of the line " 05 1990" counted as key presses, both result
// screens would be passed at once and the run would end before Ctrl-C.
TEST(Run, the_rest_of_the_date_line_is_no_key_press) {
  const auto run = run_squarebox("x12 05 1990\ra\x03");
  EXPECT_EQ(run.status, 255);
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_EQ(run.waits[1].text, rows(result_screen_1(kTable12)));
  EXPECT_EQ(run.last.text, rows(with_break(result_screen_2(kTable12))));
}

TEST(Break, ctrl_c_ends_the_run_with_status_255_wherever_it_is_pressed) {
  struct Case {
    std::string keys;
    Rows screen_before;
  };
  const std::vector<Case> cases = {
      {"\x03", kTitleScreen},
      {"x\x03", {kPrompt}},
      {"x0503\x03", {kPrompt + "0503"}},
      {"x05031990\r\x03", result_screen_1(kTable05031990)},  // the line end scrolls
      {"x05031990\ra\x03", result_screen_2(kTable05031990)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("keys " + c.keys);
    const auto run = run_squarebox(c.keys);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.last.text, rows(with_break(c.screen_before)));
  }
}

}  // namespace
}  // namespace squarebox
