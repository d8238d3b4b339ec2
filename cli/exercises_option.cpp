/*
 * Turns the practice-problem options into a set of problems with answers and writes it in one of
 * three forms. Parsing fills ExercisesOptions, and RunCli calls WriteExercises only when a count
 * was given, in place of answering expressions. The topic's name is looked up first; one worksheet
 * is then built from topic, level, seed and count, and the plain lines, the LaTeX and the JSON are
 * all written from it.
 */
#include "exercises_option.h"

#include <ostream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "details_json.h"
#include "practice.h"
#include "worksheet.h"

namespace quorvel {

// The excluded options must already be in the app, since their pointers are used here; RunCli
// therefore adds the check options first.
void AddExercisesOptions(CLI::App& app, ExercisesOptions& options,
                         std::initializer_list<CLI::Option*> excluded) {
  CLI::Option* exercises =
      app.add_option("--exercises", options.count,
                     "Write N practice problems, one PROBLEM<TAB>ANSWER line each (the answer is "
                     "the simplified derivative), ready for --check-file; with --latex a worksheet "
                     "of the problems and then their answers (with --json: \"exercises\", and "
                     "\"latex\" with --latex)")
          ->type_name("N")
          ->check(CLI::Range(std::size_t{1}, std::size_t{1000}));
  for (CLI::Option* option : excluded) exercises->excludes(option);
  // The help text takes its names from kTopics, so a new topic shows up there by itself.
  std::string topics;
  for (const practice::Topic topic : practice::kTopics)
    topics += (topics.empty() ? "" : ", ") + std::string(practice::TopicName(topic));
  // The name is not checked while parsing; WriteExercises rejects an unknown one, and RunCli then
  // returns 2, as for a usage error.
  app.add_option("--topic", options.topic, "The problems' topic: " + topics + " (default 综合)")
      ->type_name("T")
      ->needs(exercises);
  app.add_option("--level", options.level, "The problems' level, 1 to 3 (default 1)")
      ->type_name("L")
      ->check(CLI::Range(practice::kMinLevel, practice::kMaxLevel))
      ->needs(exercises);
  app.add_option("--seed", options.seed,
                 "The set's number: the same number, the same problems "
                 "(default 1)")
      ->type_name("S")
      ->needs(exercises);
}

// Needs options.count to be set, as it is read without a test.
bool WriteExercises(const ExercisesOptions& options, bool json, bool latex, std::ostream& out,
                    std::ostream& err) {
  const std::optional<practice::Topic> topic = practice::TopicNamed(options.topic);
  if (!topic) {
    err << "quorvel-cli: no topic " << options.topic << "\n";
    return false;
  }
  const practice::Worksheet worksheet = practice::WorksheetOf(
      *topic, options.level, options.seed, *options.count, practice::kWorksheetBudget);
  // Problems and answers are matched by index. In plain output the LaTeX worksheet replaces the
  // tab-separated lines, while in JSON it is added beside them.
  if (!json) {
    if (latex)
      out << practice::WorksheetLatex(worksheet);
    else
      for (std::size_t i = 0; i < worksheet.exercises.size(); ++i)
        out << worksheet.exercises[i].problem << '\t' << worksheet.answers[i] << '\n';
    return true;
  }
  nlohmann::ordered_json exercises = nlohmann::ordered_json::array();
  // Each inner pair starts with a string, so the nested braces make one object with two keys, not
  // an array of arrays.
  for (std::size_t i = 0; i < worksheet.exercises.size(); ++i)
    exercises.push_back(
        {{"problem", worksheet.exercises[i].problem}, {"answer", worksheet.answers[i]}});
  nlohmann::ordered_json object;
  object["topic"] = options.topic;
  object["level"] = options.level;
  object["seed"] = options.seed;
  object["exercises"] = std::move(exercises);
  if (latex) object["latex"] = practice::WorksheetLatex(worksheet);
  out << JsonText(object) << '\n';
  return true;
}

}  // namespace quorvel
