#include "console/input_drain.hpp"

#include <algorithm>

namespace console {

void drain_until_quiet(DrainedInput& input, DrainRule rule, DrainClock now) {
  const auto deadline = now() + rule.limit;
  for (;;) {
    input.flush();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now());
    if (left <= std::chrono::milliseconds::zero()) return;
    // The last wait is cut to the time left: the bound holds.
    if (!input.input_within(std::min(rule.quiet, left))) return;
  }
}

}  // namespace console
