#include "console/console.hpp"
#include "squarebox/squarebox.hpp"

int main() { return console::run(squarebox::main); }
