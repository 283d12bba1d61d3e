#include "squarebox/result_screens.hpp"

#include <string_view>

#include "console/cp866.hpp"
#include "squarebox/box_table.hpp"

namespace squarebox {
namespace {

using namespace console::cp866::literals;

constexpr std::string_view kHeader = "Квадрат Пифагора для вашей даты рождения:\n"_cp866;

// Rows 14 to 25: screen 1 fills the last row and so does not scroll.
constexpr std::string_view kCellLegend =
    "Расшифровка значений квадрата:\n"
    "Ячейка 1: характер, воля, упорство\n"
    "Ячейка 2: биоэнергетика, эмоциональность, чувственность\n"
    "Ячейка 3: точность, конкретность, аккуратность\n"
    "Ячейка 4: здоровье\n"
    "Ячейка 5: интуиция, ясновидение\n"
    "Ячейка 6: заземлённость, материальность, расчёт\n"
    "Ячейка 7: везение\n"
    "Ячейка 8: карма, долг, обязанность, ответственность\n"
    "Ячейка 9: ум, мудрость\n"
    "\n"
    "Нажмите любую клавишу для дополнительной расшифровки..."_cp866;

// Rows 14 to 24.
constexpr std::string_view kLineLegend =
    "Расшифровка других значений квадрата:\n"
    "Линия 1,4,7: целеустремлённость\n"
    "Линия 2,5,8: качество семьянина\n"
    "Линия 3,6,9: стабильность\n"
    "Столбец 1,2,3: самооценка\n"
    "Столбец 4,5,6: материальная независимость\n"
    "Столбец 7,8,9: талант\n"
    "Диагональ 3,5,7: темперамент\n"
    "Диагональ 1,5,9: духовность\n"
    "\n"
    "Нажмите любую клавишу для выхода."_cp866;

// Both screens open alike: the header, the table and one empty row.
void write_table_screen(console::Console& con, const Square& square, std::string_view legend) {
  con.clear();
  con.write(kHeader);
  draw_box_table(con, square.quard, square.spec_quard);
  con.line_end();
  con.line_end();
  con.write(legend);
}

}  // namespace

void show_result_screens(console::Console& con, const Square& square) {
  write_table_screen(con, square, kCellLegend);
  con.wait_key();
  write_table_screen(con, square, kLineLegend);
  con.wait_key();
}

}  // namespace squarebox
