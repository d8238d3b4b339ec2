// quorvel-cli: the command-line program over the DaoEngine, as a library so
// that the program's whole behaviour sits behind one call.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace quorvel {

// Runs quorvel-cli with its arguments (without the program name): parses the
// options, differentiates each expression argument or, without any, each line
// of `in`, and writes derivatives to `out` and notices, the trace and usage
// errors to `err`. Returns the exit status: 0, 1 when `out` cannot be written,
// 2 for a usage error.
int RunCli(std::span<const std::string> args, std::istream& in, std::ostream& out,
           std::ostream& err);

}  // namespace quorvel
