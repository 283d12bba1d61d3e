#include "squarebox/box_table.hpp"

#include <string_view>

#include "console/cp866.hpp"

namespace squarebox {
namespace {

using namespace console::cp866::literals;

constexpr std::string_view top_line = "┌───────────────────────────────┐"_cp866;
constexpr std::string_view square_top_line = "╔═══════╦═══════╦═══════╗───────┤"_cp866;
constexpr std::string_view between_cell_rows = "╠═══════╬═══════╬═══════╣───────┤"_cp866;
constexpr std::string_view square_bottom_line = "╚═══════╩═══════╩═══════╝───────┤"_cp866;
constexpr std::string_view bottom_line = "└───────┴───────┴───────┴───────┘"_cp866;
constexpr std::string_view single_bar = "│"_cp866;
constexpr std::string_view double_bar = "║"_cp866;

static_assert(top_line.size() == 33 && square_top_line.size() == 33 &&
              between_cell_rows.size() == 33 && square_bottom_line.size() == 33 &&
              bottom_line.size() == 33);

constexpr int diagonal_field = 30;
constexpr int entry_field = 6;

void write_line(console::Console& con, std::string_view line) {
  con.write(line);
  con.line_end();
}

void write_entry(console::Console& con, const std::string& entry) {
  con.write_field(entry, entry_field);
  con.put(' ');
}

void write_diagonal_row(console::Console& con, const std::string& spec_quard) {
  con.write(single_bar);
  con.write_field(spec_quard, diagonal_field);
  con.put(' ');
  con.write(single_bar);
  con.line_end();
}

// The cells sit between double bars; the row sum after them is closed by a
// single bar.
void write_cell_row(console::Console& con, const Quard& quard, int row) {
  con.write(double_bar);
  for (int column = 1; column <= 4; ++column) {
    write_entry(con, quard.at(column, row));
    con.write(column < 4 ? double_bar : single_bar);
  }
  con.line_end();
}

void write_sum_row(console::Console& con, const Quard& quard) {
  con.write(single_bar);
  for (int column = 1; column <= 4; ++column) {
    write_entry(con, quard.at(column, 4));
    con.write(single_bar);
  }
  con.line_end();
}

}  // namespace

void draw_box_table(console::Console& con, const Quard& quard, const std::string& spec_quard) {
  write_line(con, top_line);
  write_diagonal_row(con, spec_quard);
  write_line(con, square_top_line);
  write_cell_row(con, quard, 1);
  write_line(con, between_cell_rows);
  write_cell_row(con, quard, 2);
  write_line(con, between_cell_rows);
  write_cell_row(con, quard, 3);
  write_line(con, square_bottom_line);
  write_sum_row(con, quard);
  con.write(bottom_line);
}

}  // namespace squarebox
