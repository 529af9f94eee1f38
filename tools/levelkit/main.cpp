/*
 * Hands the arguments after the program name to RunCli.
 */
#include <iostream>

#include "tools/levelkit/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return Levelkit::RunCli({argv + 1, argv + argc}, std::cout, std::cerr);
}
