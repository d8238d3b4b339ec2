// Elementary function derivatives: FuncDao gives the outer derivative of a
// named function at its argument V; the caller multiplies by V's derivative.
#include "dao_engine.h"
#include "join.h"

namespace quorvel {

namespace {

// The outer derivative f'(V) of one function, V stripped of outer brackets.
using Rule = std::string (*)(DaoEngine& e, std::string_view V);

struct Function {
  std::string_view name;
  Rule rule;
};

// Names match exactly, and "log" is base 10 just like "lg". Where V lands inside a function's own
// brackets, Join is enough; where V is itself an operand, a builder joins it, since ln at x+1 must
// give 1/(x+1) and not 1/x+1.
constexpr Function kFunctions[] = {
    {"sin", [](DaoEngine&, std::string_view V) { return Join("cos(", V, ")"); }},
    {"cos", [](DaoEngine&, std::string_view V) { return Join("-sin(", V, ")"); }},
    {"tan", [](DaoEngine&, std::string_view V) { return Join("1/cos(", V, ")^2"); }},
    {"cot", [](DaoEngine&, std::string_view V) { return Join("-1/sin(", V, ")^2"); }},
    {"sec", [](DaoEngine&, std::string_view V) { return Join("sec(", V, ")*tan(", V, ")"); }},
    {"csc", [](DaoEngine&, std::string_view V) { return Join("-csc(", V, ")*cot(", V, ")"); }},
    {"ln", [](DaoEngine& e, std::string_view V) { return e.SimpDiv("1", V); }},
    {"lg", [](DaoEngine& e, std::string_view V) { return e.SimpDiv("1/ln(10)", V); }},
    {"log", [](DaoEngine& e, std::string_view V) { return e.SimpDiv("1/ln(10)", V); }},
    {"exp", [](DaoEngine&, std::string_view V) { return Join("exp(", V, ")"); }},
    {"sqrt",
     [](DaoEngine& e, std::string_view V) {
       // The product is built first and passed as one divisor, because 1/2*sqrt(x) would read as
       // (1/2)*sqrt(x).
       return e.SimpDiv("1", e.SimpMul("2", Join("sqrt(", V, ")")));
     }},
    {"arcsin",
     [](DaoEngine& e, std::string_view V) {
       return Join("1/sqrt(", e.SimpSub("1", e.SimpPow(V, "2")), ")");
     }},
    {"arccos",
     [](DaoEngine& e, std::string_view V) {
       return Join("-1/sqrt(", e.SimpSub("1", e.SimpPow(V, "2")), ")");
     }},
    {"arctan",
     [](DaoEngine& e, std::string_view V) {
       return e.SimpDiv("1", e.SimpAdd("1", e.SimpPow(V, "2")));
     }},
    {"arccot",
     [](DaoEngine& e, std::string_view V) {
       // Subtracting from "0" leaves the sign to SimpSub, where arccos writes its "-" as plain
       // text.
       return e.SimpSub("0", e.SimpDiv("1", e.SimpAdd("1", e.SimpPow(V, "2"))));
     }},
};

const Function* Find(std::string_view f) {
  for (const Function& function : kFunctions) {
    if (function.name == f) return &function;
  }
  return nullptr;
}

}  // namespace

// ChainRule relies on this to differentiate the argument before calling FuncDao, so a new rule
// that raises notices for arguments holding x would change their order.
bool DaoEngine::IsKnownFunction(std::string_view f) { return Find(f) != nullptr; }

std::string DaoEngine::FuncDao(std::string_view f, std::string_view V) {
  // Without this, an argument such as "(x)" would give cos((x)).
  V = RemoveOuterBracket(V);
  if (const Function* function = Find(f)) return function->rule(*this, V);

  // The "?" stands in as the outer derivative, and ChainRule still differentiates the argument and
  // multiplies by it.
  ShowNotice(Join(kNoticeUnknownFunction, f));
  return "?";
}

}  // namespace quorvel
