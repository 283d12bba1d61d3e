#include "console/program.hpp"
#include "squaregrid.hpp"

int main() { return console::run(squaregrid::main, "squaregrid"); }
