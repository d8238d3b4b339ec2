// --steps: the option and the steps' JSON objects.
#include "cli_steps.h"

#include <string>

namespace quorvel {
namespace {

// Parts with the same name share one key: the first keeps its place in the order, the last gives
// the text.
template <typename Part>
nlohmann::ordered_json Named(const std::vector<Part>& parts) {
  // Made an object from the start, so that a step without parts writes {} and not null.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const Part& part : parts) object[std::string(part.name)] = std::string(part.text);
  return object;
}

// The keys come out in the order they are set here. "functionFormula" and "omitted" appear just
// where they apply, so a missing "omitted" means false.
nlohmann::ordered_json StepJson(const Step& step) {
  nlohmann::ordered_json object;
  object["depth"] = step.depth;
  object["number"] = step.number;
  object["rule"] = RuleName(step.rule);
  object["formula"] = RuleFormula(step.rule);
  if (!step.functionFormula.empty()) object["functionFormula"] = step.functionFormula;
  object["text"] = std::string(step.text);
  object["parts"] = Named(step.parts);
  object["derivatives"] = Named(step.derivatives);
  object["result"] = step.result;
  object["notices"] = step.notices;
  if (step.omitted) object["omitted"] = true;
  return object;
}

}  // namespace

void AddStepsOption(CLI::App& app, bool& steps) {
  app.add_flag("--steps", steps,
               "After each result, write the steps of the differentiation (rule, parts, their "
               "derivatives, result; then the simplified form where it differs), or \"steps\" "
               "in JSON");
}

void AddStepsToJson(nlohmann::ordered_json& object, const Collected& collected,
                    const std::string& simplifiedLine) {
  // An explicit array, so that an expression without steps still gets "steps": [] instead of null.
  nlohmann::ordered_json steps = nlohmann::ordered_json::array();
  for (const Step& step : collected.steps) steps.push_back(StepJson(step));
  object["steps"] = std::move(steps);
  object["stepsLeftOut"] = collected.stepsLeftOut;
  // An empty line stands for no simplified form to show; without steps it has nothing to close, so
  // the key is left out too.
  if (!collected.steps.empty() && !simplifiedLine.empty())
    object["stepsSimplified"] = simplifiedLine;
}

}  // namespace quorvel
