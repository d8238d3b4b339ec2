// RunCli in-process, for the command line's tests: the exit status and what
// went to standard output and standard error.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli.h"

struct CliRun {
  int status;
  std::string out;
  std::string err;
};

inline CliRun Cli(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = quorvel::RunCli(args, in, out, err);
  return {status, out.str(), err.str()};
}
