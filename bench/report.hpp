// The benchmark's table for one program, as Markdown.
#pragma once

#include <ostream>
#include <string>

#include "measurements.hpp"

namespace bench {

void print_table(std::ostream& out, const std::string& name, const Figures& figures);

}  // namespace bench
