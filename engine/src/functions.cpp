// Elementary function derivatives: FuncDao gives the outer derivative of a
// named function at its argument V; the caller multiplies by V's derivative.
#include "builders.h"
#include "join.h"

namespace quorvel {

// Turns a function name and its argument text into the text of the outer derivative by looking the
// name up in one constant table. FuncDao strips the argument and runs the rule of the matching
// entry, which either joins a fixed pattern around V or passes V through the engine's builders.
// The same lookup answers IsKnownFunction, which ChainRule asks before it lets the outer
// derivative wait, and FunctionFormula, so one table entry serves all three.
struct DaoEngine::Function {
  // The outer derivative f'(V) of one function, V stripped of outer brackets.
  using Rule = std::string (*)(DaoEngine& e, std::string_view V);

  std::string_view name;
  std::string_view formula;  // as a textbook writes it, for the steps
  // A plain function pointer, so a rule can capture nothing and gets the engine as its argument.
  Rule rule;
};

// Matches the whole name exactly; StandardForm has already lowered A-Z, so the names are in lower
// case. The result points into a static table and stays valid; it is null for an unknown name.
const DaoEngine::Function* DaoEngine::FindFunction(std::string_view f) {
  // A constant the compiler sees whole, so that a lookup compares the names it holds.
  static constexpr Function kFunctions[] = {
      {"sin", "(sin u)′ = cos u",
       [](DaoEngine&, std::string_view V) { return Join("cos(", V, ")"); }},
      {"cos", "(cos u)′ = −sin u",
       [](DaoEngine&, std::string_view V) { return Join("-sin(", V, ")"); }},
      {"tan", "(tan u)′ = 1/cos²u",
       [](DaoEngine&, std::string_view V) { return Join("1/cos(", V, ")^2"); }},
      {"cot", "(cot u)′ = −1/sin²u",
       [](DaoEngine&, std::string_view V) { return Join("-1/sin(", V, ")^2"); }},
      {"sec", "(sec u)′ = sec u·tan u",
       [](DaoEngine&, std::string_view V) { return Join("sec(", V, ")*tan(", V, ")"); }},
      {"csc", "(csc u)′ = −csc u·cot u",
       [](DaoEngine&, std::string_view V) { return Join("-csc(", V, ")*cot(", V, ")"); }},
      {"ln", "(ln u)′ = 1/u", [](DaoEngine& e, std::string_view V) { return e.SimpDiv("1", V); }},
      {"lg", "(lg u)′ = 1/(u·ln 10)",
       [](DaoEngine& e, std::string_view V) { return e.SimpDiv("1/ln(10)", V); }},
      {"log", "(log u)′ = 1/(u·ln 10)",
       [](DaoEngine& e, std::string_view V) { return e.SimpDiv("1/ln(10)", V); }},
      {"exp", "(exp u)′ = exp u",
       [](DaoEngine&, std::string_view V) { return Join("exp(", V, ")"); }},
      {"sqrt", "(√u)′ = 1/(2√u)",
       [](DaoEngine& e, std::string_view V) {
         return e.SimpDiv("1", e.SimpMul("2", Join("sqrt(", V, ")")));
       }},
      {"arcsin", "(arcsin u)′ = 1/√(1−u²)",
       [](DaoEngine& e, std::string_view V) {
         // The brackets of sqrt( ) are written here, so the difference needs none of its own.
         return Join("1/sqrt(", e.SimpSub("1", e.SimpPow(V, "2")), ")");
       }},
      {"arccos", "(arccos u)′ = −1/√(1−u²)",
       [](DaoEngine& e, std::string_view V) {
         return Join("-1/sqrt(", e.SimpSub("1", e.SimpPow(V, "2")), ")");
       }},
      {"arctan", "(arctan u)′ = 1/(1+u²)",
       [](DaoEngine& e, std::string_view V) {
         return e.SimpDiv("1", e.SimpAdd("1", e.SimpPow(V, "2")));
       }},
      {"arccot", "(arccot u)′ = −1/(1+u²)",
       [](DaoEngine& e, std::string_view V) {
         // The minus sign comes from subtracting the finished quotient from 0.
         return e.SimpSub("0", e.SimpDiv("1", e.SimpAdd("1", e.SimpPow(V, "2"))));
       }},
  };
  for (const Function& function : kFunctions) {
    if (function.name == f) return &function;
  }
  return nullptr;
}

bool DaoEngine::IsKnownFunction(std::string_view f) { return FindFunction(f) != nullptr; }
bool IsKnownFunction(std::string_view f) { return DaoEngine::IsKnownFunction(f); }

// Gives an empty view for an unknown name.
std::string_view DaoEngine::FunctionFormula(std::string_view f) {
  const Function* function = FindFunction(f);
  return function ? function->formula : std::string_view();
}

// With f "sin" and V "(x)", V becomes "x" and the rule returns "cos(x)".
std::string DaoEngine::FuncDao(std::string_view f, std::string_view V) {
  V = RemoveOuterBracket(V);
  if (const Function* function = FindFunction(f)) return function->rule(*this, V);

  // The "?" stands in for the unknown factor, and ChainRule still multiplies it by the argument's
  // derivative.
  ShowNotice(Join(kNoticeUnknownFunction, f));
  return "?";
}

}  // namespace quorvel
