// A DaoEngine whose notices and trace lines are recorded for the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dao_engine.h"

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

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    engine.SetNoticeHandler([this](const std::string& text) { notices.push_back(text); });
    engine.SetTraceSink([this](std::string_view line) { trace.emplace_back(line); });
  }

  quorvel::DaoEngine engine;
  std::vector<std::string> notices;
  std::vector<std::string> trace;
};
