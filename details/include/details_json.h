// The details as JSON, one writer for the command line's --json and the
// page's modules: the warnings, and a whole answer as one line of text. Over
// nlohmann-json, which both already build with: its numbers and its escapes
// are what --json has always written, byte for byte.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "warning.h"

namespace quorvel {

using Json = nlohmann::ordered_json;

// Each warning's at, message and suggestion.
Json WarningsJson(const std::vector<Warning>& warnings);

// One line of compact JSON; bytes that are not UTF-8 become U+FFFD.
std::string JsonText(const Json& value);

}  // namespace quorvel
