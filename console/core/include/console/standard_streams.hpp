// A run on the standard streams, as every terminal back end makes it: which
// displays show it, given what the streams are, where they go, and how it
// ends.  The back ends only find out what the streams are and open what
// this asks for.
//
// Verbs: run_* runs a program on what its name says; choose_* decides;
// with_opened opens, calls back and closes; report_* writes the outcome.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/byte_sink.hpp"
#include "console/cell_display.hpp"
#include "console/console.hpp"
#include "console/encoding.hpp"
#include "console/io_error.hpp"
#include "console/program.hpp"
#include "console/terminal_display.hpp"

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
int report_outcome(const RunOutcome& outcome, const char* name, const std::function<std::string(int error)>& reason);

// What a back end opens for one run and holds for as long as it lasts.
class StreamsRun {
 public:
  struct Parts {
    KeySource& keys;
    // Where the screens are drawn: a terminal that takes escape sequences,
    // or a console drawn cell by cell with calls of its own; both null when
    // no screens are drawn.
    TerminalOutput* screens;
    CellConsole* cells;
    const Encoding& screen_encoding;
    ByteSink& standard_output;
  };
  virtual ~StreamsRun() = default;
  // The terminal is put back as it was, and what the run opened closed,
  // when the run is destroyed.
  virtual Parts parts() = 0;
};

// What a terminal back end knows of its standard streams and opens on them.
class StandardStreams {
 public:
  virtual ~StandardStreams() = default;
  virtual bool input_is_terminal() const = 0;
  virtual bool output_is_terminal() const = 0;
  // Opens the terminal for a run with its screens at `screens`: standard
  // output, or the terminal the keys come from, opened for them (no
  // screens where it cannot be); runs `run` on what it opened, and closes
  // it, the terminal put back, before it returns.
  virtual void with_opened(ScreenPlace screens, const std::function<void(StreamsRun&)>& run) = 0;
  // A back end's error number in words.
  virtual std::string error_reason(int error) const = 0;
};

// The whole run on the standard streams: the displays chosen (TERM is read
// here), the program run on them, the terminal put back, and then the
// outcome reported.
int run_on_standard_streams(const Program& program, StandardStreams& streams, const char* name);

}  // namespace console
