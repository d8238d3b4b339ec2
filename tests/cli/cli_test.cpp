// quorvel-cli: arguments, standard input, standard output, standard error and
// exit status. Most tests call RunCli in the test's own process; a real
// process is started only where its file descriptors matter: answers line by
// line on a pipe, the order of standard error against standard output, and
// a standard output that cannot be written.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli.h"
#include "in_process.h"
#include "version.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child runs
// in the test's environment.
extern char** environ;

namespace {

using nlohmann::json;

// The trace of differentiating "x", as the engine forms it.
const std::vector<std::string> kTraceOfX = {"----------start----------",
                                            "化为标准形式:[x]",
                                            " {",
                                            " 求导:[x]",
                                            " x求导为[1]",
                                            " 返回:[1]",
                                            " }",
                                            "----------end----------"};

// Each line gets a "\n", the last one too, as in the output it is compared with.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The lines of a text, each without its "\n".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    // A last line without "\n" makes find return npos, and min turns that into the end of the
    // text. The same clamp below keeps remove_prefix within the view, beyond which it is
    // undefined. "a\n\nb" gives "a", "" and "b"; "a\n" gives just "a".
    const std::size_t end = std::min(text.find('\n'), text.size());
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

using Outcome = quorvel::testing::CliOutcome;
using quorvel::testing::RunInProcess;

// Where a child's standard output and error go.
enum class Streams {
  Separate,         // a pipe each
  Merged,           // standard error into the output pipe, so that their order can be seen
  OutputToDevFull,  // standard output cannot be written
};

// One quorvel-cli process with pipes on its standard input, output and error.
class Child {
 public:
  // A constructor cannot use the ASSERT macros, so failures are recorded with ADD_FAILURE. If the
  // pipes fail, the descriptors stay -1, and Write, ReadLine and Finish return without waiting.
  explicit Child(const std::vector<std::string>& args, Streams streams = Streams::Separate) {
    const bool mergeErr = streams == Streams::Merged;
    // A child that exits before reading all its input must fail the write, not kill the test.
    signal(SIGPIPE, SIG_IGN);
    // err stays at -1 when the streams are merged, so that err_ becomes -1 and Pump leaves it out.
    int in[2], out[2], err[2] = {-1, -1};
    // O_CLOEXEC keeps the test's own pipe ends out of the child. If the child inherited the write
    // end of its own input, it would never see the end of that input. The copies made by dup2
    // below do not carry the flag.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
        (!mergeErr && pipe2(err, O_CLOEXEC) != 0)) {
      ADD_FAILURE() << "pipe2 failed";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    // The output pipe exists in this case too, but the child gets no end of it, so out_ reports
    // end of file once out[1] is closed below.
    if (streams == Streams::OutputToDevFull)
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
    else
      posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, mergeErr ? out[1] : err[1], STDERR_FILENO);
    // posix_spawn takes pointers to non-const char but does not write through them, hence the
    // casts. The pointers borrow from args, which outlives the call, and the array must end with a
    // null pointer.
    std::vector<char*> argv{const_cast<char*>(QUORVEL_CLI_PATH)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // posix_spawn returns the error number itself and leaves errno out of it, so any value but 0
    // is a failure.
    if (posix_spawn(&pid_, QUORVEL_CLI_PATH, &actions, nullptr, argv.data(), environ) != 0) {
      ADD_FAILURE() << "cannot start " << QUORVEL_CLI_PATH;
      // The pid is unspecified after a failed spawn; -1 tells Finish and the destructor that there
      // is no child to wait for or kill.
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends must be closed here: while the test still held a write end, reading out_ or
    // err_ would never reach end of file and Finish could not end.
    close(in[0]);
    close(out[1]);
    if (!mergeErr) close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    // A blocking write of a long text could stall while the child itself is stuck on a full output
    // pipe, and neither would move again. Without blocking, write takes what fits and Pump goes on
    // to read.
    fcntl(in_, F_SETFL, O_NONBLOCK);
  }

  // A copy would close the same descriptors and kill the same process a second time.
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  ~Child() {
    for (int fd : {in_, out_, err_})
      if (fd >= 0) close(fd);
    // The test for a positive pid matters: kill with -1 would signal every process the test is
    // allowed to signal. The waitpid afterwards keeps the killed child from remaining as a zombie.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Writes all of text to the child's standard input, reading its output meanwhile.
  void Write(std::string_view text) {
    // Pump shortens text by what it wrote. The loop also ends when the child has stopped reading,
    // since Pump then closes in_, and the rest of the text is dropped.
    while (!text.empty() && in_ >= 0 && Pump(&text)) {
    }
  }

  // The next line of standard output, without its "\n"; what is left at its end.
  std::string ReadLine() {
    // One read may bring several lines or part of one; whatever follows the first "\n" stays in
    // outBuf_ for the next call or for Finish.
    while (outBuf_.find('\n') == std::string::npos && out_ >= 0 && Pump(nullptr)) {
    }
    const std::size_t end = std::min(outBuf_.find('\n'), outBuf_.size());
    std::string line = outBuf_.substr(0, end);
    outBuf_.erase(0, std::min(end + 1, outBuf_.size()));
    return line;
  }

  // Writes input, closes standard input, and collects the rest of the output and the exit status.
  Outcome Finish(std::string_view input = {}) {
    Write(input);
    // The end of its input is what lets a child that reads standard input finish.
    CloseFd(in_);
    // Both pipes are drained before waitpid. Waiting first could hang, because a child blocked on
    // a full pipe does not exit.
    while ((out_ >= 0 || err_ >= 0) && Pump(nullptr)) {
    }
    // The status stays -1 if no child was started. The output is only what ReadLine has not
    // already handed out.
    Outcome outcome{-1, std::move(outBuf_), std::move(errBuf_)};
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
      // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137, as a shell would report it.
      outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // Once reaped, the pid may be given to another process, so the destructor must not signal
      // it.
      pid_ = -1;
    }
    return outcome;
  }

 private:
  // A guard against a child that hangs; no test depends on how fast it answers.
  static constexpr int kPatienceMs = 60'000;

  // Takes the descriptor by reference so that it becomes -1, which the loops above read as the end
  // of that stream and which makes a second call harmless.
  static void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }

  // Waits for one of the pipes, then writes from pending and reads what has
  // come; false when the child gave no sign of life within the patience.
  bool Pump(std::string_view* pending) {
    std::vector<pollfd> fds;
    // The input pipe is polled only when there is something to write. An idle pipe is nearly
    // always writable, so poll would return at once and the reading loops would spin.
    if (pending != nullptr && in_ >= 0) fds.push_back({in_, POLLOUT, 0});
    if (out_ >= 0) fds.push_back({out_, POLLIN, 0});
    if (err_ >= 0) fds.push_back({err_, POLLIN, 0});
    int ready = 0;
    // A signal can interrupt poll without any pipe being ready; the wait then starts again with
    // the full patience. A result of 0 is the timeout.
    do ready = poll(fds.data(), fds.size(), kPatienceMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
      ADD_FAILURE() << "quorvel-cli gave no answer";
      return false;
    }
    for (const pollfd& p : fds) {
      // poll also reports hang-ups and errors that were not asked for. Such a descriptor goes on
      // to read or write, which then returns the end of file or the error.
      if (p.revents == 0) continue;
      if (p.fd == in_) {
        const ssize_t n = write(in_, pending->data(), pending->size());
        if (n > 0) pending->remove_prefix(static_cast<std::size_t>(n));
        // EAGAIN only means that the pipe is full, and the next Pump tries again. Other errors,
        // such as EPIPE from a child that has exited, close the pipe and so end Write.
        if (n < 0 && errno != EAGAIN) CloseFd(in_);
      } else {
        char buffer[4096];
        const ssize_t n = read(p.fd, buffer, sizeof buffer);
        if (n > 0)
          (p.fd == out_ ? outBuf_ : errBuf_).append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EAGAIN)
          CloseFd(p.fd == out_ ? out_ : err_);
      }
    }
    return true;
  }

  // -1 stands for no child here, and for a closed or unused pipe in the descriptors below.
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  // Output is gathered here whichever method is pumping, so what arrives during Write is not lost
  // to a later ReadLine.
  std::string outBuf_;
  std::string errBuf_;
};

// A standard output whose every write fails, as on a full disk.
class FullBuffer : public std::streambuf {
 protected:
  // No buffer area is set, so single characters end up here and blocks in xsputn. Either failure
  // makes the ostream set its badbit.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(CliArguments, PrintsEachDerivativeOnItsOwnLineAndIgnoresStandardInput) {
  // The empty expression gives 0, while the incomplete "x*" gives an empty line and no notice, so
  // the output keeps one line for each argument.
  const Outcome o = RunInProcess({"sin(x)*x^2", "2x^3", "", "x*", "-2x"}, "x\n");
  EXPECT_EQ(o.out, "cos(x)*x^2+2*x*sin(x)\n6*x^2\n0\n\n-2\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.status, 0);
}

TEST(CliArguments, DoubleDashEndsTheOptions) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string out;
  };
  // After "--" a leading minus belongs to the expression. "--" alone names no expression, so the
  // lines of standard input are read as in a run without arguments.
  const Case cases[] = {
      {{"--", "-x"}, "", "-1\n"},
      {{"x", "--", "-x", "2x^3"}, "", "1\n-1\n6*x^2\n"},
      {{"--"}, "-x\n", "-1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome o = RunInProcess(c.args, c.input);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.status, 0);
  }
}

TEST(CliStdin, AnswersEveryLineInOrder) {
  // The "\r" of the second line is dropped, the empty line counts as an expression with the result
  // 0, and the last line is answered though no "\n" ends it.
  const Outcome o = RunInProcess({}, "sin(x)*x^2\n2x^3\r\n\nx*\n-x\nx");
  EXPECT_EQ(o.out, "cos(x)*x^2+2*x*sin(x)\n6*x^2\n0\n\n-1\n1\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.status, 0);
}

TEST(CliStdin, AnswersEachLineBeforeTheNextArrives) {
  Child child({});
  // Standard input stays open while the answer is read. A child that held its output back until
  // the end of its input would run into the patience of Pump.
  child.Write("2x^3\n");
  EXPECT_EQ(child.ReadLine(), "6*x^2");
  child.Write("x\r\n");
  EXPECT_EQ(child.ReadLine(), "1");
  // ReadLine has already taken both answers, so anything left over here would be surplus output.
  const Outcome o = child.Finish();
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.status, 0);
}

TEST(CliStdin, AnswersEachLineBeforeTheNextArrivesOnSeveralThreads) {
  Child child({"--jobs", "4"});
  child.Write("2x^3\n");
  EXPECT_EQ(child.ReadLine(), "6*x^2");
  // Two lines arrive in one write and may be worked on at the same time, yet their answers must
  // come in the order of the input.
  child.Write("abs(x)\nx\r\n");
  EXPECT_EQ(child.ReadLine(), "?");
  EXPECT_EQ(child.ReadLine(), "1");
  const Outcome o = child.Finish();
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "未知函数:abs\n");
  EXPECT_EQ(o.status, 0);
}

TEST(CliNotices, GoToStandardErrorAndTheComputationGoesOn) {
  struct Case {
    std::string input;
    std::string out;
    std::string err;
  };
  // foo(bar(x)) has an unknown derivative at both levels, and ? times ? is written ?^2; the outer
  // function is reported first. The last input has 2000*2+1 = 4001 characters, far below the 32768
  // that are refused as an expression, so it is the result that grows too long.
  const Case cases[] = {
      {"foo(bar(x))", "?^2\n", "未知函数:foo\n未知函数:bar\n"},
      {"abs(x)/0", "0/0\n", "未知函数:abs\n不能被零除\n"},
      {"x/0", "0/0\n", "不能被零除\n"},
      {std::string(32768, 'x'), "\n", "表达式过长\n"},
      {[] {
         std::string product;
         for (int i = 0; i < 2000; ++i) product += "x*";
         return product + "x";
       }(),
       "\n", "结果过长\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Outcome o = RunInProcess({c.input});
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.status, 0);
  }
}

TEST(CliNotices, ArriveBeforeTheResultOfTheirLine) {
  // The order of the two streams shows only when a real process writes both into one pipe, so this
  // test does not use RunInProcess.
  const Outcome o = Child({}, Streams::Merged).Finish("abs(x)/0\nx\nfoo(bar(x))\n");
  EXPECT_EQ(o.out, "未知函数:abs\n不能被零除\n0/0\n1\n未知函数:foo\n未知函数:bar\n?^2\n");
  EXPECT_EQ(o.status, 0);
}

TEST(CliTrace, WritesTheTraceLinesToStandardError) {
  const Outcome o = RunInProcess({"--trace", "x"});
  EXPECT_EQ(o.out, "1\n");
  EXPECT_EQ(o.err, JoinLines(kTraceOfX));
  EXPECT_EQ(o.status, 0);
}

TEST(CliTrace, PutsEachTraceBeforeItsResult) {
  // With two lines, the second trace must also wait until the first result is out.
  const Outcome o = Child({"--trace"}, Streams::Merged).Finish("x\nx\n");
  EXPECT_EQ(o.out, JoinLines(kTraceOfX) + "1\n" + JoinLines(kTraceOfX) + "1\n");
  EXPECT_EQ(o.status, 0);
}

TEST(CliJson, WritesOneObjectPerInputAndNothingToStandardError) {
  const Outcome o = RunInProcess({"--json"}, "x\nfoo(bar(x))\n");
  const std::vector<std::string> lines = SplitLines(o.out);
  ASSERT_EQ(lines.size(), 2u);
  // The raw text fixes the key order and the spacing; the second line is checked by key only.
  EXPECT_EQ(lines[0], R"({"input":"x","result":"1","notices":[]})");
  const json second = json::parse(lines[1]);
  EXPECT_EQ(second["input"], "foo(bar(x))");
  EXPECT_EQ(second["result"], "?^2");
  EXPECT_EQ(second["notices"], json({"未知函数:foo", "未知函数:bar"}));
  EXPECT_FALSE(second.contains("trace"));
  // With --json the notices travel inside the object, so standard error stays empty even for
  // unknown functions.
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.status, 0);
}

TEST(CliJson, CarriesTheTraceWithTrace) {
  const Outcome o = RunInProcess({"--json", "--trace", "x"});
  const json object = json::parse(o.out);
  EXPECT_EQ(object["result"], "1");
  EXPECT_EQ(object["trace"], json(kTraceOfX));
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.status, 0);
}

TEST(CliJson, StaysValidForControlCharactersAndInvalidUtf8) {
  struct Case {
    std::string input;
    std::string decoded;  // the "input" member: U+FFFD where the bytes are not UTF-8
  };
  // Each stray byte 0xFF or 0xFE becomes one U+FFFD, but the cut-off sequence E4 B8 becomes a
  // single one. The length 3 is passed for the case with a NUL because a plain literal would end
  // at it.
  const Case cases[] = {
      {"\x01\x1b[31mx\x7f", "\x01\x1b[31mx\x7f"},
      {std::string("x\0x", 3), std::string("x\0x", 3)},
      {"\t\"x\\\"", "\t\"x\\\""},
      {"\xff\xfex", "\uFFFD\uFFFDx"},
      {"foo(\xe4\xb8x)", "foo(\uFFFDx)"},
      {"sin(x)\xc3", "sin(x)\uFFFD"},
  };
  std::string input;
  // No case contains a "\n", so each one is exactly one input line and its index also finds its
  // output line.
  for (const Case& c : cases) input += c.input + "\n";
  const Outcome o = RunInProcess({"--json", "--trace"}, input);
  const std::vector<std::string> lines = SplitLines(o.out);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(testing::PrintToString(cases[i].input));
    // With exceptions turned off, a bad line yields a discarded value, and the assertion can then
    // show the line itself.
    const json object = json::parse(lines[i], nullptr, false);
    ASSERT_FALSE(object.is_discarded()) << lines[i];
    EXPECT_EQ(object["input"], cases[i].decoded);
    EXPECT_TRUE(object["result"].is_string());
    EXPECT_TRUE(object["notices"].is_array());
    EXPECT_FALSE(object["trace"].empty());
  }
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.status, 0);
}

TEST(CliJson, KeepsAnArgumentWithANewlineOnOneLine) {
  // Only an argument can hold a newline, since standard input is split at them. It must be escaped
  // in the JSON string, or one object would spread over two lines.
  const Outcome o = RunInProcess({"--json", "x\nx"});
  const std::vector<std::string> lines = SplitLines(o.out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(json::parse(lines[0])["input"], "x\nx");
  EXPECT_EQ(o.status, 0);
}

TEST(CliUsage, UnknownOptionIsAUsageError) {
  struct Case {
    std::vector<std::string> args;
    std::string culprit;  // what the message must name
  };
  // A leading minus makes an option even after an expression, as "-sin(x)" shows; it needs "--"
  // before it. --trace is a known option but takes no value.
  const Case cases[] = {
      {{"-x"}, "-x"},
      {{"--bogus", "x"}, "--bogus"},
      {{"x", "-sin(x)"}, "-sin(x)"},
      {{"--trace=maybe"}, "--trace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Outcome o = RunInProcess(c.args, "x\n");
    EXPECT_EQ(o.status, 2);
    // Options are checked before anything is computed: the valid "x" before "-sin(x)" and the
    // waiting line of input produce no output.
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(c.culprit), std::string::npos) << o.err;
  }
}

TEST(CliUsage, HelpDescribesTheOptions) {
  for (const char* flag : {"--help", "-h"}) {
    SCOPED_TRACE(flag);
    const Outcome o = RunInProcess({flag});
    EXPECT_EQ(o.status, 0);
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(o.out.rfind("Differentiates", 0), 0u) << o.out;
    for (const char* word : {"Usage: quorvel-cli", "EXPRESSION", "--trace", "--json", "--simplify",
                             "--latex", "--mathml", "Euler", "--version"})
      EXPECT_NE(o.out.find(word), std::string::npos) << word;
    EXPECT_EQ(o.err, "");
  }
}

TEST(CliOutput, AFailedWriteEndsTheRunWithStatus1) {
  // The first set writes results for arguments, the second for lines of standard input as JSON.
  // Either way there are two expressions but only one message, so the run has to stop at the
  // failure.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"x", "x^2"}, std::vector<std::string>{"--json"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    FullBuffer full;
    std::ostream out(&full);
    std::istringstream in("x\nx^2\n");
    std::ostringstream err;
    EXPECT_EQ(quorvel::RunCli(args, in, out, err), 1);
    EXPECT_EQ(err.str(), "quorvel-cli: cannot write to standard output\n");
  }
}

TEST(CliOutput, AFullStandardOutputGivesStatus1) {
  // Writes to /dev/full fail with ENOSPC, and with a buffered stream that may show only when it is
  // flushed, which FullBuffer cannot reproduce.
  const Outcome o = Child({}, Streams::OutputToDevFull).Finish("x\n");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "quorvel-cli: cannot write to standard output\n");
}

TEST(CliUsage, VersionPrintsTheProjectVersion) {
  const Outcome o = RunInProcess({"--version"});
  EXPECT_EQ(o.out, std::string("quorvel-cli ") + quorvel::kVersion + "\n");
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(o.status, 0);
}

TEST(CliSimplify, WritesTheSimplifiedFormInPlaceOfTheResult) {
  // The unknown derivative "?" has no simpler form and is printed as it is, with its notice still
  // on standard error.
  const Outcome o = RunInProcess({"--simplify"}, "x^3/3\n(x+1)/(x-1)\nx^2.5\nabs(x)\n");
  EXPECT_EQ(o.out, "x^2\n-2/(x-1)^2\n2.5*x^1.5\n?\n");
  EXPECT_EQ(o.err, "未知函数:abs\n");
  EXPECT_EQ(o.status, 0);
}

TEST(CliSimplify, LatexIsOfTheSimplifiedFormWithSimplifyAndOfTheResultWithout) {
  // The quotient rule gives (3*x^2*3 - 0)/3^2, which is 9*x^2/9; only --simplify reduces it to
  // x^2.
  EXPECT_EQ(RunInProcess({"--latex", "x^3/3"}).out, "\\frac{9x^{2}}{9}\n");
  EXPECT_EQ(RunInProcess({"--latex", "--simplify", "x^3/3"}).out, "x^{2}\n");
  // A result that cannot be read stays as it is.
  EXPECT_EQ(RunInProcess({"--latex", "abs(x)"}).out, "?\n");
}

TEST(CliSimplify, JsonCarriesTheFormsOnlyWhenAsked) {
  const json plain = json::parse(RunInProcess({"--json", "x^3/3"}).out);
  EXPECT_FALSE(plain.contains("simplified"));
  EXPECT_FALSE(plain.contains("latex"));
  const json both = json::parse(RunInProcess({"--json", "--simplify", "--latex", "x^3/3"}).out);
  EXPECT_EQ(both["result"], "9*x^2/9");
  EXPECT_EQ(both["simplified"], "x^2");
  EXPECT_EQ(both["latex"], "x^{2}");
  const json latex = json::parse(RunInProcess({"--json", "--latex", "x^3/3"}).out);
  // --latex alone must not bring in the simplified form as a key.
  EXPECT_FALSE(latex.contains("simplified"));
  EXPECT_EQ(latex["latex"], "\\frac{9x^{2}}{9}");
  const json unknown = json::parse(RunInProcess({"--json", "--simplify", "--latex", "abs(x)"}).out);
  // A form that was asked for but cannot be made is null, unlike one not asked for, whose key is
  // missing.
  EXPECT_TRUE(unknown["simplified"].is_null());
  EXPECT_TRUE(unknown["latex"].is_null());
}

TEST(CliSimplify, MathMlIsOfTheSimplifiedFormWithSimplifyAndOfTheResultWithout) {
  const std::string math = "<math xmlns=\"http://www.w3.org/1998/Math/MathML\" display=\"block\">";
  const std::string square = "<msup><mi>x</mi><mn>2</mn></msup>";
  // U+2062 is the invisible times sign: the product 9*x^2 keeps its operator in the markup without
  // showing it.
  EXPECT_EQ(RunInProcess({"--mathml", "x^3/3"}).out,
            math + "<mfrac><mrow><mn>9</mn><mo>\u2062</mo>" + square +
                "</mrow><mn>9</mn></mfrac></math>\n");
  EXPECT_EQ(RunInProcess({"--mathml", "--simplify", "x^3/3"}).out, math + square + "</math>\n");
  EXPECT_EQ(RunInProcess({"--mathml", "abs(x)"}).out, "?\n");
  // One form on the output line: LaTeX and MathML exclude each other.
  const Outcome both = RunInProcess({"--mathml", "--latex", "x"});
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("--mathml"), std::string::npos) << both.err;

  EXPECT_FALSE(json::parse(RunInProcess({"--json", "--latex", "x^3/3"}).out).contains("mathml"));
  const json simplified =
      json::parse(RunInProcess({"--json", "--simplify", "--mathml", "x^3/3"}).out);
  EXPECT_EQ(simplified["mathml"], math + square + "</math>");
  EXPECT_FALSE(simplified.contains("latex"));
  const json unknown =
      json::parse(RunInProcess({"--json", "--simplify", "--mathml", "abs(x)"}).out);
  EXPECT_TRUE(unknown["mathml"].is_null());
}

// "simplifiedSkipped" follows "simplified" where the result was not searched,
// and only with --simplify.
TEST(CliSimplify, JsonSaysWhyAResultIsNotSimplified) {
  // Each added term counts as one level of nesting, so 1500 of them pass the limit of 1000 named
  // in the message.
  std::string deepSum = "x";
  for (int i = 0; i < 1500; ++i) deepSum += "+x^2";
  // "x*" has an empty result and "x^" an incomplete one, and each has its own reason. The last
  // case simplifies, so the key must be absent.
  const struct {
    std::string input;
    std::string skipped;  // empty: no key
  } cases[] = {
      {"abs(x)", "这个结果无法化简：它含有引擎不认识的函数（“?”）。"},
      {"x*", "这个结果无法化简：它是空的。"},
      {"x^", "这个结果无法化简：它不是一个完整的式子。"},
      {deepSum,
       "这个结果太长，无法化简：它的运算嵌套超过化简的上限 1000 "
       "层（一连串相加的项，每项算一层）。"},
      {"x^3/3", ""},
  };
  for (const auto& c : cases) {
    // The cut keeps the sum of 1500 terms from filling the failure message.
    SCOPED_TRACE(c.input.substr(0, 20));
    const json object = json::parse(RunInProcess({"--json", "--simplify", "--", c.input}).out);
    EXPECT_EQ(object.contains("simplifiedSkipped"), !c.skipped.empty());
    if (c.skipped.empty()) continue;
    EXPECT_TRUE(object["simplified"].is_null());
    EXPECT_EQ(object["simplifiedSkipped"], c.skipped);
    std::vector<std::string> keys;
    const auto ordered =
        nlohmann::ordered_json::parse(RunInProcess({"--json", "--simplify", "--", c.input}).out);
    // The plain json above sorts its keys, so the position is read from an ordered parse. Index 3
    // comes right after "input", "result" and "simplified".
    for (const auto& item : ordered.items()) keys.push_back(item.key());
    EXPECT_EQ(keys[3], "simplifiedSkipped");
  }
  EXPECT_FALSE(json::parse(RunInProcess({"--json", "abs(x)"}).out).contains("simplifiedSkipped"));
}

}  // namespace
