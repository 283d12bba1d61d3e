// Line and word reads and key waits on scripted keys, screens compared whole.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cp866.hpp"
#include "console/testing.hpp"

using console::Console;
using console::Key;
using console::testing::RecordingDisplay;
using console::testing::rows;
using console::testing::run_scripted;
using console::testing::run_typed;
using namespace console::cp866::literals;

namespace {

// A little program: a prompt, one read, the result shown in brackets, a wait.
struct ReadAndShow {
  bool word;
  std::vector<std::string> results;
  void operator()(Console& con) {
    con.write("> "_cp866);
    const std::string got = word ? con.read_word() : con.read_line();
    results.push_back(console::cp866::to_utf8(got));
    con.write("["_cp866);
    con.write(got);
    con.write("]"_cp866);
    con.wait_key();
  }
};

struct ReadResult {
  std::string text;
  console::testing::Run run;
};

ReadResult read(bool word, std::string_view input) {
  ReadAndShow program{word, {}};
  auto run = run_scripted([&](Console& con) { program(con); }, input);
  return {program.results.empty() ? "(none)" : program.results.front(), std::move(run)};
}

}  // namespace

TEST(LineRead, editing_keys_shape_the_line) {
  struct Case {
    std::string_view input;
    std::string text;
  };
  const Case cases[] = {
      {"12031985\r", "12031985"},
      {"\r", ""},
      {"12x\x7f"
       "3\x08"
       "4\r",
       "124"},
      {"abc\x1b\x1b\x1b[Ad\r", "d"},         // Esc takes back the whole line
      {"abc\x1b\x1b[Ad\r", "abcd"},          // Alt+Up (ESC ESC [ A) takes back nothing
      {"12\x1b[A\x1bOP\x1b[15~3\r", "123"},  // cursor and function keys type nothing
      {"  Ёж \r", "  Ёж "},                  // blanks kept, Cyrillic one byte each
      {"a\tb\r", "ab"},                      // a tab is no character of a line
      {"ab\x04", "ab"},                      // Ctrl-D ends the read
      {"ab", "ab"},                          // and so does the end of input
      {"\x7f\x7f"
       "a\r",
       "a"},  // Backspace on an empty line does nothing
  };
  for (const Case& c : cases) EXPECT_EQ(read(false, c.input).text, c.text) << c.input;
}

TEST(LineRead, echo_and_line_end_on_the_screen) {
  const auto r = read(false,
                      "12x\x7f"
                      "3\rk");
  ASSERT_EQ(r.run.waits.size(), 1u);
  EXPECT_EQ(r.run.waits[0].text, rows({"> 123", "[123]"}));
  EXPECT_EQ(r.run.waits[0].column, 6);
  EXPECT_EQ(r.run.waits[0].row, 2);
}

TEST(LineRead, takes_126_characters_and_refuses_the_127th) {
  const std::string typed = std::string(126, 'a') + "bc\r";
  const auto r = read(false, typed);
  EXPECT_EQ(r.text, std::string(126, 'a'));
  // 2 + 126 characters echoed fill row 1, 48 columns of row 2; then Enter.
  EXPECT_EQ(r.run.waits[0].text,
            rows({std::string("> ").append(78, 'a'),
                  std::string(48, 'a'),
                  std::string("[").append(79, 'a'),
                  std::string(47, 'a') + "]"}));
}

TEST(LineRead, escape_clears_a_line_that_wrapped_and_scrolled) {
  // The prompt on row 25: the echo wraps, the screen scrolls, Esc takes it all back.
  auto run = run_typed(
      [](Console& con) {
        con.move_to(75, 25);
        con.write(">"_cp866);
        con.read_line();
        con.wait_key();
      },
      {"abcdefghij\x1b", "\r"});
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_EQ(run.waits[0].text, rows({"", "", "", "", "", "", "", "", "", "", "", "",
                                     "", "", "", "", "", "", "", "", "", "", "", std::string(74, ' ') + ">"}));
  EXPECT_EQ(run.waits[0].row, 25);
  EXPECT_EQ(run.waits[0].column, 1);
}

TEST(WordRead, skips_blank_lines_and_takes_the_first_word) {
  struct Case {
    std::string_view input;
    std::string word;
  };
  const Case cases[] = {
      {"05031990\r", "05031990"},
      {"\r   \r\t\r  12 05 1990\r", "12"},
      {"12.05.1990\r", "12.05.1990"},
      {"\t1985\tx\r", "1985"},
      {"", ""},            // input ended before a word
      {"  \r  \x04", ""},  // Ctrl-D before a word
      {"  ab\x1a", "ab"},  // Ctrl-Z after one
  };
  for (const Case& c : cases) EXPECT_EQ(read(true, c.input).text, c.word) << c.input;
}

TEST(WordRead, rest_of_the_line_is_not_a_key_press) {
  // "x" after the line is the key for the wait; the rest of the date line is gone.
  const auto r = read(true, "\r 12 05 1990\rx");
  EXPECT_EQ(r.run.waits[0].text, rows({">", " 12 05 1990", "[12]"}));
  EXPECT_EQ(r.run.last.text, r.run.waits[0].text);
}

TEST(KeyWait, takes_exactly_one_key_press) {
  // Two waits, then a line read: a function key is one press, Ctrl-D a press too.
  std::string line;
  auto run = run_scripted(
      [&](Console& con) {
        con.wait_key();
        con.wait_key();
        line = con.read_line();
      },
      "\x1b[15~\x04"
      "ab\r");
  EXPECT_EQ(line, "ab");
  EXPECT_EQ(run.waits.size(), 2u);
}

TEST(KeyWait, lone_escape_is_one_press) {
  // Esc and a pause: the first wait's key.  Were it no press, the waits
  // would take "a" and "b"; were it two, the line would be "ab".
  console::testing::ScriptedKeys keys(std::vector<std::string_view>{"\x1b", "ab\r"});
  RecordingDisplay display;
  Console con(keys, display);
  con.wait_key();
  con.wait_key();
  EXPECT_EQ(con.read_line(), "b");
}

TEST(Break, ctrl_c_at_a_read_writes_caret_c_and_exits_255) {
  const auto r = read(false,
                      "12\x03"
                      "34\r");
  EXPECT_EQ(r.run.status, 255);
  EXPECT_EQ(r.text, "(none)");
  EXPECT_EQ(r.run.last.text, rows({"> 12^C"}));
  EXPECT_EQ(r.run.last.row, 2);
  EXPECT_EQ(r.run.last.column, 1);
}

TEST(Break, ctrl_c_at_a_wait_discards_keys_typed_ahead) {
  console::testing::ScriptedKeys keys("\x03xyz\r");
  RecordingDisplay display;
  Console con(keys, display);
  con.write("wait"_cp866);
  try {
    con.wait_key();
    ADD_FAILURE() << "Ctrl-C did not end the program";
  } catch (const console::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 255);
  }
  EXPECT_EQ(console::screen_text(con.screen()), rows({"wait^C"}));
  // "xyz" and Enter were typed ahead: none of it is left for anyone.
  EXPECT_EQ(keys.next_key(), Key::of(Key::Type::StreamEnded));
}

TEST(EndOfInput, every_later_read_and_wait_returns_at_once) {
  std::vector<std::string> got;
  auto run = run_scripted(
      [&](Console& con) {
        got.push_back(con.read_line());
        con.wait_key();
        got.push_back(con.read_word());
        con.wait_key();
        got.push_back(con.read_line());
      },
      "a");
  EXPECT_EQ(got, (std::vector<std::string>{"a", "", ""}));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.waits.size(), 2u);
}

namespace {

// Counts the frames a run draws.
class CountingDisplay : public RecordingDisplay {
 public:
  void present(const console::Screen&) override { ++frames; }
  int frames = 0;
};

}  // namespace

TEST(TypedAhead, keys_already_there_are_drawn_once_they_are_used_up) {
  // A paste far longer than a line, then Enter and a key; and the same
  // typed a key at a time, with a pause after each.
  const std::string paste = std::string("x").append(5000, '7').append("\rk");
  const auto program = [](Console& con) {
    con.write("> "_cp866);
    con.read_line();
    con.wait_key();
  };
  console::testing::ScriptedKeys pasted(paste);
  CountingDisplay once;
  console::run_program(program, pasted, once);
  EXPECT_EQ(once.frames, 1);  // the prompt; the line read and the wait find their keys there

  std::vector<std::string_view> one_by_one;
  for (std::size_t i = 0; i < paste.size(); ++i) one_by_one.push_back(std::string_view(paste).substr(i, 1));
  console::testing::ScriptedKeys typed(one_by_one);
  CountingDisplay each;
  console::run_program(program, typed, each);
  EXPECT_EQ(each.frames, static_cast<int>(paste.size()) + 1);  // the prompt, each key and the wait
  // The same screens either way.
  EXPECT_EQ(once.last.text, each.last.text);
  ASSERT_EQ(once.waits.size(), 1u);
  ASSERT_EQ(each.waits.size(), 1u);
  EXPECT_EQ(once.waits[0].text, each.waits[0].text);
}

namespace {

// Keeps the line of each read as the console reports it, one entry a
// report: the line in UTF-8, and "|" after it while the read is open.
class LineRecordingDisplay : public RecordingDisplay {
 public:
  void line_edited(const console::Screen&, std::string_view line, bool open) override {
    lines.push_back(console::cp866::to_utf8(std::string(line)) + (open ? "|" : ""));
  }
  std::vector<std::string> lines;
};

}  // namespace

TEST(LineRead, reports_the_line_after_each_key_it_takes) {
  struct Case {
    bool word;
    std::vector<std::string_view> bursts;
    std::vector<std::string> lines;
  };
  const std::string full(126, '7');
  const Case cases[] = {
      // Keys that do nothing (Left, F1) report the line unchanged.
      {false, {"1", "\x1b[D", "2", "\x1bOP", "\r"}, {"|", "1|", "1|", "12|", "12|", "12"}},
      {false,
       {"ab\x7f\x7f\x7f"
        "c\r"},
       {"|", "a|", "ab|", "a|", "|", "|", "c|", "c"}},
      {false, {"\xd0\xaf", "\x1b", "x\r"}, {"|", "Я|", "|", "x|", "x"}},
      {false, {"ab"}, {"|", "a|", "ab|", "ab"}},  // the input's end closes the line
      // A blank line leaves the word read waiting: a new line opens.
      {true, {" \r", "x\r"}, {"|", " |", " ", "|", "x|", "x"}},
  };
  for (const Case& c : cases) {
    console::testing::ScriptedKeys keys(c.bursts);
    LineRecordingDisplay display;
    const bool word = c.word;
    console::run_program([word](Console& con) { word ? con.read_word() : con.read_line(); }, keys, display);
    EXPECT_EQ(display.lines, c.lines) << c.bursts.front();
  }

  // A character refused by a full line reports the line as it was.
  const std::string typed = full + "8";
  console::testing::ScriptedKeys keys(typed);
  LineRecordingDisplay display;
  console::run_program([](Console& con) { con.read_line(); }, keys, display);
  ASSERT_EQ(display.lines.size(), 128u + 1);
  EXPECT_EQ(display.lines[126], full + "|");
  EXPECT_EQ(display.lines[127], full + "|");
  EXPECT_EQ(display.lines[128], full);
}
