// MarkdownReporter: collects the benchmark runs and prints them as markdown.
#include "markdown_reporter.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvel::bench {
namespace {

// A duration with three significant digits in the unit that suits it.
std::string Duration(double seconds) {
  struct Unit {
    double scale;
    const char* name;
  };
  // Ordered from largest to smallest, since the loop takes the first unit in which the value
  // reaches 1: 0.0025 s fails as seconds and comes out as "2.50 ms".
  static constexpr Unit kUnits[] = {{1, "s"}, {1e-3, "ms"}, {1e-6, "µs"}, {1e-9, "ns"}};
  for (const Unit& unit : kUnits) {
    const double value = seconds / unit.scale;
    // Nanoseconds accept whatever is left, so a zero or a time below 1 ns still prints, as "0.00
    // ns" for zero.
    if (value >= 1 || unit.scale == 1e-9) {
      char text[32];
      std::snprintf(text, sizeof text,
                    value >= 100  ? "%.0f %s"
                    : value >= 10 ? "%.1f %s"
                                  : "%.2f %s",
                    value, unit.name);
      return text;
    }
  }
  return "";
}

// A count with thousands separators.
std::string Count(double value) {
  const std::string digits = std::to_string(std::llabs(std::llround(value)));
  // The digits come from the absolute value, so the sign is decided here, at the point where
  // rounding reaches -1; -0.4 gives "0", not "-0".
  std::string text = value <= -0.5 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
    // before i = 1 (six left) and i = 4 (three left), giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return text;
}

std::string Ratio(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "×%.1f", value);
  return text;
}

// The adjusted time is in the run's own unit and the multiplier is that unit's count per second,
// so 2500 µs / 1e6 gives 0.0025.
double Seconds(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

// A counter the benchmark never set reads as 0; the steps run, for one, sets neither trace bytes
// nor notices.
double CounterValue(const benchmark::BenchmarkReporter::Run& run, const std::string& name) {
  const auto it = run.counters.find(name);
  return it == run.counters.end() ? 0 : it->second.value;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool MarkdownReporter::ReportContext(const Context& context) {
  GetOutputStream() << "Mean wall-clock times (medians of the means when repeated) on "
                    << context.cpu_info.num_cpus << " CPUs at "
                    << std::lround(context.cpu_info.cycles_per_second / 1e6) << " MHz.\n";
  return true;
}

void MarkdownReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    const bool repeated = run.repetitions > 1;
    // With repetitions the single iterations and the other aggregates are dropped, leaving one row
    // per benchmark. Failed runs are kept either way, so that an error shows up in the table.
    const bool shown = repeated
                           ? run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"
                           : run.run_type == Run::RT_Iteration;
    if (shown || run.error_occurred) runs_.push_back(run);
  }
}

void MarkdownReporter::Finalize() {
  // A program with only one kind of run prints only its table.
  const auto any = [this](const char* prefix) {
    return std::any_of(runs_.begin(), runs_.end(), [prefix](const Run& run) {
      return StartsWith(run.run_name.function_name, prefix);
    });
  };
  if (any("table/")) PrintTableRuns();
  if (any("scaling/")) PrintScalingRuns();
}

void MarkdownReporter::PrintTableRuns() {
  std::ostream& out = GetOutputStream();
  out << "\n| expression table | expressions | mean per expression | trace per expression "
         "| notices per pass |\n|---|--:|--:|--:|--:|\n";
  for (const Run& run : runs_) {
    if (!StartsWith(run.run_name.function_name, "table/")) continue;
    out << "| " << run.report_label << " | ";
    if (run.error_occurred) {
      // The message takes the second cell and empty ones fill the row to the header's five
      // columns.
      out << "error: " << run.error_message << " | | | |\n";
      continue;
    }
    const double traceBytes = CounterValue(run, "trace_bytes_per_expression");
    out << Count(CounterValue(run, "expressions")) << " | "
        << Duration(CounterValue(run, "per_expression")) << " | "
        << (traceBytes > 0 ? Count(traceBytes) + " bytes" : "—") << " | "
        << Count(CounterValue(run, "notices")) << " |\n";
  }
}

void MarkdownReporter::PrintScalingRuns() {
  std::ostream& out = GetOutputStream();
  out << "\n| family | input chars | time | × time | × length | result chars "
         "| time per result char | notices |\n|---|--:|--:|--:|--:|--:|--:|--:|\n";
  // The first (shortest) run of each family, against which growth is shown.
  std::map<std::string, const Run*> first;
  for (const Run& run : runs_) {
    if (!StartsWith(run.run_name.function_name, "scaling/")) continue;
    out << "| " << run.report_label << " | ";
    if (run.error_occurred) {
      out << "error: " << run.error_message << " | | | | | | |\n";
      continue;
    }
    // The function name leaves out the length argument, so all lengths of a family share one
    // entry. try_emplace keeps the entry already there, which makes the family's first run without
    // an error the base; its own ratios are ×1.0, and 4000 characters against 1000 give ×4.0. The
    // pointers stay valid because runs_ doesn't change while printing.
    const Run*& base = first.try_emplace(run.run_name.function_name, &run).first->second;
    const double inputChars = CounterValue(run, "input_chars");
    const double resultChars = CounterValue(run, "result_chars");
    out << Count(inputChars) << " | " << Duration(Seconds(run)) << " | "
        << Ratio(Seconds(run) / Seconds(*base)) << " | "
        << Ratio(inputChars / CounterValue(*base, "input_chars")) << " | " << Count(resultChars)
        << " | " << (resultChars > 0 ? Duration(CounterValue(run, "per_result_char")) : "—")
        << " | " << Count(CounterValue(run, "notices")) << " |\n";
  }
}

}  // namespace quorvel::bench
