// The engine's functions that GiNaC does not have under the same meaning:
// sec, csc, cot, arccot (as the engine's table defines it, π/2 − arctan) and
// lg (base 10; the engine's "log" is the same function). Declared as GiNaC
// functions of their own so that a simplified form prints them back as the
// student wrote them.
#pragma once

#include <ginac/ginac.h>

namespace quorvel::simplify {

DECLARE_FUNCTION_1P(sec)
DECLARE_FUNCTION_1P(csc)
DECLARE_FUNCTION_1P(cot)
DECLARE_FUNCTION_1P(arccot)
DECLARE_FUNCTION_1P(lg)

// Which function a GiNaC expression applies, told by GiNaC's serial numbers
// (cheaper than comparing names); None when it applies none of these.
enum class Function {
  None,
  Sin,
  Cos,
  Tan,
  Cot,
  Sec,
  Csc,
  Ln,
  Lg,
  Exp,
  Arcsin,
  Arccos,
  Arctan,
  Arccot
};
Function FunctionOf(const GiNaC::ex& e);

}  // namespace quorvel::simplify
