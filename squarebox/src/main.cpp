#include "console/program.hpp"
#include "squarebox/squarebox.hpp"

int main() { return console::run(squarebox::main, "squarebox"); }
