// The command line's view of the details of a differentiation: its warnings
// (--warnings), the derivatives of higher order (--order N) and the values at
// a point (--at A), for the plain output line and for --json.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "values.h"
#include "warning.h"

namespace quorvel {

struct DetailOptions {
  bool warnings = false;
  int order = 1;
  bool orderGiven = false;
  std::string at;  // the point as typed; empty when not asked
  double point = 0;
};

// Adds --warnings, --order and --at to the program's options.
void AddDetailOptions(CLI::App& app, DetailOptions& options);

struct Details {
  std::vector<std::string> orders;            // the derivatives of orders 1 to N
  std::vector<std::optional<double>> values;  // f(A) and each derivative's value at A
  std::vector<Warning> warnings;
};

// The details of one differentiation: `result` is the first derivative;
// higher orders are differentiated with `differentiate`.
Details DetailsOf(const Differentiator& differentiate, const DetailOptions& options,
                  std::string_view input, std::string result);

// The plain output line: the N-th derivative, then with --at the values,
// each after a tab.
std::string PlainLine(Details&& details);
// The warnings, one line each, as standard error shows them.
void WriteWarnings(std::ostream& err, const Details& details);
// Sets "result" to the N-th derivative and adds the keys that were asked for.
void AddDetailsToJson(nlohmann::ordered_json& object, const DetailOptions& options,
                      const Details& details);

}  // namespace quorvel
