#include "console/console.hpp"
#include "squarebox.hpp"

int main() { return console::run(squarebox::main); }
