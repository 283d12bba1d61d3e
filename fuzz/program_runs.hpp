// A whole program run on one input stream through each back end: the
// scripted keys, the pipe back end (keys read from a pipe, the screens
// dumped as text into another), and the terminal display (its output
// replayed on an emulated terminal after every update).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/program.hpp"
#include "console/testing.hpp"

namespace fuzz {

struct ProgramShape {
  console::Program program;
  int waits;  // the waits for a key in a run to the end
  // What else holds for a run to the end.
  std::function<void(const console::testing::Run&)> check_full_run;
};

// Runs the program on `input` through the three back ends and checks what
// holds for any input: every run ends, with status 0, or 255 after a Ctrl-C;
// the back ends agree on the status and the screens; every screen is well
// formed; the first is the title, whatever the input; a run to the end
// waits for every key and leaves its last screen as it stood; the terminal
// shows the model after every update, receives nothing but the display's
// own sequences, and is put back (autowrap on, cursor shown, on a fresh row)
// at the end.
void check_program_run(const ProgramShape& shape, std::string_view input);

// A program's fuzz entry point: its input checked as above, unless it is
// more than a pipe holds whole.  Returns libFuzzer's 0.
int check_program_run(const ProgramShape& shape, const std::uint8_t* data, std::size_t size);

// Row `row` (from 1) of a recorded screen as its 80 code page 866 cells.
std::string cells_of_row(const console::testing::Shot& shot, int row);

}  // namespace fuzz
