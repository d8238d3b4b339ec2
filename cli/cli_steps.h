// The command line's steps of a differentiation (--steps): as plain text after
// the result line, and as "steps" in JSON.
#pragma once

#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "dao_engine.h"

namespace quorvel {

// Adds --steps to the program's options.
void AddStepsOption(CLI::App& app, bool& steps);

// Adds "steps", one object per step, "stepsLeftOut", and after steps the
// simplified line ("stepsSimplified") when there is one.
void AddStepsToJson(nlohmann::ordered_json& object, const Collected& collected,
                    const std::string& simplifiedLine);

}  // namespace quorvel
