// A DaoEngine whose notices (and trace lines) are recorded for the tests, and
// its building blocks (building_blocks.h).
// Result tables run on both paths: with a trace, and without one as the window
// and the command line run the engine. The exact trace tests use the traced
// fixture alone.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "builders.h"
#include "building_blocks.h"
#include "join.h"
#include "utf8.h"

// Rows of the builder tables: two operands and the text, or the trace line,
// that joining them gives.
struct BuilderCase {
  const char* A;
  const char* B;
  const char* expected;
};

struct BuilderTraceCase {
  const char* A;
  const char* B;
  const char* line;
};

enum class Path { Traced, Untraced };

// What a differentiation gave the handlers.
struct Outcome {
  std::string result;
  std::vector<std::string> notices;
  std::vector<std::string> trace;
};

// What an engine that nothing has disturbed gives for text.
inline Outcome Fresh(std::string_view text, bool traced) {
  Outcome outcome;
  quorvel::DaoEngine engine;
  engine.SetNoticeHandler([&](const std::string& t) { outcome.notices.push_back(t); });
  if (traced) engine.SetTraceSink([&](std::string_view line) { outcome.trace.emplace_back(line); });
  outcome.result = engine.Differentiate(text);
  return outcome;
}

inline void PrintTo(Path path, std::ostream* os) {
  *os << (path == Path::Traced ? "traced" : "untraced");
}

class EngineFixture : public ::testing::Test {
 protected:
  explicit EngineFixture(Path path) {
    engine.SetNoticeHandler([this](const std::string& text) { notices.push_back(text); });
    if (path == Path::Traced)
      engine.SetTraceSink([this](std::string_view line) { trace.emplace_back(line); });
  }

  quorvel::DaoEngine engine;
  quorvel::BuildingBlocks blocks{engine};
  std::vector<std::string> notices;
  std::vector<std::string> trace;
};

// Instantiated for both paths in driver_test.cpp.
class EngineTest : public EngineFixture, public ::testing::WithParamInterface<Path> {
 protected:
  EngineTest() : EngineFixture(GetParam()) {}
};

class TracedEngineTest : public EngineFixture {
 protected:
  TracedEngineTest() : EngineFixture(Path::Traced) {}
};
