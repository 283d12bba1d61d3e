#include "console/program.hpp"
#include "squaregrid/squaregrid.hpp"

int main() { return console::run_as_main(squaregrid::main, "squaregrid"); }
