// The one loop that every key source runs: it reads what the input holds,
// waits for more with the Esc timeout, and is woken up to redraw.  A back
// end supplies only its input: reading what is there, and waiting for more
// or a wake-up.  Verbs: read_* gives the parser input without waiting,
// wait_* blocks for it, drop_* discards it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "console/console.hpp"
#include "console/keys.hpp"

namespace console {

class KeyLoop : public KeySource {
 public:
  // Whether a pause means anything.  A keyboard's Esc is told from the
  // start of a sequence by the time that follows it; the bytes of a file
  // or a pipe are data, which a writer may deliver at any pace, so there
  // only the bytes decide.
  enum class Timing : std::uint8_t { Keyboard, BytesOnly };
  using Clock = std::chrono::steady_clock::time_point (*)();

  explicit KeyLoop(Timing timing, Clock clock = std::chrono::steady_clock::now) : timing_(timing), clock_(clock) {}

  Key next_key() final;
  bool key_ready() final;
  void discard_pending() override;

  enum class Read : std::uint8_t {
    Some,   // input was given to the parser
    None,   // there is none now
    Ended,  // the input has ended, for good
  };
  enum class Waited : std::uint8_t {
    Input,     // input is there, or was read while waiting
    TimedOut,  // the time passed with none
    Woken,     // a signal or a wake-up came first
  };

 protected:
  // What turns this input into keys.
  virtual KeyParser& parser() = 0;
  // Gives the parser what the input holds now, without waiting.
  virtual Read read_input() = 0;
  // Waits for input or a wake-up, at most `timeout_ms` (-1: no limit).
  virtual Waited wait_input(int timeout_ms) = 0;
  // Before each wait: a key the back end gives first (a Redraw), if any.
  virtual std::optional<Key> before_wait() { return std::nullopt; }
  // Drops what the input still holds at the end of a run.
  virtual void drop_input() {}

 private:
  Read read_available();
  Waited wait();
  void tell_quiet(int at_least_ms);
  void input_came() {
    quiet_since_ = clock_();
    told_ms_ = 0;
  }

  Timing timing_;
  Clock clock_;
  bool ended_ = false;
  // The pause since the last input, which a wake-up does not cut short:
  // when it began, and how much of it the parser has been told.
  std::chrono::steady_clock::time_point quiet_since_;
  int told_ms_ = 0;
};

}  // namespace console
