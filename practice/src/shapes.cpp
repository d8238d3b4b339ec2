/*
 * Writes candidate problems as text from seeded pseudo-random draws. Candidate passes the topic to
 * its shape function, which picks a template for the level and fills it with coefficients,
 * exponents, small polynomials and function names glued by Join. One Draw is passed by reference
 * throughout, so the order of the draws decides the text, and adding, removing or moving a draw
 * changes what a seed gives. The shape functions name levels 1 and 2 and treat any other value as
 * level 3.
 */
#include "shapes.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

namespace quorvel::practice {

// The state advances by an odd constant, so it takes all 2^64 values before repeating and any seed
// will do, 0 included. The shifts and multiplications only mix a copy. Unsigned overflow wraps by
// definition, which keeps the sequence the same on each platform.
std::uint64_t Draw::Next() {
  state_ += 0x9e3779b97f4a7c15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

namespace {

// The pieces of a text in their order. The operands of + and the arguments of
// a call are drawn in an order each compiler picks; the elements of a braced
// list are drawn from left to right everywhere, so every text with more than
// one draw is joined from one.
std::string Join(std::initializer_list<std::string_view> pieces) {
  // The pieces may view temporary strings made in the caller's braced list; these live until the
  // call's full expression ends, and the text is copied out before that.
  std::string text;
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

std::string Num(int n) { return std::to_string(n); }

// 2 .. 9, a coefficient that is neither 0 nor 1.
std::string Coefficient(Draw& d) { return Num(d.Between(2, 9)); }
// Starts at 2, so a power is never written as x^0 or x^1.
std::string Exponent(Draw& d) { return Num(d.Between(2, 5)); }
// "+3" or "-3"
std::string Term(Draw& d) { return Join({d.Below(2) ? "+" : "-", Coefficient(d)}); }

// a*x+b
std::string Linear(Draw& d) { return Join({Coefficient(d), "*x", Term(d)}); }
// a*x+b with b > 0, for a base that stays positive for x > 0
std::string PositiveLinear(Draw& d) { return Join({Coefficient(d), "*x+", Num(d.Between(1, 9))}); }
// x^n+c*x or x^n+c
std::string Polynomial(Draw& d) {
  return Join({"x^", Exponent(d), d.Below(2) ? Join({Term(d), "*x"}) : Term(d)});
}
// x^n+c with even n and c > 0: positive everywhere
std::string PositivePolynomial(Draw& d) {
  // Doubling 1 or 2 gives the exponent 2 or 4, as in x^4+7.
  return Join({"x^", Num(2 * d.Between(1, 2)), "+", Num(d.Between(1, 9))});
}
// c*x^n
std::string Monomial(Draw& d, int low, int high) {
  return Join({Coefficient(d), "*x^", Num(d.Between(low, high))});
}

// The function names, each drawn from a topic's own list.
std::string_view Basic(Draw& d) { return d.OneOf({"sin", "cos", "exp", "ln"}); }
std::string_view Inner(Draw& d) { return d.OneOf({"sin", "cos", "exp", "ln", "sqrt"}); }
std::string_view Trig(Draw& d) { return d.OneOf({"sin", "cos", "tan", "cot"}); }
std::string_view Arc(Draw& d) { return d.OneOf({"arcsin", "arccos", "arctan", "arccot"}); }
std::string_view Log(Draw& d) { return d.OneOf({"ln", "lg"}); }

// f(u) and (u), for an f that is not drawn or a u drawn after it.
std::string Call(std::string_view f, std::string_view u) { return Join({f, "(", u, ")"}); }
std::string Bracketed(std::string_view u) { return Join({"(", u, ")"}); }

// Two different names from one list.
template <typename Names>
std::pair<std::string_view, std::string_view> Two(Draw& d, Names names) {
  // Separate statements fix which name is drawn first. The second is redrawn until it differs, so
  // the list needs at least two different names or the loop would not end.
  const std::string_view f = names(d);
  std::string_view g = names(d);
  while (g == f) g = names(d);
  return {f, g};
}

std::string Power(int level, Draw& d) {
  switch (level) {
    case 1:
      // Gives 3*x^4-2*x or 3*x^4-2; the empty piece simply adds nothing.
      return Join({Monomial(d, 2, 6), Term(d), d.Below(2) ? "*x" : ""});
    case 2: {
      // Drawn ahead of the text because the second exponent's range depends on it: n = 4 leaves 2
      // or 3, so the two never coincide and the linear term stays the lowest.
      const int n = d.Between(4, 7);
      return Join(
          {Coefficient(d), "*x^", Num(n), Term(d), "*x^", Num(d.Between(2, n - 1)), Term(d), "*x"});
    }
    default:
      // Either a bracketed linear power with a further term, (2*x+3)^4-5*x^2, or a polynomial
      // power, (x^3+2)^2.
      if (d.Below(2))
        return Join({Bracketed(Linear(d)), "^", Num(d.Between(3, 6)), Term(d), "*x^2"});
      return Join({Bracketed(Polynomial(d)), "^", Exponent(d)});
  }
}

std::string Product(int level, Draw& d) {
  switch (level) {
    case 1:
      if (d.Below(2)) return Join({"x^", Exponent(d), "*", Call(Basic(d), "x")});
      return Join({Coefficient(d), "*x*", Call(Basic(d), "x")});
    case 2: {
      if (d.Below(2)) return Join({Bracketed(Polynomial(d)), "*", Call(Basic(d), "x")});
      // Different names keep out products such as sin(x)*sin(x), which is really a power.
      const auto [f, g] = Two(d, Basic);
      return Join({Call(f, "x"), "*", Call(g, "x")});
    }
    default: {
      // Both names are drawn before the shape is chosen, so g uses up draws even in the case that
      // writes only f.
      const auto [f, g] = Two(d, Basic);
      switch (d.Below(3)) {
        case 0:
          return Join({"x^", Exponent(d), "*", Call(f, "x"), "*", Call(g, "x")});
        case 1:
          return Join({"x^", Exponent(d), "*", Call(f, Join({Coefficient(d), "*x"}))});
        default:
          // The linear argument is positive for x > 0, so ln has a real value there:
          // cos(x)*ln(3*x+2).
          return Join({Call(f, "x"), "*", Call(g, PositiveLinear(d))});
      }
    }
  }
}

std::string Quotient(int level, Draw& d) {
  switch (level) {
    case 1:
      switch (d.Below(3)) {
        case 0:
          return Join({Call(Basic(d), "x"), "/x"});
        case 1:
          return Join({"x/", Bracketed(Linear(d))});
        default:
          return Join({"x^", Exponent(d), "/", Bracketed(Linear(d))});
      }
    case 2:
      switch (d.Below(3)) {
        case 0:
          return Join({Call(Basic(d), "x"), "/x^", Exponent(d)});
        case 1:
          return Join({Bracketed(Polynomial(d)), "/", Bracketed(Linear(d))});
        default:
          return Join({"x/", Call(d.OneOf({"exp", "ln"}), "x")});
      }
    default:
      // This denominator has no real zero, unlike the linear one in the other shape:
      // sin(3*x)/(x^2+5).
      if (d.Below(2))
        return Join({Basic(d), "(", Coefficient(d), "*x)/", Bracketed(PositivePolynomial(d))});
      return Join({"x^", Exponent(d), "*", Call(Basic(d), "x"), "/", Bracketed(Linear(d))});
  }
}

std::string Chain(int level, Draw& d) {
  switch (level) {
    case 1: {
      // Drawn in its own statement, since the order in which a call's arguments are evaluated is
      // left to the compiler. Written inside Call, the name and the argument could swap draws
      // between platforms.
      const std::string_view f = Inner(d);
      return Call(f, d.Below(2) ? PositiveLinear(d) : Join({Coefficient(d), "*x"}));
    }
    case 2: {
      const std::string_view f = Inner(d);
      // Both arguments are positive for x > 0, as ln and sqrt need: x^2+3 or 4*x^3.
      return Call(f, d.Below(2) ? PositivePolynomial(d) : Monomial(d, 2, 4));
    }
    default: {
      if (d.Below(2)) {
        // Two different functions around a linear argument, such as exp(sin(3*x+2)).
        const auto [f, g] = Two(d, Inner);
        return Call(f, Call(g, PositiveLinear(d)));
      }
      // Outer and inner names come from separate draws here, so they may be equal: sin(sin(x)^2)
      // is possible, as is exp(ln(x)^3).
      return Join({d.OneOf({"sin", "cos", "exp"}), "(", Call(d.OneOf({"sin", "cos", "ln"}), "x"),
                   "^", Exponent(d), ")"});
    }
  }
}

std::string Trigonometric(int level, Draw& d) {
  // Drawn at each level, even where the chosen shape writes only f; moving this into the cases
  // would change the problems of existing seeds.
  const auto [f, g] = Two(d, Trig);
  switch (level) {
    case 1:
      if (d.Below(2)) return Call(f, Join({Coefficient(d), "*x"}));
      // With different names the two terms cannot be combined: 3*sin(x)-cot(x), never
      // 3*sin(x)-sin(x).
      return Join({Coefficient(d), "*", Call(f, "x"), d.Below(2) ? "+" : "-", Call(g, "x")});
    case 2:
      switch (d.Below(3)) {
        case 0:
          return Join({Call(f, "x"), "^", Exponent(d)});
        case 1:
          return Call(f, Polynomial(d));
        default:
          return Join({"x*", Call(f, "x")});
      }
    default:
      switch (d.Below(3)) {
        case 0:
          return Join({Call(f, "x"), "^", Exponent(d), "*", Call(g, "x")});
        case 1:
          return Call(f, Call(g, "x"));
        default:
          // Different names also keep the quotient mixed, as in sin(2*x)/cos(x).
          return Join({f, "(", Coefficient(d), "*x)/", Call(g, "x")});
      }
  }
}

std::string ExponentialLogarithm(int level, Draw& d) {
  switch (level) {
    case 1:
      switch (d.Below(3)) {
        case 0:
          return Call("exp", Join({Coefficient(d), "*x"}));
        case 1:
          return Join({Log(d), "(", PositiveLinear(d), ")"});
        default:
          // The base is at least 2; a base of 1 would make the power a constant.
          return Join({Coefficient(d), "^x"});
      }
    case 2:
      switch (d.Below(3)) {
        case 0:
          return Call("exp", Join({"x^", Exponent(d)}));
        case 1:
          return Join({Log(d), "(", PositivePolynomial(d), ")"});
        default:
          return Join({Coefficient(d), "^", Bracketed(Linear(d))});
      }
    default:
      switch (d.Below(3)) {
        case 0:
          return Join({"x^", Exponent(d), "*exp(", Coefficient(d), "*x)"});
        case 1:
          // The added coefficient is at least 2 and exp(x) and sqrt(x) are not negative, so the
          // argument of ln stays positive.
          return Join({"ln(", Call(d.OneOf({"exp", "sqrt"}), "x"), "+", Coefficient(d), ")"});
        default:
          return Join({"exp(x)*", Log(d), "(", PositiveLinear(d), ")"});
      }
  }
}

std::string InverseTrigonometric(int level, Draw& d) {
  switch (level) {
    case 1:
      // Dividing by 2 to 9 widens the range on which arcsin and arccos are real: arcsin(x/4) holds
      // for x from -4 to 4.
      if (d.Below(2)) return Join({Arc(d), "(x/", Coefficient(d), ")"});
      return Join({"x", Term(d), "*", Call(Arc(d), "x")});
    case 2:
      switch (d.Below(3)) {
        case 0:
          // Only arctan and arccot are offered because they take any real argument, while 5*x^3
          // soon leaves the -1 to 1 that arcsin and arccos accept.
          return Join(
              {d.OneOf({"arctan", "arccot"}), "(", Coefficient(d), "*x^", Exponent(d), ")"});
        case 1:
          return Join({"x^", Exponent(d), "*", Call(Arc(d), "x")});
        default:
          return Call(Arc(d), "sqrt(x)");
      }
    default:
      switch (d.Below(3)) {
        case 0:
          return Join({"x^", Exponent(d), "*", Arc(d), "(x/", Coefficient(d), ")"});
        case 1:
          return Join({Call(Arc(d), "x"), "/x"});
        default:
          // Again only the two functions without a bounded domain, since exp(x), ln(x) and sqrt(x)
          // all grow beyond 1.
          return Join(
              {d.OneOf({"arctan", "arccot"}), "(", Call(d.OneOf({"exp", "ln", "sqrt"}), "x"), ")"});
      }
  }
}

std::string PowerExponential(int level, Draw& d) {
  switch (level) {
    case 1:
      switch (d.Below(3)) {
        case 0:
          return Join({"x^(", Coefficient(d), "*x)"});
        case 1:
          // A base containing x must be positive for a real power with a varying exponent;
          // (3*x+2)^x is so for x > 0.
          return Join({Bracketed(PositiveLinear(d)), "^x"});
        default:
          return Join({"x^(x+", Coefficient(d), ")"});
      }
    case 2:
      switch (d.Below(3)) {
        case 0:
          return Join({"x^", Call(d.OneOf({"sin", "cos", "ln", "sqrt"}), "x")});
        case 1:
          return Join({"x^(", Coefficient(d), "*", Call(d.OneOf({"sin", "cos"}), "x"), ")"});
        default: {
          const std::string_view f = d.OneOf({"ln", "sqrt"});
          // The exponent is x alone or a bracketed multiple: sqrt(x)^x or ln(x)^(4*x).
          return Join({Call(f, "x"), "^", d.Below(2) ? "x" : Join({"(", Coefficient(d), "*x)"})});
        }
      }
    default:
      // This base is positive for all real x, so the power is real everywhere: (x^2+3)^sin(x).
      if (d.Below(2))
        return Join({Bracketed(PositivePolynomial(d)), "^", Call(d.OneOf({"sin", "cos"}), "x")});
      // The brackets make the inner power the exponent, as in x^(x^3), and set it apart from
      // (x^x)^3.
      return Join({"x^(x^", Exponent(d), ")"});
  }
}

}  // namespace

std::string Candidate(Topic topic, int level, Draw& draw) {
  switch (topic) {
    case Topic::Power:
      return Power(level, draw);
    case Topic::Product:
      return Product(level, draw);
    case Topic::Quotient:
      return Quotient(level, draw);
    case Topic::Chain:
      return Chain(level, draw);
    case Topic::Trigonometric:
      return Trigonometric(level, draw);
    case Topic::ExponentialLogarithm:
      return ExponentialLogarithm(level, draw);
    case Topic::InverseTrigonometric:
      return InverseTrigonometric(level, draw);
    case Topic::PowerExponential:
      return PowerExponential(level, draw);
    // Mixed must stay last in kTopics: the draw below covers indexes 0 to 7, which leaves it out,
    // so the call recurses only once. That draw comes before those of the shape.
    case Topic::Mixed:
      break;
  }
  // Any other topic's problem of the level.
  return Candidate(kTopics[draw.Below(std::size(kTopics) - 1)], level, draw);
}

}  // namespace quorvel::practice
