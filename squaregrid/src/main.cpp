#include "console/program.hpp"
#include "squaregrid/squaregrid.hpp"

int main() { return console::run(squaregrid::main, "squaregrid"); }
