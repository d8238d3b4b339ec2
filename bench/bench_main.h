// What every benchmark program does around its own benchmarks: Google
// Benchmark's flags with --markdown beside them, and the run printed as the
// README's markdown tables when --markdown was given.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

namespace quorvel::bench {

// Takes --markdown out of the arguments and hands the rest to Google
// Benchmark. Whether --markdown was given; none when an argument is unknown.
inline std::optional<bool> InitializeBenchmarks(int argc, char** argv) {
  bool markdown = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--markdown")
      markdown = true;
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return std::nullopt;
  return markdown;
}

// Runs the registered benchmarks, shown by `reporter` when there is one.
inline void RunBenchmarks(benchmark::BenchmarkReporter* reporter) {
  if (reporter)
    benchmark::RunSpecifiedBenchmarks(reporter);
  else
    benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}

}  // namespace quorvel::bench
