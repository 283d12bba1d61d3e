// The result page: the square as a grid of colons and dashes on the left,
// the legends of the cells and of the lines on the right, the closing line
// at the bottom.  Drawn over whatever the screen shows.
#pragma once

#include "console/console.hpp"
#include "squaregrid/square.hpp"

namespace squaregrid {

// ":", 23 "-", ":" and a line end, from wherever the cursor stands.
void dashline(console::Console& con);

// Everything the page shows before the closing line ends: the title of the
// square, the grid, both legends and the closing line itself.
void draw_result_page(console::Console& con, const Square& square);

// The whole page: draws it, ends the closing line on row 25 (which scrolls
// the screen up one row) and waits for a key.
void show_result_page(console::Console& con, const Square& square);

}  // namespace squaregrid
