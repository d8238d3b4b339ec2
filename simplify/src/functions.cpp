// Evaluation, numeric evaluation and derivative rules of sec, csc, cot,
// arccot and lg. Exact arguments are evaluated only where the value is exact
// and plain; everything else stays held, as GiNaC does with sin and cos.
#include "functions.h"

#include <utility>

namespace quorvel::simplify {
namespace {

using GiNaC::ex;

// True for an inexact number only: 0.5 held as a float passes, while the exact 1/2 and symbols do
// not. The eval rules below compute a value at once for such arguments and keep exact ones
// symbolic.
bool IsFloat(const ex& x) {
  return GiNaC::is_exactly_a<GiNaC::numeric>(x) && !x.info(GiNaC::info_flags::crational);
}

ex SecEval(const ex& x) {
  if (IsFloat(x)) return GiNaC::evalf(1 / GiNaC::cos(x));
  if (x.is_zero()) return 1;
  // hold() marks the call as already evaluated; without it, turning sec(x) into an ex would run
  // this rule again without end.
  return sec(x).hold();
}
ex SecEvalf(const ex& x) {
  // Unlike SecEval, this takes exact numbers too, so sec(1) becomes about 1.85 here but stays
  // sec(1) there.
  if (GiNaC::is_exactly_a<GiNaC::numeric>(x)) return GiNaC::evalf(1 / GiNaC::cos(x));
  return sec(x).hold();
}
// The unsigned argument is the index of the parameter to differentiate by, unused with a single
// parameter; GiNaC multiplies by the inner derivative itself.
ex SecDerivative(const ex& x, unsigned) { return sec(x) * GiNaC::tan(x); }

ex CscEval(const ex& x) {
  if (IsFloat(x)) return GiNaC::evalf(1 / GiNaC::sin(x));
  // No case for an exact 0, unlike sec: csc has a pole there, so no exact value could be returned.
  return csc(x).hold();
}
ex CscEvalf(const ex& x) {
  if (GiNaC::is_exactly_a<GiNaC::numeric>(x)) return GiNaC::evalf(1 / GiNaC::sin(x));
  return csc(x).hold();
}
ex CscDerivative(const ex& x, unsigned) { return -csc(x) * cot(x); }

ex CotEval(const ex& x) {
  if (IsFloat(x)) return GiNaC::evalf(GiNaC::cos(x) / GiNaC::sin(x));
  return cot(x).hold();
}
ex CotEvalf(const ex& x) {
  if (GiNaC::is_exactly_a<GiNaC::numeric>(x)) return GiNaC::evalf(GiNaC::cos(x) / GiNaC::sin(x));
  return cot(x).hold();
}
ex CotDerivative(const ex& x, unsigned) { return -GiNaC::pow(csc(x), 2); }

// arccot(x) = π/2 − arctan(x): continuous, with values in (0, π), and the
// derivative −1/(1+x²) of the engine's table.
ex ArccotEval(const ex& x) {
  // Pi is symbolic, so the difference stays a sum until evalf turns it into one number. For -1.0
  // this gives π/2 + π/4, about 2.356, where arctan(1/x) would give -π/4.
  if (IsFloat(x)) return GiNaC::evalf(GiNaC::Pi / 2 - GiNaC::atan(x));
  if (x.is_zero()) return GiNaC::Pi / 2;
  return arccot(x).hold();
}
ex ArccotEvalf(const ex& x) {
  if (GiNaC::is_exactly_a<GiNaC::numeric>(x)) return GiNaC::evalf(GiNaC::Pi / 2 - GiNaC::atan(x));
  return arccot(x).hold();
}
ex ArccotDerivative(const ex& x, unsigned) { return -1 / (1 + GiNaC::pow(x, 2)); }

ex LgEval(const ex& x) {
  if (IsFloat(x)) return GiNaC::evalf(GiNaC::log(x) / GiNaC::log(ex(10)));
  // Only these two powers of ten are evaluated; lg(100) stays held.
  if (x.is_equal(1)) return 0;
  if (x.is_equal(10)) return 1;
  return lg(x).hold();
}
ex LgEvalf(const ex& x) {
  if (GiNaC::is_exactly_a<GiNaC::numeric>(x))
    return GiNaC::evalf(GiNaC::log(x) / GiNaC::log(ex(10)));
  return lg(x).hold();
}
// From lg(x) = ln(x)/ln(10), with ln(10) kept exact.
ex LgDerivative(const ex& x, unsigned) { return 1 / (x * GiNaC::log(ex(10))); }

}  // namespace

REGISTER_FUNCTION(sec, eval_func(SecEval).evalf_func(SecEvalf).derivative_func(SecDerivative))
REGISTER_FUNCTION(csc, eval_func(CscEval).evalf_func(CscEvalf).derivative_func(CscDerivative))
REGISTER_FUNCTION(cot, eval_func(CotEval).evalf_func(CotEvalf).derivative_func(CotDerivative))
REGISTER_FUNCTION(arccot,
                  eval_func(ArccotEval).evalf_func(ArccotEvalf).derivative_func(ArccotDerivative))
REGISTER_FUNCTION(lg, eval_func(LgEval).evalf_func(LgEvalf).derivative_func(LgDerivative))

Function FunctionOf(const ex& e) {
  if (!GiNaC::is_exactly_a<GiNaC::function>(e)) return Function::None;
  // ex_to does not check the type, so the test above must come first.
  const unsigned serial = GiNaC::ex_to<GiNaC::function>(e).get_serial();
  // Serials are handed out at run time, when the functions are registered, so the table is filled
  // on the first call, which must come after registration.
  static const std::pair<unsigned, Function> kSerials[] = {
      {GiNaC::sin_SERIAL::serial, Function::Sin},
      {GiNaC::cos_SERIAL::serial, Function::Cos},
      {GiNaC::tan_SERIAL::serial, Function::Tan},
      {cot_SERIAL::serial, Function::Cot},
      {sec_SERIAL::serial, Function::Sec},
      {csc_SERIAL::serial, Function::Csc},
      {GiNaC::log_SERIAL::serial, Function::Ln},
      {lg_SERIAL::serial, Function::Lg},
      {GiNaC::exp_SERIAL::serial, Function::Exp},
      {GiNaC::asin_SERIAL::serial, Function::Arcsin},
      {GiNaC::acos_SERIAL::serial, Function::Arccos},
      {GiNaC::atan_SERIAL::serial, Function::Arctan},
      {arccot_SERIAL::serial, Function::Arccot},
  };
  for (const auto& [s, function] : kSerials)
    if (s == serial) return function;
  // A GiNaC function outside the table, such as sinh, ends here too.
  return Function::None;
}

}  // namespace quorvel::simplify
