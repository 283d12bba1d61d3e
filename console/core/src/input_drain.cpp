#include "console/input_drain.hpp"

#include <algorithm>

namespace console {

void drain_until_quiet(DrainedInput& input, DrainRule rule, DrainClock now) {
  const auto deadline = now() + rule.limit;
  // The quiet ends rule.quiet after the last input, and never past the bound.
  const auto quiet_end = [&] { return std::min(now() + rule.quiet, deadline); };
  // What is there now arrives at once, and is flushed as any that follows.
  for (auto end = quiet_end();;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now());
    if (left <= std::chrono::milliseconds::zero()) return;
    switch (input.input_within(left)) {
      case DrainedInput::Arrival::Input:
        input.flush();
        end = quiet_end();
        break;
      case DrainedInput::Arrival::None:
        return;
      case DrainedInput::Arrival::Interrupted:
        break;  // the rest of the quiet is waited for
    }
  }
}

}  // namespace console
