/*
 * Hands the standard streams to the startup; its result becomes the exit status.
 */
#include <iostream>

#include "app/start.h"

int main() { return app::runStartup(std::cout, std::cerr); }
