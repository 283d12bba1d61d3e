// The page's baseline for the benchmark: in place of every program, one
// that writes a single screen of text and then reads a line with echo,
// through the same back ends.  What the page costs beyond it is the
// programs' own.
#include <emscripten.h>

#include "console/browser/browser.hpp"
#include "console/cp866.hpp"
#include "square/programs.hpp"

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

// Each program's entry, as the page calls it.
#define SQUARE_BASELINE_ENTRY(program, result_screens) \
  EMSCRIPTEN_KEEPALIVE int run_##program() { return console::browser::run_in_browser(one_screen); }

extern "C" {

SQUARE_FOR_EACH_PROGRAM(SQUARE_BASELINE_ENTRY)
}
