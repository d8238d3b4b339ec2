// BuildingBlocks: the engine's own tests call its building blocks one by one
// through this friend of DaoEngine; no other caller reaches them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "builders.h"

namespace quorvel {

// Forwards each call unchanged to one inner step of a DaoEngine, so that a test can check the step
// without a whole differentiation. The calls share that engine's state: notices go to the handlers
// set on it, and OperPos reads what an earlier GetOper left there.
class BuildingBlocks {
 public:
  explicit BuildingBlocks(DaoEngine& engine) : engine_(engine) {}

  std::string Dao(std::string_view x) { return engine_.Dao(x); }
  std::string FuncDao(std::string_view f, std::string_view V) { return engine_.FuncDao(f, V); }

  std::string SimpAdd(std::string_view A, std::string_view B) { return engine_.SimpAdd(A, B); }
  std::string SimpSub(std::string_view A, std::string_view B) { return engine_.SimpSub(A, B); }
  std::string SimpMul(std::string_view A, std::string_view B) { return engine_.SimpMul(A, B); }
  std::string SimpDiv(std::string_view A, std::string_view B) { return engine_.SimpDiv(A, B); }
  std::string SimpPow(std::string_view A, std::string_view B) { return engine_.SimpPow(A, B); }

  std::string StdInput(std::string_view x) { return engine_.StdInput(x); }
  // Takes the text by value and moves it on, unlike its neighbours, which take views.
  std::string StdOutput(std::string x) { return engine_.StdOutput(std::move(x)); }

  OperCode GetOper(std::string_view x) { return engine_.GetOper(x); }
  // Where the latest GetOper found its operator, as it left it.
  std::ptrdiff_t OperPos() const { return engine_.OperPos; }
  OperatorAt FindOper(std::string_view x) const { return engine_.FindOper(x); }
  // The result is a view, so the characters it refers to must outlive it.
  std::string_view RemoveOuterBracket(std::string_view x) { return engine_.RemoveOuterBracket(x); }
  Operand AddBracketIfNecessary(std::string_view x, OperCode LinkOper, bool OperLeft) const {
    return engine_.AddBracketIfNecessary(x, LinkOper, OperLeft);
  }

  void ShowNotice(const std::string& text) { engine_.ShowNotice(text); }

  // Static, as GCD is, so neither needs an engine; the number is handed back through value.
  static bool NumericValue(std::string_view s, double& value) {
    return DaoEngine::NumericValue(s, value);
  }
  static std::int32_t GCD(std::int32_t M, std::int32_t N) { return DaoEngine::GCD(M, N); }

 private:
  // Not owned: the engine must outlive this object. EngineFixture therefore declares its engine
  // before its blocks.
  DaoEngine& engine_;
};

}  // namespace quorvel
