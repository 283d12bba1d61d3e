// The one loop that every key source runs: it takes in what the input
// holds, waits for more with the Esc timeout, and is woken up to redraw.
// A back end supplies only its input: taking what is there, and waiting
// for more or a wake-up.
#pragma once

#include <cstdint>
#include <optional>

#include "console/console.hpp"
#include "console/keys.hpp"

namespace console {

class KeyLoop : public KeySource {
 public:
  Key next_key() final;
  bool key_ready() final;
  void discard_pending() override;

  enum class Taken : std::uint8_t {
    Some,         // input was given to the parser
    None,         // there is none now
    Ended,        // the input has ended, for good
    Interrupted,  // a signal cut the read short
  };
  enum class Waited : std::uint8_t {
    Input,     // input is there, or was taken in while waiting
    TimedOut,  // the time passed with none
    Woken,     // a signal or a wake-up came first
  };

 protected:
  // What turns this input into keys.
  virtual KeyParser& parser() = 0;
  // Gives the parser what the input holds now, without waiting.
  virtual Taken take_input() = 0;
  // Waits for input or a wake-up, at most `timeout_ms` (-1: no limit).
  virtual Waited wait_input(int timeout_ms) = 0;
  // Before each wait: a key the back end gives first (a Redraw), if any.
  // `ended`: the input has ended.
  virtual std::optional<Key> before_wait(bool /*ended*/) { return std::nullopt; }
  // Drops what the input still holds at the end of a run.
  virtual void drop_input() {}

 private:
  Taken take();
  bool ended_ = false;
};

}  // namespace console
