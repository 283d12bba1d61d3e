// The key loop on input of its own making and a clock of its own: what it
// takes in, how long it waits, and what it tells the decoder of the time.
#include "console/key_loop.hpp"
#include "console/testing.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using console::Key;
using console::KeyDecoder;
using console::KeyLoop;
using Timing = KeyLoop::Timing;
using Waited = KeyLoop::Waited;
using T = Key::Type;
using std::chrono::milliseconds;
using namespace std::chrono_literals;

namespace {

std::chrono::steady_clock::time_point g_now;
std::chrono::steady_clock::time_point fake_now() { return g_now; }

// One wait: how it ends, how long it takes on the clock, and the bytes
// that arrive in it.
struct Step {
  Waited waited;
  milliseconds takes;
  std::string arrives;
};

// Input that the test scripts wait by wait.  The bytes that arrive are
// there for the next read, or (`read_in_wait`) given to the decoder in
// the wait itself, as a back end whose wait reads does.  Once the steps
// are done the input ends.
class ScriptedInput : public KeyLoop {
 public:
  ScriptedInput(Timing timing, std::string first, std::deque<Step> steps, bool read_in_wait = false)
      : KeyLoop(timing, fake_now), there_(std::move(first)), steps_(std::move(steps)), read_in_wait_(read_in_wait) {}

  std::vector<int> timeouts;  // what each wait was given
  int takes = 0;
  bool ended = false;  // the input is at its end

 private:
  console::KeyParser& parser() override { return decoder_; }
  Read read_input() override {
    ++takes;
    if (!there_.empty()) {
      decoder_.feed(there_);
      there_.clear();
      return Read::Some;
    }
    return ended ? Read::Ended : Read::None;
  }
  Waited wait_input(int timeout_ms) override {
    timeouts.push_back(timeout_ms);
    if (steps_.empty()) {
      ended = true;
      return Waited::Input;
    }
    const Step step = steps_.front();
    steps_.pop_front();
    g_now += step.takes;
    if (read_in_wait_)
      decoder_.feed(step.arrives);
    else
      there_ += step.arrives;
    return step.waited;
  }

  KeyDecoder decoder_;
  std::string there_;
  std::deque<Step> steps_;
  bool read_in_wait_;
};

// Every key up to the end of the input.
std::vector<Key> keys_of(KeyLoop& keys) {
  std::vector<Key> got;
  for (int i = 0; i < 100; ++i) {
    const Key key = keys.next_key();
    if (key.type == T::StreamEnded) return got;
    got.push_back(key);
  }
  ADD_FAILURE() << "no end of the input";
  return got;
}

Key ch(char c) { return Key::character(c); }
Key k(T t) { return Key::of(t); }

}  // namespace

// A keyboard's Esc is the Esc key once 40 ms pass after it with no further
// byte, however many wake-ups (a window's edge dragged sends a resize every
// few milliseconds) come meanwhile: the time counts from the Esc.
TEST(KeyLoop, the_esc_timeout_counts_from_the_last_byte_across_wake_ups) {
  struct Case {
    const char* what;
    std::deque<Step> steps;
    bool read_in_wait;
    std::vector<Key> keys;
    std::vector<int> timeouts;
  };
  const Case cases[] = {
      {"no wake-up",
       {{Waited::TimedOut, 40ms, ""}, {Waited::Input, 0ms, "9"}},
       false,
       {k(T::Escape), ch('9')},
       {40, -1, -1}},
      {"wake-ups every 15 ms",
       {{Waited::Woken, 15ms, ""}, {Waited::Woken, 15ms, ""}, {Waited::Woken, 15ms, ""}, {Waited::Input, 0ms, "9"}},
       false,
       {k(T::Wakeup), k(T::Wakeup), k(T::Wakeup), k(T::Escape), ch('9')},
       {40, 25, 10, -1, -1}},
      {"a timed-out wait counts in full, whatever the clock says",
       {{Waited::Woken, 10ms, ""}, {Waited::TimedOut, 0ms, ""}, {Waited::Input, 0ms, "9"}},
       false,
       {k(T::Wakeup), k(T::Escape), ch('9')},
       {40, 30, -1, -1}},
      // The rest of a sequence starts the time again.
      {"a byte taken after a wake-up",
       {{Waited::Woken, 30ms, "["}, {Waited::Woken, 30ms, ""}, {Waited::Input, 0ms, "A"}},
       false,
       {k(T::Wakeup), k(T::Wakeup), k(T::Other)},
       {40, 40, 10, -1}},
      {"a byte taken in the wait",
       {{Waited::Input, 30ms, "["}, {Waited::Woken, 30ms, ""}, {Waited::Input, 0ms, "A"}},
       true,
       {k(T::Wakeup), k(T::Other)},
       {40, 40, 10, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedInput keys(Timing::Keyboard, "\x1b", c.steps, c.read_in_wait);
    EXPECT_EQ(keys_of(keys), c.keys);
    EXPECT_EQ(keys.timeouts, c.timeouts);
  }
}

// From a file or a pipe only the bytes decide: no wait has a limit, and
// no pause, however long, cuts a sequence or a character short.
TEST(KeyLoop, bytes_that_are_no_keyboards_never_time_out) {
  struct Case {
    const char* what;
    std::string first;
    std::deque<Step> steps;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"Esc, a pause, x: Alt+x",
       "\x1b",
       {{Waited::Woken, 1000ms, ""}, {Waited::Input, 1000ms, "x"}},
       {k(T::Wakeup), k(T::Other)}},
      {"half a letter, a pause, the rest", "\xD0", {{Waited::Input, 1000ms, "\x96"}}, {ch('\x86')}},
      {"an Esc last is the Esc key at the end", "\x1b", {{Waited::Input, 1000ms, ""}}, {k(T::Escape)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedInput keys(Timing::BytesOnly, c.first, c.steps);
    EXPECT_EQ(keys_of(keys), c.keys);
    for (const int timeout : keys.timeouts) EXPECT_EQ(timeout, -1);
  }
}

// What one take brought in is ready without a wait; nothing there, or half
// a sequence, is not; the end of the input is, as a key of its own.
TEST(KeyLoop, a_key_is_ready_when_what_is_there_already_decodes_to_one) {
  struct Case {
    const char* what;
    std::string there;
    bool ready;
    int takes;
  };
  const Case cases[] = {
      {"nothing", "", false, 1},
      {"a key and more", "ab", true, 1},
      {"half a sequence", "\x1b[", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedInput keys(Timing::Keyboard, c.there, {});
    EXPECT_EQ(keys.key_ready(), c.ready);
    EXPECT_EQ(keys.takes, c.takes);
    EXPECT_TRUE(keys.timeouts.empty()) << "it waited";
  }
  ScriptedInput ended(Timing::Keyboard, "", {});
  ended.ended = true;
  EXPECT_TRUE(ended.key_ready());
  EXPECT_EQ(ended.next_key(), k(T::StreamEnded));
  EXPECT_TRUE(ended.key_ready());
  EXPECT_EQ(ended.next_key(), k(T::StreamEnded));
  EXPECT_EQ(ended.takes, 1) << "the end is taken once";
}
