// The page's baseline for the benchmark: in place of both programs, one
// that writes a single screen of text and then reads a line with echo,
// through the same back ends.  What the page costs beyond it is the
// programs' own.
#include <emscripten.h>

#include "console/browser/browser.hpp"
#include "console/cp866.hpp"

namespace {

using namespace console::cp866::literals;

void one_screen(console::Console& con) {
  for (int row = 1; row < console::kRows; ++row) {
    con.write("Строка текста на экране без рамок и без расчётов"_cp866);
    con.line_end();
  }
  con.write("Введите строку: "_cp866);
  con.read_line();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int run_squarebox() { return console::browser::run_in_browser(one_screen); }

EMSCRIPTEN_KEEPALIVE int run_squaregrid() { return console::browser::run_in_browser(one_screen); }

}
