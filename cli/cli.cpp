// quorvel-cli: option parsing, the two input modes (arguments and standard
// input) and the two output forms (plain lines and JSON objects).
#include "cli.h"

#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "dao_engine.h"

namespace quorvel {
namespace {

constexpr std::string_view kProgram = "quorvel-cli";

struct Options {
  bool trace = false;
  bool json = false;
  std::vector<std::string> expressions;
};

void WriteLine(std::ostream& stream, std::string_view text) {
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  stream.put('\n');
}

// Reads the lines of a stream, each without its "\n" and a trailing "\r".
// Before any read that may have to wait for input it calls beforeWait: every
// answer is then out before the program waits, so a terminal or a pipe gets
// its answers line by line, while input that is already there is answered in
// blocks of one write each.
class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in.rdbuf()) {}

  // False at the end of the input.
  template <typename BeforeWait>
  bool Next(std::string& line, BeforeWait&& beforeWait) {
    using Traits = std::streambuf::traits_type;
    line.clear();
    if (in_ == nullptr) return false;
    bool started = false;
    for (;;) {
      // 0: nothing buffered and nothing known to be ready; -1: the input has ended.
      if (in_->in_avail() == 0) beforeWait();
      const Traits::int_type c = in_->sbumpc();
      if (Traits::eq_int_type(c, Traits::eof())) {
        if (!started) return false;
        break;
      }
      started = true;
      if (Traits::to_char_type(c) == '\n') break;
      line.push_back(Traits::to_char_type(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  std::streambuf* in_;
};

// One engine serving every expression of a run, and where its output goes.
// Plain output streams notices and trace lines as they arise; JSON output
// collects them into the expression's object.
class Session {
 public:
  Session(const Options& options, std::ostream& out, std::ostream& err)
      : json_(options.json), trace_(options.trace), out_(out), err_(err) {
    if (json_) return;
    engine_.SetNoticeHandler([this](const std::string& text) { Notice(text); });
    // Without a sink the engine builds no trace line at all.
    if (trace_) engine_.SetTraceSink([this](std::string_view line) { WriteLine(err_, line); });
  }

  // Differentiates one expression and writes its output line.
  void Answer(std::string_view input) {
    if (json_) {
      WriteLine(out_, JsonLine(input, engine_.Collect(input, {.trace = trace_})));
      return;
    }
    // Earlier results go out before this trace, in case both streams go to one place.
    if (trace_) out_.flush();
    const std::string result = engine_.Differentiate(input);
    // Trace lines are buffered; they belong in front of the result.
    if (trace_) err_.flush();
    WriteLine(out_, result);
  }

 private:
  void Notice(const std::string& text) {
    out_.flush();
    WriteLine(err_, text);
    err_.flush();
  }

  std::string JsonLine(std::string_view input, const Collected& collected) const {
    nlohmann::ordered_json object;
    object["input"] = std::string(input);
    object["result"] = collected.result;
    object["notices"] = collected.notices;
    if (trace_) object["trace"] = collected.trace;
    // Bytes that are not UTF-8 become U+FFFD, so every line is valid JSON.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

  DaoEngine engine_;
  bool json_;
  bool trace_;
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

  Session session(options, out, err);
  if (!options.expressions.empty()) {
    for (const std::string& expression : options.expressions) {
      session.Answer(expression);
      if (out.fail()) break;
    }
  } else {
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
