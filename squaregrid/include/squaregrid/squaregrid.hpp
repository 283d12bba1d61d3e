// The squaregrid program: title page, one date, one result page.
#pragma once

#include "console/console.hpp"

namespace squaregrid {

// The whole run, from the title page to the key that ends it.
void main(console::Console& con);

}  // namespace squaregrid
