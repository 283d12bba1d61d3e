// Which displays a run on the standard streams gets, and how it reports
// its end.
#include "console/standard_streams.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/cp866.hpp"
#include "console/testing.hpp"

using console::ScreenPlace;
using namespace console::cp866::literals;

TEST(ChooseDisplays, screens_on_a_terminal_unless_it_is_dumb_and_a_text_dump_wherever_output_is_no_terminal) {
  struct Case {
    bool input_terminal, output_terminal, dumb;
    ScreenPlace screens;
    bool text_dump;
  };
  const Case cases[] = {
      {true, true, false, ScreenPlace::StandardOutput, false},    // at a terminal
      {false, true, false, ScreenPlace::StandardOutput, false},   // keys piped in
      {true, false, false, ScreenPlace::KeyboardTerminal, true},  // > reading.txt at a terminal
      {false, false, false, ScreenPlace::None, true},             // a pipe in and a pipe out
      {true, true, true, ScreenPlace::None, true},                // TERM=dumb
      {true, false, true, ScreenPlace::None, true},
      {false, true, true, ScreenPlace::None, true},
  };
  for (const Case& c : cases) {
    const console::DisplayChoice choice = console::choose_displays({c.input_terminal, c.output_terminal, c.dumb});
    EXPECT_EQ(choice, (console::DisplayChoice{c.screens, c.text_dump}))
        << "input terminal " << c.input_terminal << ", output terminal " << c.output_terminal << ", dumb " << c.dumb;
  }
}

namespace {

// A display whose output fails at its first wait for a key, as a full disk does.
class FailingDisplay : public console::testing::RecordingDisplay {
 public:
  void key_wait(const console::Screen&) override { throw console::IoError{"write error", 28}; }
};

class KeysLeftOver : public console::testing::ScriptedKeys {
 public:
  using ScriptedKeys::ScriptedKeys;
  void discard_pending() override {
    ++discards;
    ScriptedKeys::discard_pending();
  }
  int discards = 0;
};

void ask_twice(console::Console& con) {
  con.write("?"_cp866);
  con.wait_key();
  con.wait_key();
}

std::string reason_of(int error) { return "reason " + std::to_string(error); }

}  // namespace

TEST(RunOnDisplays, both_displays_see_the_run_and_the_keys_left_over_are_dropped) {
  KeysLeftOver keys("abc");
  console::testing::RecordingDisplay screens;
  console::testing::RecordingDisplay dump;
  const console::RunOutcome outcome = console::run_on_displays(ask_twice, keys, &screens, &dump);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_FALSE(outcome.failure);
  EXPECT_EQ(screens.waits.size(), 2u);
  EXPECT_EQ(dump.waits.size(), 2u);
  EXPECT_EQ(dump.last.text, screens.last.text);
  EXPECT_EQ(keys.discards, 1);
  EXPECT_EQ(keys.next_key(), console::Key::of(console::Key::Type::StreamEnded));  // "c" is gone
}

TEST(RunOnDisplays, a_failed_write_ends_the_run_with_status_1_and_its_reason) {
  console::testing::ScriptedKeys keys("abc");
  FailingDisplay dump;
  const console::RunOutcome outcome = console::run_on_displays(ask_twice, keys, nullptr, &dump);
  ASSERT_TRUE(outcome.failure);
  EXPECT_STREQ(outcome.failure->kind, "write error");
  testing::internal::CaptureStderr();
  const int status = console::report_outcome(outcome, "demo", reason_of);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "demo: write error: reason 28\n");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(console::report_outcome(console::RunOutcome{255, {}}, "demo", reason_of), 255);
}

namespace {

// Keys whose input fails at the first read, as a terminal that hung up.
class FailingKeys : public console::KeySource {
 public:
  console::Key next_key() override { throw console::IoError{"read error", 5}; }
  void discard_pending() override {}
};

// A display whose last write fails as well.
class FailingAtTheEnd : public console::testing::RecordingDisplay {
 public:
  void finish(const console::Screen&) override { throw console::IoError{"write error", 28}; }
};

}  // namespace

TEST(RunOnDisplays, a_read_error_is_the_one_reported_when_the_last_write_fails_too) {
  FailingKeys keys;
  FailingAtTheEnd dump;
  const console::RunOutcome outcome = console::run_on_displays(ask_twice, keys, nullptr, &dump);
  ASSERT_TRUE(outcome.failure);
  EXPECT_STREQ(outcome.failure->kind, "read error");
  EXPECT_EQ(outcome.failure->error, 5);
}
