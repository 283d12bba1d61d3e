// The two result screens: the box table with the meaning of the nine cells,
// then the same table with the meaning of the eight lines.
#pragma once

#include "console/console.hpp"
#include "squarebox/square.hpp"

namespace squarebox {

// Shows result screen 1 and waits for a key, then result screen 2 and waits
// for a key; screen 2 stays on the screen.
void show_result_screens(console::Console& con, const Square& square);

}  // namespace squarebox
