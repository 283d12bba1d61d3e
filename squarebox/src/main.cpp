#include "console/program.hpp"
#include "squarebox.hpp"

int main() { return console::run(squarebox::main, "squarebox"); }
