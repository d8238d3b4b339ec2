// table-timing: the native side of the page's speed comparison. Reads
// expressions, one per line, from standard input and differentiates them over
// and over through the same entry points the page's worker calls, for at
// least the given seconds, then prints the nanoseconds per expression.
// Usage: table-timing [seconds] < bench/table.txt
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

extern "C" char* quorvel_input(std::size_t capacity);
extern "C" std::size_t quorvel_differentiate(std::size_t size, std::size_t maxDepth);

// The page's bound on the recursion depth (web/site/worker.js).
constexpr std::size_t kMaxDepth = 1200;

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::strtod(argv[1], nullptr) : 2.0;
  std::vector<std::string> lines;
  for (std::string line; std::getline(std::cin, line);) lines.push_back(line);
  if (lines.empty()) return 1;

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  std::chrono::duration<double, std::nano> elapsed{};
  std::size_t passes = 0;
  do {
    for (const std::string& line : lines) {
      std::memcpy(quorvel_input(line.size()), line.data(), line.size());
      quorvel_differentiate(line.size(), kMaxDepth);
    }
    ++passes;
    elapsed = Clock::now() - start;
  } while (elapsed.count() < seconds * 1e9);
  std::printf("%.1f\n", elapsed.count() / static_cast<double>(passes * lines.size()));
}
