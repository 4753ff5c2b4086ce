/*
 * Passes the arguments and standard streams to runProgram and returns its result.
 */
#include <iostream>

#include "app/headless_run.h"

int main(int argc, char* argv[]) {
    return precinct::runProgram(argc, argv, std::cin, std::cout, std::cerr);
}
