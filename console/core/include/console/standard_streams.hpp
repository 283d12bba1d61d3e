// A run on the standard streams, as every terminal back end makes it: which
// displays show it, given what the streams are, and how it ends.  The back
// ends only find out what the streams are and open what this asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/io_error.hpp"
#include "console/program.hpp"

namespace console {

struct StreamKinds {
  bool input_terminal;   // the keys come from a terminal
  bool output_terminal;  // standard output is a terminal
  bool dumb;             // TERM is "dumb": no escape sequences at all
};

enum class ScreenPlace : std::uint8_t {
  None,              // no screens are drawn
  StandardOutput,    // on the terminal that standard output is
  KeyboardTerminal,  // on the terminal the keys come from, while standard output goes to a file
};

struct DisplayChoice {
  ScreenPlace screens;
  bool text_dump;  // the text dump goes to standard output
  friend bool operator==(const DisplayChoice&, const DisplayChoice&) = default;
};

// The screens go to a terminal unless it is dumb; the text dump goes to
// standard output whenever that is no terminal, and on a dumb one.
DisplayChoice choose_displays(StreamKinds streams);

// How a run ended: its exit status, or the error that ended it.
struct RunOutcome {
  int status = 0;
  std::optional<IoError> failure;
};

// Runs `program` on `keys` and the displays given (at least one), then
// drops what was typed or pasted and is still pending: that is the
// program's, and none of it reaches the shell.  The back end puts its
// terminal back after this returns, and only then reports the outcome.
RunOutcome run_on_displays(const Program& program, KeySource& keys, Display* screens, Display* dump);

// The exit status of a run that has ended: after a failure, 1, once
// "NAME: read error: REASON" (or write error) is written to standard error;
// `reason` puts the back end's error number into words.
int report_outcome(const RunOutcome& outcome, const char* name, std::string (*reason)(int error));

}  // namespace console
