// The module of the page: every program, each started by the page through
// its own entry run_<program>, its screens kept for the page to save.
#include <emscripten.h>

#include "console/browser/browser.hpp"
#include "square/programs.hpp"

#define SQUARE_WEB_ENTRY(program, result_screens) \
  EMSCRIPTEN_KEEPALIVE int run_##program() { return console::browser::run_in_browser(program::main); }

extern "C" {

SQUARE_FOR_EACH_PROGRAM(SQUARE_WEB_ENTRY)
}
