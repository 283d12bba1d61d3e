// The smallest program written on the console: every row of the screen
// numbered, a frame of box-drawing glyphs, a line read and a wait. The
// end-to-end tests run it on a real terminal emulator.
#include "console/console.hpp"
#include "console/cp866.hpp"
#include "console/program.hpp"

using namespace console::cp866::literals;

namespace {

void demo(console::Console& con) {
  con.clear();
  for (int row = 1; row <= console::kRows; ++row) {
    con.move_to(1, row);
    con.write_field(static_cast<std::int16_t>(row), 2);
  }
  con.move_to(80, 1);
  con.put('>');
  con.move_to(5, 2);
  con.write("┌──╥──┐ Рамка"_cp866);
  con.move_to(5, 3);
  con.write("╚══╩══╝ ёЁ№"_cp866);
  con.move_to(5, 5);
  con.write("Строка: "_cp866);
  const std::string line = con.read_line();
  con.move_to(5, 6);
  con.write("["_cp866);
  con.write(line);
  con.write("]"_cp866);
  con.wait_key();
  con.move_to(5, 25);
  con.write("конец"_cp866);
  con.wait_key();
}

}  // namespace

int main() { return console::run_as_main(demo, "console_demo"); }
