// The reading kept: a run in the page whose screens the page can save, as
// the text dump that the program writes to a file at a terminal.
#pragma once

#include "console/program.hpp"

namespace console::web {

// Runs a program in the page as run_in_browser does, and hands the page
// each page of the run's text dump as it is written, and word of each line
// read begun.
int run_keeping_reading(const Program& program);

}  // namespace console::web
