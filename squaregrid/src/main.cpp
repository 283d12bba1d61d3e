#include "console/console.hpp"
#include "squaregrid.hpp"

int main() { return console::run(squaregrid::main); }
