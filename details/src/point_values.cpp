// The values at a point and the tangent there.
#include "point_values.h"

#include <cmath>

#include "dao_engine.h"
#include "reader.h"
#include "values.h"

namespace quorvel {
namespace {

// The reader is given valued.text, the copy that is kept, because text has already been moved
// from. Either compiled is set, or unreadable takes the reason from NoValueText.
ValuedText Valued(std::string text, Reading (*read)(std::string_view)) {
  ValuedText valued{std::move(text), std::nullopt, {}};
  if (const Reading reading = read(valued.text); reading.tree)
    valued.compiled.emplace(*reading.tree);
  else
    valued.unreadable = NoValueText(reading);
  return valued;
}

std::optional<double> At(const ValuedText& f, double a) {
  if (!f.compiled) return std::nullopt;
  const double v = (*f.compiled)(a);
  // NaN counts as no value, so it never reaches the tangent; an infinity still passes.
  if (std::isnan(v)) return std::nullopt;
  return v;
}

// The value as the user reads it, or why there is none.
std::string Shown(const ValuedText& f, double a) {
  return f.unreadable.empty() ? ValueText(At(f, a)) : f.unreadable;
}

std::string Number(double v) { return DaoEngine::NumberText(v); }

}  // namespace

ValuedText TypedText(std::string text) { return Valued(std::move(text), Read); }

ValuedText ResultText(std::string text) { return Valued(std::move(text), ReadResult); }

// Writes k*(x-a)+b, where b is the value at a: a = 2, k = -1, b = -3 gives "y = -(x-2)-3".
std::string TangentText(double a, double k, double b) {
  std::string x = "x";
  if (a > 0) x = "(x-" + Number(a) + ")";
  if (a < 0) x = "(x+" + Number(-a) + ")";
  std::string line;
  if (k != 0) line = (k == 1 ? std::string() : k == -1 ? std::string("-") : Number(k) + "*") + x;
  // A negative b brings its own minus. When k and b are both 0 the line is still empty, so b is
  // written anyway.
  if (b != 0 || line.empty()) line += (line.empty() || b < 0 ? "" : "+") + Number(b);
  return "y = " + line;
}

std::optional<PointValues> ValuesAt(std::string_view point, const ValuedText& function,
                                    std::span<const ValuedText> orders) {
  const std::optional<double> a = PointValue(point);
  if (!a) return std::nullopt;
  const ValuedText none;
  const ValuedText& first = orders.empty() ? none : orders.front();
  const std::optional<double> f = At(function, *a);
  const std::optional<double> k = At(first, *a);
  PointValues values{Shown(function, *a), Shown(first, *a), {}, {}};
  // The tangent needs both numbers; failing that, the function's reason goes before the
  // derivative's.
  values.tangent = f && k                         ? TangentText(*a, *k, *f)
                   : !function.unreadable.empty() ? function.unreadable
                   : !first.unreadable.empty()    ? first.unreadable
                                                  : ValueText(std::nullopt);
  // The first order is already shown above, so orders[i] lands at index i - 1; an empty text adds
  // an empty string to keep the places aligned.
  for (std::size_t i = 1; i < orders.size(); ++i)
    values.orders.push_back(orders[i].text.empty() ? std::string() : Shown(orders[i], *a));
  return values;
}

}  // namespace quorvel
