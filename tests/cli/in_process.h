// quorvel-cli's RunCli in the test's own process, over string streams.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"

namespace quorvel::testing {

struct CliOutcome {
  int status = -1;  // the exit status, or 128 plus the number of the signal that ended it
  std::string out;
  std::string err;
};

inline CliOutcome RunInProcess(const std::vector<std::string>& args, std::string_view input = {}) {
  std::istringstream in{std::string(input)};
  std::ostringstream out, err;
  CliOutcome outcome;
  outcome.status = RunCli(args, in, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// Standard output and standard error into one stream, so that their order shows.
inline std::string RunMergedInProcess(const std::vector<std::string>& args,
                                      std::string_view input = {}) {
  std::istringstream in{std::string(input)};
  std::ostringstream both;
  RunCli(args, in, both, both);
  return both.str();
}

}  // namespace quorvel::testing
