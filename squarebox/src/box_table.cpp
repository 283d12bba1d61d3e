#include "squarebox/box_table.hpp"

#include <string_view>

#include "console/cp866.hpp"

namespace squarebox {
namespace {

using namespace console::cp866::literals;

constexpr std::string_view kTopLine = "┌───────────────────────────────┐"_cp866;
constexpr std::string_view kSquareTopLine = "╔═══════╦═══════╦═══════╗───────┤"_cp866;
constexpr std::string_view kBetweenCellRows = "╠═══════╬═══════╬═══════╣───────┤"_cp866;
constexpr std::string_view kSquareBottomLine = "╚═══════╩═══════╩═══════╝───────┤"_cp866;
constexpr std::string_view kBottomLine = "└───────┴───────┴───────┴───────┘"_cp866;
constexpr std::string_view kSingleBar = "│"_cp866;
constexpr std::string_view kDoubleBar = "║"_cp866;

static_assert(kTopLine.size() == 33 && kSquareTopLine.size() == 33 && kBetweenCellRows.size() == 33 &&
              kSquareBottomLine.size() == 33 && kBottomLine.size() == 33);

constexpr int kDiagonalField = 30;
constexpr int kEntryField = 6;

void write_line(console::Console& con, std::string_view line) {
  con.write(line);
  con.line_end();
}

void write_entry(console::Console& con, const std::string& entry) {
  con.write_field(entry, kEntryField);
  con.put(' ');
}

void write_diagonal_row(console::Console& con, const std::string& spec_quard) {
  con.write(kSingleBar);
  con.write_field(spec_quard, kDiagonalField);
  con.put(' ');
  con.write(kSingleBar);
  con.line_end();
}

// The cells sit between double bars; the row sum after them is closed by a
// single bar.
void write_cell_row(console::Console& con, const Quard& quard, int row) {
  con.write(kDoubleBar);
  for (int column = 1; column <= 4; ++column) {
    write_entry(con, quard.at(column, row));
    con.write(column < 4 ? kDoubleBar : kSingleBar);
  }
  con.line_end();
}

void write_sum_row(console::Console& con, const Quard& quard) {
  con.write(kSingleBar);
  for (int column = 1; column <= 4; ++column) {
    write_entry(con, quard.at(column, 4));
    con.write(kSingleBar);
  }
  con.line_end();
}

}  // namespace

void draw_box_table(console::Console& con, const Quard& quard, const std::string& spec_quard) {
  write_line(con, kTopLine);
  write_diagonal_row(con, spec_quard);
  write_line(con, kSquareTopLine);
  write_cell_row(con, quard, 1);
  write_line(con, kBetweenCellRows);
  write_cell_row(con, quard, 2);
  write_line(con, kBetweenCellRows);
  write_cell_row(con, quard, 3);
  write_line(con, kSquareBottomLine);
  write_sum_row(con, quard);
  con.write(kBottomLine);
}

}  // namespace squarebox
