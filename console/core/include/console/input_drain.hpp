// The end of a run, when the rest of a paste may still be on its way: the
// input is dropped until it has been quiet for a while, for a bounded time,
// so that none of it reaches the shell.  One rule for every back end; each
// gives the two things it needs of its input.
#pragma once

#include <chrono>
#include <cstdint>

namespace console {

class DrainedInput {
 public:
  virtual ~DrainedInput() = default;
  // Drops what the input holds now.
  virtual void flush() = 0;
  enum class Arrival : std::uint8_t {
    Input,        // input came
    None,         // none came, or none can come any more (the terminal hung up)
    Interrupted,  // a signal cut the wait short
  };
  // Waits up to `time` for input.
  virtual Arrival input_within(std::chrono::milliseconds time) = 0;
};

struct DrainRule {
  // How long the input is quiet once a paste has ended.
  std::chrono::milliseconds quiet{100};
  // How long the program goes on dropping a paste that does not end.
  std::chrono::milliseconds limit{2000};
};

using DrainClock = std::chrono::steady_clock::time_point (*)();

// Flushes the input until it has been quiet for rule.quiet, and then
// returns; returns after rule.limit (and a last flush) if it never is.  A
// signal is no input: the quiet goes on counting through it.
void drain_until_quiet(DrainedInput& input, DrainRule rule = {}, DrainClock now = std::chrono::steady_clock::now);

}  // namespace console
