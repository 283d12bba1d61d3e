#include "console/standard_streams.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/both_displays.hpp"
#include "console/text_dump.hpp"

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

int report_outcome(const RunOutcome& outcome, const char* name, const std::function<std::string(int error)>& reason) {
  if (!outcome.failure) return outcome.status;
  const IoError& failure = *outcome.failure;
  std::fprintf(stderr,
               "%s: %s: %s\n",
               name,
               failure.kind,
               failure.reason != nullptr ? failure.reason : reason(failure.error).c_str());
  return 1;
}

namespace {

// A dumb terminal runs no escape sequence at all.
bool dumb_terminal() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "dumb") == 0;
}

}  // namespace

int run_on_standard_streams(const Program& program, StandardStreams& streams, const char* name) {
  const bool output_terminal = streams.output_is_terminal();
  const DisplayChoice choice = choose_displays({streams.input_is_terminal(), output_terminal, dumb_terminal()});
  RunOutcome outcome;
  streams.with_opened(choice.screens, [&](StreamsRun& run) {
    const StreamsRun::Parts parts = run.parts();
    std::optional<TerminalDisplay> terminal;
    std::optional<CellDisplay> cells;
    std::optional<TextDumpDisplay> dump;
    Display* screens = nullptr;
    if (parts.screens)
      screens = &terminal.emplace(*parts.screens, parts.screen_encoding);
    else if (parts.cells)
      screens = &cells.emplace(*parts.cells);
    // On a terminal (a dumb one) the dump is read as it comes.
    if (choice.text_dump) dump.emplace(parts.standard_output, output_terminal);
    outcome = run_on_displays(program, parts.keys, screens, dump ? &*dump : nullptr);
  });
  return report_outcome(outcome, name, [&streams](int error) { return streams.error_reason(error); });
}

}  // namespace console
