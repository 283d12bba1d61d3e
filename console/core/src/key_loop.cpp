#include "console/key_loop.hpp"

namespace console {

Key KeyLoop::next_key() {
  KeyParser& keys = parser();
  for (;;) {
    if (auto key = keys.next()) return *key;
    if (auto key = before_wait(ended_)) return *key;
    if (ended_) return Key::of(Key::Type::StreamEnded);
    // What is there already is taken without a wait.
    const Taken taken = take();
    if (taken == Taken::Interrupted) return Key::of(Key::Type::Wakeup);
    if (taken != Taken::None) continue;
    const int timeout = keys.timeout_ms();
    switch (wait_input(timeout)) {
      case Waited::Input: break;
      case Waited::TimedOut: keys.elapse(timeout); break;
      case Waited::Woken: return Key::of(Key::Type::Wakeup);
    }
  }
}

bool KeyLoop::key_ready() {
  while (!parser().has_key() && !ended_) {
    const Taken taken = take();
    if (taken == Taken::None || taken == Taken::Interrupted) return false;
  }
  return true;
}

KeyLoop::Taken KeyLoop::take() {
  const Taken taken = take_input();
  if (taken == Taken::Ended) {
    ended_ = true;
    parser().end_of_input();
  }
  return taken;
}

void KeyLoop::discard_pending() {
  parser().discard();
  drop_input();
}

}  // namespace console
