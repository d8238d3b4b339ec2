// The command line's practice problems: --exercises N with --topic, --level
// and --seed, one PROBLEM<TAB>ANSWER line each, so that a class's answers go
// back through --check-file; with --latex a worksheet; with --json one object
// with "exercises".
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

namespace quorvel {

struct ExercisesOptions {
  std::optional<std::size_t> count;  // --exercises
  std::string topic = "综合";
  int level = 1;
  std::uint64_t seed = 1;
};

// Adds --exercises, --topic, --level and --seed; --exercises excludes the
// expression arguments and --check-file.
void AddExercisesOptions(CLI::App& app, ExercisesOptions& options,
                         std::initializer_list<CLI::Option*> excluded);

// Writes the set, or with `latex` its worksheet; false, after a line on
// `err`, for a topic it does not know.
bool WriteExercises(const ExercisesOptions& options, bool json, bool latex, std::ostream& out,
                    std::ostream& err);

}  // namespace quorvel
