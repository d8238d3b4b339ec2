// A Google Benchmark display reporter that prints the engine benchmarks as the
// markdown tables of the README's Performance section.
#pragma once

#include <vector>

#include <benchmark/benchmark.h>

namespace quorvel::bench {

// Keeps every run and prints two tables at the end: the runs named "table/…"
// (mean time per expression) and the runs named "scaling/<family>/<length>"
// (time, growth against the family's shortest input, result length). Each
// run's label is the text shown for it. With repetitions, the medians are shown.
class MarkdownReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  void PrintTableRuns();
  void PrintScalingRuns();

  std::vector<Run> runs_;
};

}  // namespace quorvel::bench
