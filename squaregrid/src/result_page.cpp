#include "squaregrid/result_page.hpp"

#include <array>
#include <string_view>

#include "console/cp866.hpp"

namespace squaregrid {
namespace {

using namespace console::cp866::literals;

constexpr int kCellWidth = 5;
constexpr int kLineSumWidth = 2;
constexpr int kDiagonal159Width = 1;

constexpr int kLegendColumn = 30;

struct Legend {
  int row;
  std::string_view text;
};

constexpr std::array kLegends = {
    Legend{3, "РАСШИФРОВКА ЗНАЧЕНИЙ КВАДРАТА:"_cp866},
    Legend{5, "Ячейка 1: характер, воля, упорство"_cp866},
    Legend{6, "Ячейка 2: биоэнергетика, эмоции, чувственность"_cp866},
    Legend{7, "Ячейка 3: точность, конкретность, аккуратность"_cp866},
    Legend{8, "Ячейка 4: здоровье"_cp866},
    Legend{9, "Ячейка 5: интуиция, ясновидение"_cp866},
    Legend{10, "Ячейка 6: заземлённость, материальность, расчёт"_cp866},
    Legend{11, "Ячейка 7: везение"_cp866},
    // Ends in column 80: the console wraps to row 13 and the line end goes
    // on to row 14, which changes nothing on the screen.
    Legend{12, "Ячейка 8: карма, долг, обязанность, ответственность"_cp866},
    Legend{13, "Ячейка 9: ум, мудрость"_cp866},
    Legend{15, "РАСШИФРОВКА ДРУГИХ ЗНАЧЕНИЙ КВАДРАТА:"_cp866},
    Legend{16, "Линия 1,4,7:     целеустремлённость"_cp866},
    Legend{17, "Линия 2,5,8:     качество семьянина"_cp866},
    Legend{18, "Линия 3,6,9:     стабильность"_cp866},
    Legend{19, "Столбец 1,2,3:   самооценка"_cp866},
    Legend{20, "Столбец 4,5,6:   материальная независимость"_cp866},
    Legend{21, "Столбец 7,8,9:   талант"_cp866},
    Legend{22, "Диагональ 3,5,7: темперамент"_cp866},
    Legend{23, "Диагональ 1,5,9: духовность"_cp866},
};

void write_square_title(console::Console& con) {
  con.move_to(1, 3);
  con.write("КВАДРАТ ПИФАГОРА"_cp866);
  con.line_end();
  con.line_end();  // row 4 stays as it is
}

// The top row: no cells, the sum of the diagonal 3,5,7 in the right corner.
void write_diagonal_357_row(console::Console& con, std::int16_t sum357) {
  con.write(":     :     :     :");
  con.write(" *");
  con.write_field(sum357, kLineSumWidth);
  con.put('*');
  con.put(':');
  con.line_end();
}

// Three cells and the sum of their line between "<" and " >".
void write_cell_row(console::Console& con, const Text& first, const Text& second, const Text& third,
                    std::int16_t line_sum) {
  con.put(':');
  con.write_field(first, kCellWidth);
  con.put(':');
  con.write_field(second, kCellWidth);
  con.put(':');
  con.write_field(third, kCellWidth);
  con.put(':');
  con.put('<');
  con.write_field(line_sum, kLineSumWidth);
  con.write(" >");
  con.put(':');
  con.line_end();
}

// One column's sum between "=" and " =", then the closing colon.
void write_column_sum(console::Console& con, std::int16_t column_sum) {
  con.put('=');
  con.write_field(column_sum, kLineSumWidth);
  con.write(" =");
  con.put(':');
}

// The bottom row: the three column sums, the diagonal 1,5,9 in the corner.
void write_column_sums_row(console::Console& con, const Square& square) {
  con.put(':');
  write_column_sum(con, square.sum123);
  write_column_sum(con, square.sum456);
  write_column_sum(con, square.sum789);
  con.write(" *");
  con.write_field(square.sum159, kDiagonal159Width);
  con.write("* ");
  con.put(':');
  con.line_end();
}

// Rows 5 to 15, each from column 1 and closed by a line end, with no move
// between them: a row that wraps pushes the later rows down.
void write_grid(console::Console& con, const Square& square) {
  const auto& fq = square.fq;
  dashline(con);
  write_diagonal_357_row(con, square.sum357);
  dashline(con);
  write_cell_row(con, fq[1], fq[4], fq[7], square.sum147);
  dashline(con);
  write_cell_row(con, fq[2], fq[5], fq[8], square.sum258);
  dashline(con);
  write_cell_row(con, fq[3], fq[6], fq[9], square.sum369);
  dashline(con);
  write_column_sums_row(con, square);
  dashline(con);
}

void write_legends(console::Console& con) {
  for (const Legend& legend : kLegends) {
    con.move_to(kLegendColumn, legend.row);
    con.write(legend.text);
    con.line_end();
  }
}

void write_closing_line(console::Console& con) {
  con.move_to(45, 25);
  con.write("Для выхода нажми на любую клавишу"_cp866);
}

}  // namespace

void dashline(console::Console& con) {
  con.put(':');
  con.write("-----------------------");
  con.put(':');
  con.line_end();
}

void draw_result_page(console::Console& con, const Square& square) {
  write_square_title(con);
  write_grid(con, square);
  write_legends(con);
  write_closing_line(con);
}

void show_result_page(console::Console& con, const Square& square) {
  draw_result_page(con, square);
  con.line_end();  // on row 25: the whole page moves up one row
  con.wait_key();
}

}  // namespace squaregrid
