// quorvel-cli: option parsing, the two input modes (arguments and standard
// input) and the two output forms (plain lines and JSON objects).
#include "cli.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "check_option.h"
#include "cli_steps.h"
#include "command_line_budget.h"
#include "dao_engine.h"
#include "details.h"
#include "details_json.h"
#include "exercises_option.h"
#include "jobs.h"
#include "line_reader.h"
#include "mathml.h"
#include "result_latex.h"
#include "simplify.h"
#include "steps_text.h"
#include "version.h"

namespace quorvel {
namespace {

constexpr std::string_view kProgram = "quorvel-cli";

struct Options {
  bool trace = false;
  bool json = false;
  bool steps = false;
  unsigned jobs = 1;
  DetailOptions details;
  bool simplify = false;
  bool latex = false;
  bool mathml = false;
  CheckOptions check;
  ExercisesOptions exercises;
  std::vector<std::string> expressions;
};

void WriteLine(std::ostream& stream, std::string_view text) {
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  stream.put('\n');
}

// --simplify, --latex and --mathml: the forms of the result on the output line that were asked for.
struct Forms {
  std::optional<std::string> simplified;
  std::optional<std::string> latex;
  std::optional<std::string> mathml;
  std::string simplifiedSkipped;  // why the result was not searched, where it was not
};

Forms FormsOf(const std::string& result, const Options& options) {
  Forms forms;
  if (options.simplify) {
    Simplification simplification = SimplifyWithReason(result, kCommandLineBudget);
    forms.simplifiedSkipped = std::move(simplification.skipped);
    if (auto& form = simplification.form) {
      // No LaTeX means a form too long to be read, which no MathML reads either.
      if (options.mathml && !form->latex.empty()) forms.mathml = typeset::MathMlOfText(form->text);
      forms.simplified = std::move(form->text);
      if (options.latex && !form->latex.empty()) forms.latex = std::move(form->latex);
    }
  } else {
    if (options.latex) forms.latex = ResultLatex(result);
    if (options.mathml) forms.mathml = typeset::MathMlOfText(result);
  }
  return forms;
}

// What stands on the output line for the result: LaTeX or MathML when asked,
// else the simplified form when asked; the result itself where the asked form
// does not exist.
std::string Shown(std::string result, Forms forms, const Options& options) {
  if (options.latex) return forms.latex ? std::move(*forms.latex) : result;
  if (options.mathml) return forms.mathml ? std::move(*forms.mathml) : result;
  if (options.simplify && forms.simplified) return std::move(*forms.simplified);
  return result;
}

void AddForms(nlohmann::ordered_json& object, const Forms& forms, const Options& options) {
  if (options.simplify)
    object["simplified"] = forms.simplified ? nlohmann::ordered_json(*forms.simplified) : nullptr;
  if (!forms.simplifiedSkipped.empty()) object["simplifiedSkipped"] = forms.simplifiedSkipped;
  if (options.latex) object["latex"] = forms.latex ? nlohmann::ordered_json(*forms.latex) : nullptr;
  if (options.mathml)
    object["mathml"] = forms.mathml ? nlohmann::ordered_json(*forms.mathml) : nullptr;
}

// One engine serving every expression of a run, and where its output goes.
// Plain output streams notices and trace lines as they arise; JSON output
// collects them into the expression's object.
class Session {
 public:
  Session(const Options& options, std::ostream& out, std::ostream& err)
      : options_(options),
        json_(options.json),
        trace_(options.trace),
        steps_(options.steps),
        details_(options.details),
        out_(out),
        err_(err) {
    if (json_) return;
    engine_.SetNoticeHandler([this](const std::string& text) { Notice(text); });
    // Without a sink the engine builds no trace line at all.
    if (trace_) engine_.SetTraceSink([this](std::string_view line) { WriteLine(err_, line); });
  }

  // Differentiates one expression and writes its output line: the verdict on
  // the answer when there is one to check.
  void Answer(std::string_view input, std::optional<std::string_view> answer) {
    if (json_) {
      Collected collected = engine_.Collect(input, {.trace = trace_, .steps = steps_});
      // The higher orders' notices and trace lines join those of the first.
      const auto collect = [&](std::string_view typed) {
        Collected order = engine_.Collect(typed, {.trace = trace_});
        collected.notices.insert(collected.notices.end(), order.notices.begin(),
                                 order.notices.end());
        collected.trace.insert(collected.trace.end(), order.trace.begin(), order.trace.end());
        return order.result;
      };
      const Details details = DetailsOf(collect, details_, input, collected.result);
      const std::optional<AnswerCheck> check = Checked(input, details, answer);
      Forms forms = FormsOf(details.orders.back(), options_);
      const std::string simplifiedLine = steps_ ? StepsSimplifiedLine(details, forms) : "";
      WriteLine(out_, JsonLine(input, collected, simplifiedLine, details, forms, answer, check));
      return;
    }
    // Earlier results go out before this trace, in case both streams go to one place.
    if (trace_) out_.flush();
    Collected stepped;
    std::string first = steps_ ? Stepped(input, stepped) : engine_.Differentiate(input);
    Details details = DetailsOf(differentiate_, details_, input, std::move(first));
    const std::optional<AnswerCheck> check = Checked(input, details, answer);
    std::string& result = details.orders.back();
    Forms forms = FormsOf(result, options_);
    const std::string simplifiedLine = steps_ ? StepsSimplifiedLine(details, forms) : "";
    result = Shown(std::move(result), std::move(forms), options_);
    WriteWarnings(err_, details);
    if (check) WriteAnswerWarnings(err_, *check);
    // Trace lines and warnings are buffered; they belong in front of the result.
    if (trace_ || !details.warnings.empty() || (check && !check->warnings.empty())) err_.flush();
    WriteLine(out_, check ? CheckLine(*check) : PlainLine(std::move(details)));
    if (steps_) out_ << StepsText(stepped.steps, stepped.stepsLeftOut, simplifiedLine);
  }

  // The exit status of the answers checked so far.
  int status() const { return status_; }

 private:
  // The result and its steps from one recursion; its trace lines, then its
  // notices, go to standard error as the handlers would write them.
  std::string Stepped(std::string_view input, Collected& collected) {
    collected = engine_.Collect(input, {.trace = trace_, .steps = true});
    for (const std::string& line : collected.trace) WriteLine(err_, line);
    for (const std::string& notice : collected.notices) Notice(notice);
    return std::move(collected.result);
  }

  void Notice(const std::string& text) {
    out_.flush();
    WriteLine(err_, text);
    err_.flush();
  }

  // The answer checked against the derivative on the output line.
  std::optional<AnswerCheck> Checked(std::string_view input, const Details& details,
                                     std::optional<std::string_view> answer) {
    if (!answer) return std::nullopt;
    AnswerCheck check = CheckOf(input, details.orders.back(), details.orders.size() == 1, *answer);
    status_ = std::max(status_, ExitStatus(check.verdict));
    return check;
  }

  // The steps are of the first derivative: their closing line is of its
  // simplified form, which --simplify has found already when it is the last.
  static std::string StepsSimplifiedLine(const Details& details, const Forms& forms) {
    const std::string& first = details.orders.front();
    if (details.orders.size() == 1 && forms.simplified)
      return SimplifiedLine(first, *forms.simplified);
    const std::optional<SimplifiedForm> form = Simplify(first, kCommandLineBudget);
    return form ? SimplifiedLine(first, form->text) : std::string();
  }

  std::string JsonLine(std::string_view input, const Collected& collected,
                       const std::string& simplifiedLine, const Details& details,
                       const Forms& forms, std::optional<std::string_view> answer,
                       const std::optional<AnswerCheck>& check) const {
    nlohmann::ordered_json object;
    object["input"] = std::string(input);
    object["result"] = collected.result;
    AddForms(object, forms, options_);
    object["notices"] = collected.notices;
    if (trace_) object["trace"] = collected.trace;
    if (steps_) AddStepsToJson(object, collected, simplifiedLine);
    AddDetailsToJson(object, details_, details);
    if (check) AddCheckToJson(object, *answer, *check);
    // Bytes that are not UTF-8 become U+FFFD, so every line is valid JSON.
    return JsonText(object);
  }

  DaoEngine engine_;
  const Options& options_;
  const Differentiator differentiate_ = [this](std::string_view typed) {
    return engine_.Differentiate(typed);
  };
  bool json_;
  bool trace_;
  bool steps_;
  DetailOptions details_;
  std::ostream& out_;
  std::ostream& err_;
  int status_ = 0;
};

// Answers one line of the input; with --check-file it is EXPRESSION<TAB>ANSWER.
void AnswerLine(Session& session, std::string_view line, const Options& options,
                std::optional<std::string_view> answer) {
  if (!options.check.file) return session.Answer(line, answer);
  const auto [expression, lineAnswer] = SplitCheckLine(line);
  session.Answer(expression, lineAnswer);
}

// Answers every line of `in`, on --jobs threads, each with a session of its
// own; returns the exit status of the answers checked.
int AnswerLines(std::istream& in, std::ostream& out, std::ostream& err, const Options& options,
                std::optional<std::string_view> answer) {
  if (options.jobs == 1) {
    Session session(options, out, err);
    LineReader reader(in);
    std::string line;
    while (!out.fail() && reader.Next(line, [&out] { out.flush(); }))
      AnswerLine(session, line, options, answer);
    return session.status();
  }
  const unsigned threads =
      options.jobs == 0 ? AnsweringThreadsForCores(UsableCores()) : options.jobs;
  std::mutex mutex;
  std::vector<std::unique_ptr<Session>> sessions;  // kept for their exit status
  AnswerInOrder(in, out, err, threads, [&](std::ostream& o, std::ostream& e) -> LineAnswerer {
    const std::lock_guard lock(mutex);
    Session& session = *sessions.emplace_back(std::make_unique<Session>(options, o, e));
    return [&session, &options, answer](std::string_view line) {
      AnswerLine(session, line, options, answer);
    };
  });
  int status = 0;
  for (const std::unique_ptr<Session>& session : sessions)
    status = std::max(status, session->status());
  return status;
}

}  // namespace

int RunCli(std::span<const std::string> args, std::istream& in, std::ostream& out,
           std::ostream& err) {
  Options options;
  CLI::App app{"Differentiates functions of x symbolically and prints each derivative on a line.",
               std::string(kProgram)};
  app.add_flag("--trace", options.trace,
               "Write the engine's trace of each differentiation to standard error");
  app.add_flag("--json", options.json,
               "Write one JSON object per expression: input, result, notices (and trace)");
  app.add_option("--jobs", options.jobs,
                 "Answer the lines of standard input on N threads (0: every usable core, one of "
                 "them left to reading and writing), in input order and with the same output as "
                 "one")
      ->type_name("N")
      ->check(CLI::Range(0U, 1024U));
  AddDetailOptions(app, options.details);
  app.add_flag("--simplify", options.simplify,
               "Write the simplified form of each result instead of the result itself; in it, "
               "e is Euler's number and pi is the number pi (with --json: \"simplified\", and "
               "\"simplifiedSkipped\" with the reason where a result is not simplified)");
  CLI::Option* latex =
      app.add_flag("--latex", options.latex,
                   "Write LaTeX: of the simplified form with --simplify, of the result without it "
                   "(with --json: \"latex\")");
  app.add_flag("--mathml", options.mathml,
               "Write presentation MathML: of the simplified form with --simplify, of the result "
               "without it (with --json: \"mathml\")")
      ->excludes(latex);
  AddStepsOption(app, options.steps);
  app.set_version_flag("--version", std::string(kProgram) + " " + kVersion,
                       "Print the version and exit");
  CLI::Option* expressions =
      app.add_option("EXPRESSION", options.expressions,
                     "Expressions to differentiate; without any, standard input is read, one "
                     "expression per line")
          ->type_name("");
  AddCheckOptions(app, options.check, expressions);
  AddExercisesOptions(app, options.exercises,
                      {expressions, app.get_option("--check"), app.get_option("--check-file")});
  app.footer(
      "Notices (unknown function, division by zero) go to standard error and do not stop the\n"
      "computation. An expression that starts with - needs -- in front of it unless a digit\n"
      "follows the -, as in `quorvel-cli -- -x`.");
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return std::string(kProgram) + ": " + e.what() + "\nRun '" + std::string(kProgram) +
           " --help' for usage.\n";
  });

  try {
    // CLI11 takes the arguments last first.
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::ParseError& e) {
    // Help and version requests exit with 0; every other parse error is a usage error.
    const int status = app.exit(e, out, err);
    out.flush();
    err.flush();
    return status == 0 ? 0 : 2;
  }

  if (options.exercises.count) {
    const bool written = WriteExercises(options.exercises, options.json, options.latex, out, err);
    out.flush();
    err.flush();
    return written ? 0 : 2;
  }

  const std::optional<std::string_view> answer = options.check.answer;
  int status = 0;
  if (!options.expressions.empty()) {
    Session session(options, out, err);
    for (const std::string& expression : options.expressions) {
      session.Answer(expression, answer);
      if (out.fail()) break;
    }
    status = session.status();
  } else if (options.check.file && *options.check.file != "-") {
    std::ifstream file(*options.check.file, std::ios::binary);
    if (!file) {
      WriteLine(err, std::string(kProgram) + ": cannot read " + *options.check.file);
      err.flush();
      return 2;
    }
    status = AnswerLines(file, out, err, options, answer);
  } else {
    status = AnswerLines(in, out, err, options, answer);
  }
  out.flush();
  if (out.fail()) {
    WriteLine(err, std::string(kProgram) + ": cannot write to standard output");
    err.flush();
    return 1;
  }
  return status;
}

}  // namespace quorvel
