#include "console/standard_streams.hpp"

#include <cstdio>

#include "console/both_displays.hpp"

namespace console {

DisplayChoice choose_displays(StreamKinds streams) {
  ScreenPlace screens = ScreenPlace::None;
  if (!streams.dumb && streams.output_terminal)
    screens = ScreenPlace::StandardOutput;
  else if (!streams.dumb && streams.input_terminal)
    screens = ScreenPlace::KeyboardTerminal;
  return {screens, !streams.output_terminal || streams.dumb};
}

RunOutcome run_on_displays(const Program& program, KeySource& keys, Display* screens, Display* dump) {
  std::optional<BothDisplays> both;
  Display& display = screens && dump ? both.emplace(*screens, *dump) : screens ? *screens : *dump;
  RunOutcome outcome;
  try {
    outcome.status = run_program(program, keys, display);
    keys.discard_pending();
  } catch (const IoError& error) {
    outcome.failure = error;
  }
  return outcome;
}

int report_outcome(const RunOutcome& outcome, const char* name, std::string (*reason)(int error)) {
  if (!outcome.failure) return outcome.status;
  const IoError& failure = *outcome.failure;
  std::fprintf(stderr, "%s: %s: %s\n", name, failure.what,
               failure.reason != nullptr ? failure.reason : reason(failure.error).c_str());
  return 1;
}

}  // namespace console
