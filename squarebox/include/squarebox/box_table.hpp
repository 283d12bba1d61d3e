// The box table: the nine cells in a square of double lines, the row sums
// at its right, the column sums and the diagonal 1,5,9 below it and the
// diagonal 3,5,7 in a row of its own above, framed in single lines.
#pragma once

#include <string>

#include "console/console.hpp"
#include "squarebox/square.hpp"

namespace squarebox {

// Draws the 11 rows of the table from column 1 of the cursor's row, as a
// running stream; the cursor stays after the last corner, with no line
// break.  An entry too long for its field is written whole and widens its
// row; the frame lines stay 33 columns.
void draw_box_table(console::Console& con, const Quard& quard, const std::string& spec_quard);

}  // namespace squarebox
