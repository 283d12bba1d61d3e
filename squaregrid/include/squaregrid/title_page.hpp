// The title page: five texts at fixed positions.
#pragma once

#include "console/console.hpp"

namespace squaregrid {

// Writes each title text at its position, each followed by a line end; the
// cursor ends at column 1 of row 25 and nothing scrolls.
void write_title_page(console::Console& con);

}  // namespace squaregrid
