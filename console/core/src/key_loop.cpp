#include "console/key_loop.hpp"

#include <algorithm>

namespace console {

Key KeyLoop::next_key() {
  KeyParser& keys = parser();
  for (;;) {
    if (auto key = keys.next()) return *key;
    if (auto key = before_wait()) return *key;
    if (ended_) return Key::of(Key::Type::StreamEnded);
    // What is there already is read without a wait.
    if (read_available() != Read::None) continue;
    if (wait() == Waited::Woken) return Key::of(Key::Type::Wakeup);
  }
}

// Waits with what is left of the parser's timeout (a keyboard's only), and
// tells the parser how long the input has been quiet: counted from the
// last input, so that wake-ups coming faster than the timeout do not start
// it again each time.
KeyLoop::Waited KeyLoop::wait() {
  const bool timed = timing_ == Timing::Keyboard;
  const int timeout = timed ? parser().timeout_ms() : -1;
  const Waited waited = wait_input(timeout);
  if (waited == Waited::Input)
    input_came();
  else if (timed)
    tell_quiet(waited == Waited::TimedOut ? timeout : 0);
  return waited;
}

// `at_least_ms`: more than the parser was told already, whatever the clock's grain.
void KeyLoop::tell_quiet(int at_least_ms) {
  const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - quiet_since_);
  const int quiet_ms = std::max(static_cast<int>(std::min<std::chrono::milliseconds::rep>(quiet.count(), 1 << 30)),
                                told_ms_ + at_least_ms);
  parser().elapse(quiet_ms - told_ms_);
  told_ms_ = quiet_ms;
}

bool KeyLoop::key_ready() {
  while (!parser().has_key() && !ended_)
    if (read_available() == Read::None) return false;
  return true;
}

KeyLoop::Read KeyLoop::read_available() {
  const Read got = read_input();
  if (got == Read::Some) input_came();
  if (got == Read::Ended) {
    ended_ = true;
    parser().end_of_input();
  }
  return got;
}

void KeyLoop::discard_pending() {
  parser().discard();
  drop_input();
}

}  // namespace console
