// The title screen: what the program is, what it is based on, and the
// invitation to press a key.
#pragma once

#include "console/console.hpp"

namespace squarebox {

// Writes rows 1 to 17 in one go from the cursor of a cleared screen; the
// cursor stays after the last dot of row 17.
void write_title_screen(console::Console& con);

}  // namespace squarebox
