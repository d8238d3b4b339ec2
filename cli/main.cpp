#include <iostream>
#include <string>
#include <vector>

#include "cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // RunCli flushes standard error itself, after each notice and before each result.
  std::cerr.unsetf(std::ios::unitbuf);
  const std::vector<std::string> args(argc > 0 ? argv + 1 : argv, argv + argc);
  return quorvel::RunCli(args, std::cin, std::cout, std::cerr);
}
