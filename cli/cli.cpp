// quorvel-cli: option parsing, the two input modes (arguments and standard
// input) and the two output forms (plain lines and JSON objects).
#include "cli.h"

#include <algorithm>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "dao_engine.h"
#include "details.h"
#include "jobs.h"
#include "line_reader.h"

namespace quorvel {
namespace {

constexpr std::string_view kProgram = "quorvel-cli";

struct Options {
  bool trace = false;
  bool json = false;
  unsigned jobs = 1;
  DetailOptions details;
  std::vector<std::string> expressions;
};

void WriteLine(std::ostream& stream, std::string_view text) {
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  stream.put('\n');
}

// One engine serving every expression of a run, and where its output goes.
// Plain output streams notices and trace lines as they arise; JSON output
// collects them into the expression's object.
class Session {
 public:
  Session(const Options& options, std::ostream& out, std::ostream& err)
      : json_(options.json),
        trace_(options.trace),
        details_(options.details),
        out_(out),
        err_(err) {
    if (json_) return;
    engine_.SetNoticeHandler([this](const std::string& text) { Notice(text); });
    // Without a sink the engine builds no trace line at all.
    if (trace_) engine_.SetTraceSink([this](std::string_view line) { WriteLine(err_, line); });
  }

  // Differentiates one expression and writes its output line.
  void Answer(std::string_view input) {
    if (json_) {
      Collected collected = engine_.Collect(input, {.trace = trace_});
      // The higher orders' notices and trace lines join those of the first.
      const auto collect = [&](std::string_view typed) {
        Collected order = engine_.Collect(typed, {.trace = trace_});
        collected.notices.insert(collected.notices.end(), order.notices.begin(),
                                 order.notices.end());
        collected.trace.insert(collected.trace.end(), order.trace.begin(), order.trace.end());
        return order.result;
      };
      const Details details = DetailsOf(collect, details_, input, collected.result);
      WriteLine(out_, JsonLine(input, collected, details));
      return;
    }
    // Earlier results go out before this trace, in case both streams go to one place.
    if (trace_) out_.flush();
    const Details details =
        DetailsOf(differentiate_, details_, input, engine_.Differentiate(input));
    WriteWarnings(err_, details);
    // Trace lines and warnings are buffered; they belong in front of the result.
    if (trace_ || !details.warnings.empty()) err_.flush();
    WriteLine(out_, PlainLine(details));
  }

 private:
  void Notice(const std::string& text) {
    out_.flush();
    WriteLine(err_, text);
    err_.flush();
  }

  std::string JsonLine(std::string_view input, const Collected& collected,
                       const Details& details) const {
    nlohmann::ordered_json object;
    object["input"] = std::string(input);
    object["result"] = collected.result;
    object["notices"] = collected.notices;
    if (trace_) object["trace"] = collected.trace;
    AddDetailsToJson(object, details_, details);
    // Bytes that are not UTF-8 become U+FFFD, so every line is valid JSON.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

  DaoEngine engine_;
  const Differentiator differentiate_ = [this](std::string_view typed) {
    return engine_.Differentiate(typed);
  };
  bool json_;
  bool trace_;
  DetailOptions details_;
  std::ostream& out_;
  std::ostream& err_;
};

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
                 "Answer the lines of standard input on N threads (0: one per core), in input "
                 "order and with the same output as one")
      ->type_name("N")
      ->check(CLI::Range(0U, 1024U));
  AddDetailOptions(app, options.details);
  app.set_version_flag("--version", std::string(kProgram) + " " + QUORVEL_VERSION,
                       "Print the version and exit");
  app.add_option("EXPRESSION", options.expressions,
                 "Expressions to differentiate; without any, standard input is read, one "
                 "expression per line")
      ->type_name("");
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

  if (!options.expressions.empty()) {
    Session session(options, out, err);
    for (const std::string& expression : options.expressions) {
      session.Answer(expression);
      if (out.fail()) break;
    }
  } else if (options.jobs != 1) {
    const unsigned threads =
        options.jobs == 0 ? std::max(1U, std::thread::hardware_concurrency()) : options.jobs;
    AnswerInOrder(in, out, err, threads, [&options](std::ostream& o, std::ostream& e) {
      auto session = std::make_shared<Session>(options, o, e);
      return [session](std::string_view line) { session->Answer(line); };
    });
  } else {
    Session session(options, out, err);
    LineReader reader(in);
    std::string line;
    while (!out.fail() && reader.Next(line, [&out] { out.flush(); })) session.Answer(line);
  }
  out.flush();
  if (out.fail()) {
    WriteLine(err, std::string(kProgram) + ": cannot write to standard output");
    err.flush();
    return 1;
  }
  return 0;
}

}  // namespace quorvel
