// The module of the page: both programs, each started by the page through
// its own entry, its screens kept for the page to save.
#include <emscripten.h>

#include "console/browser/browser.hpp"
#include "squarebox/squarebox.hpp"
#include "squaregrid/squaregrid.hpp"

extern "C" {

EMSCRIPTEN_KEEPALIVE int run_squarebox() { return console::browser::run_in_browser(squarebox::main); }

EMSCRIPTEN_KEEPALIVE int run_squaregrid() { return console::browser::run_in_browser(squaregrid::main); }

}
