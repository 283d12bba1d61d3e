#include "squaregrid/title_page.hpp"

#include <array>
#include <string_view>

#include "console/cp866.hpp"

namespace squaregrid {
namespace {

using namespace console::cp866::literals;

struct PlacedText {
  int column;
  int row;
  std::string_view text;
};

// The credit rows (3, 14 and 22) name the program and its project; each
// ends before column 80.
constexpr std::array kTitleTexts = {
    PlacedText{15, 3, "Проект squarebox: квадрат Пифагора в текстовой консоли"_cp866},
    PlacedText{30, 12, "ЧИСЛОВОЙ КВАДРАТ ПИФАГОРА"_cp866},
    PlacedText{30, 14, "Программа squaregrid"_cp866},
    PlacedText{20, 22, "Проект squarebox, 2026 год"_cp866},
    PlacedText{45, 24, "Нажми на любую клавишу"_cp866},
};

}  // namespace

void write_title_page(console::Console& con) {
  for (const PlacedText& placed : kTitleTexts) {
    con.move_to(placed.column, placed.row);
    con.write(placed.text);
    con.line_end();
  }
}

}  // namespace squaregrid
