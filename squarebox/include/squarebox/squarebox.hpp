// The squarebox program: one straight run from the title screen to the
// second result screen.
#pragma once

#include "console/console.hpp"

namespace squarebox {

void main(console::Console& con);

}  // namespace squarebox
