#include "console/program.hpp"
#include "squarebox/squarebox.hpp"

int main() { return console::run_as_main(squarebox::main, "squarebox"); }
