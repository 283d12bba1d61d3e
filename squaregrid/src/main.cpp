#include "console/console.hpp"
#include "squaregrid/squaregrid.hpp"

int main() { return console::run(squaregrid::main); }
