// Elementary function derivatives: FuncDao gives the outer derivative of a
// named function at its argument V; the caller multiplies by V's derivative.
#include "dao_engine.h"

namespace quorvel {

std::string DaoEngine::FuncDao(std::string_view f, std::string_view V) {
  V = RemoveOuterBracket(V);

  if (f == "sin") return Join("cos(", V, ")");
  if (f == "cos") return Join("-sin(", V, ")");
  if (f == "tan") return Join("1/cos(", V, ")^2");
  if (f == "cot") return Join("-1/sin(", V, ")^2");
  if (f == "sec") return Join("sec(", V, ")*tan(", V, ")");
  if (f == "csc") return Join("-csc(", V, ")*cot(", V, ")");
  if (f == "ln") return SimpDiv("1", V);
  if (f == "lg" || f == "log") return SimpDiv("1/ln(10)", V);
  if (f == "exp") return Join("exp(", V, ")");
  if (f == "sqrt") return SimpDiv("1", SimpMul("2", Join("sqrt(", V, ")")));
  if (f == "arcsin") return Join("1/sqrt(", SimpSub("1", SimpPow(V, "2")), ")");
  if (f == "arccos") return Join("-1/sqrt(", SimpSub("1", SimpPow(V, "2")), ")");
  if (f == "arctan") return SimpDiv("1", SimpAdd("1", SimpPow(V, "2")));
  if (f == "arccot") return SimpSub("0", SimpDiv("1", SimpAdd("1", SimpPow(V, "2"))));

  ShowNotice(Join(kNoticeUnknownFunction, f));
  return "?";
}

}  // namespace quorvel
