// Running a program on the console: the one place that builds the console,
// runs the program, catches its exit and finishes the display.  The real run,
// the tests, the benchmark, the fuzz targets and the browser all go through
// run_program; run_as_main() wires it to the standard streams.
//
// Each run_* names what the program runs on: run_program on a key source
// and a display, run_as_main on the process's standard streams (the
// programs' main), run_on_standard_streams and run_on_displays on the
// parts of that (standard_streams.hpp), run_in_browser on the page, and
// the tests' run_scripted and run_typed on scripted keys.
#pragma once

#include <functional>

#include "console/console.hpp"

namespace console {

using Program = std::function<void(Console&)>;

// Runs `program` on `keys` and `display`, then finishes the display.
// Returns the exit status: 0, or the status of a ProgramExit (255 after
// Ctrl-C).  An IoError from a back end ends the run too: the display is
// finished as far as it still can be and the error passes on.
int run_program(const Program& program, KeySource& keys, Display& display);

// Runs `program` on the standard streams: the screens are drawn on the
// terminal when standard output is one, or on the terminal the keys come
// from when standard output is a file; a text dump goes to standard output
// when it is no terminal, or when TERM is "dumb" (choose_displays).
// Returns the exit status; after a read or write error, the message
// "NAME: write error: REASON" on standard error and status 1.
//
// Each terminal back end defines it for its platform (console/posix,
// console/windows); the web edition has no standard streams and runs
// programs with run_program.
int run_as_main(const Program& program, const char* name);

}  // namespace console
