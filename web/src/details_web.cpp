// The details tabs' entry points for the web page, over the same libraries as
// the desktop's tabs: the steps of a differentiation (过程), the derivatives of
// higher order and their values at a point (求值), and the samples of the
// plot's curves (图像), and the warnings of a differentiation. A request is one JSON object written
// into the input buffer (quorvel_input); the answer is one JSON object, valid until the next
// request. The page's details worker calls them, one request at a time.
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "dao_engine.h"
#include "depth_bound.h"
#include "evaluator.h"
#include "numeric_check.h"
#include "reader.h"
#include "steps_text.h"
#include "values.h"
#include "warning_text.h"

namespace {

using quorvel::CompiledExpression;
using quorvel::DaoEngine;
using Json = nlohmann::ordered_json;

// A text and its compiled form when it is an expression that can be evaluated.
struct Function {
  std::string text;
  std::optional<CompiledExpression> compiled;
  std::string unreadable;  // without a compiled form, why it has no values
};

Function MakeFunction(std::string text, quorvel::Reading (*read)(std::string_view)) {
  Function f{std::move(text), std::nullopt, {}};
  if (const quorvel::Reading reading = read(f.text); reading.tree)
    f.compiled.emplace(*reading.tree);
  else
    f.unreadable = quorvel::NoValueText(reading);
  return f;
}

Function TypedFunction(std::string text) { return MakeFunction(std::move(text), quorvel::Read); }

Function ResultFunction(std::string text) {
  return MakeFunction(std::move(text), quorvel::ReadResult);
}

struct Details {
  DaoEngine engine;  // without a notice handler: the main window told the notices
  std::string answer;
  Function function;             // f of the text as typed
  std::vector<Function> orders;  // orders 1, 2, ... as far as they are known
  std::vector<Function> curves;  // the plot's: f, f′ and perhaps one order more
  std::vector<double> samples;
};

Details& TheDetails() {
  static Details details;
  return details;
}

double At(const std::optional<CompiledExpression>& f, double x) {
  return f ? (*f)(x) : std::nan("");
}

std::optional<double> ValueAt(const Function& f, double a) {
  const double v = At(f.compiled, a);
  if (std::isnan(v)) return std::nullopt;
  return v;
}

// 过程: every step's heading, details, text and result, the left-out line and the plain text.
Json Steps(const std::string& input, std::size_t maxDepth) {
  Details& d = TheDetails();
  if (quorvel::web::TooDeep(input, maxDepth)) return {{"tooDeep", true}};
  const quorvel::Collected collected = d.engine.Collect(input, {.steps = true});
  Json rows = Json::array();
  for (const quorvel::Step& step : collected.steps)
    rows.push_back({{"depth", step.depth},
                    {"heading", quorvel::StepHeading(step)},
                    {"details", quorvel::StepDetails(step)},
                    // For the formula of the step: (text)′ = result.
                    {"text", step.text},
                    {"result", step.result}});
  return {{"result", collected.result},
          {"steps", std::move(rows)},
          {"leftOut", collected.stepsLeftOut > 0 ? quorvel::LeftOutLine(collected.stepsLeftOut)
                                                 : std::string()},
          {"none", collected.steps.empty() ? quorvel::NoStepsLine(collected) : std::string()},
          {"text", quorvel::StepsText(collected.steps, collected.stepsLeftOut)}};
}

// 求值: a new differentiation and the orders known so far (the first, or
// more for a worker that starts over); the others follow one by one.
Json Orders(const std::string& input, const Json& orders) {
  Details& d = TheDetails();
  d.function = TypedFunction(input);
  d.orders.clear();
  for (const Json& text : orders) d.orders.push_back(ResultFunction(text.get<std::string>()));
  return Json::object();
}

// The next order from the one before, until the last or an empty result. A
// result is not typed, so its depth is not bounded in advance: the worker
// catches the overflow of its stack instead.
Json NextOrder() {
  Details& d = TheDetails();
  if (d.orders.empty()) return {{"done", true}};
  const std::string& previous = d.orders.back().text;
  if (d.orders.size() >= static_cast<std::size_t>(quorvel::kMaxOrder) || previous.empty())
    return {{"done", true}};
  // The notices are kept for the reason of a missing order: the page told those of the first.
  std::vector<std::string> notices;
  const auto differentiate = [&d, &notices](std::string_view typed) {
    quorvel::Collected collected = d.engine.Collect(typed);
    notices = std::move(collected.notices);
    return std::move(collected.result);
  };
  d.orders.push_back(ResultFunction(quorvel::HigherOrders(differentiate, previous, 2).back()));
  Json answer = {{"order", d.orders.size()}, {"text", d.orders.back().text}};
  if (d.orders.back().text.empty()) answer["missing"] = quorvel::MissingOrderText(notices);
  return answer;
}

std::string Number(double v) { return DaoEngine::NumberText(v); }

// y = k*(x-a)+b, written with the operators of the input box.
std::string TangentText(double a, double k, double b) {
  std::string x = "x";
  if (a > 0) x = "(x-" + Number(a) + ")";
  if (a < 0) x = "(x+" + Number(-a) + ")";
  std::string line;
  if (k != 0) line = (k == 1 ? std::string() : k == -1 ? std::string("-") : Number(k) + "*") + x;
  if (b != 0 || line.empty()) line += (line.empty() || b < 0 ? "" : "+") + Number(b);
  return "y = " + line;
}

// The values at the point as typed: f(a), f′(a), the tangent and each known
// order's value, as the user reads them; no point when it is not a number.
Json Values(const std::string& point) {
  const Details& d = TheDetails();
  const std::optional<double> a = quorvel::PointValue(point);
  if (!a) return {{"point", false}};
  // A text that cannot be read says why in place of its values.
  const auto shown = [a](const Function& f) {
    return f.compiled ? quorvel::ValueText(ValueAt(f, *a)) : f.unreadable;
  };
  const Function none;
  const Function& first = d.orders.empty() ? none : d.orders.front();
  const std::optional<double> f = ValueAt(d.function, *a);
  const std::optional<double> k = ValueAt(first, *a);
  Json orders = Json::array();
  for (std::size_t i = 1; i < d.orders.size(); ++i)
    orders.push_back(d.orders[i].text.empty() ? std::string() : shown(d.orders[i]));
  std::string tangent = f && k ? TangentText(*a, *k, *f) : quorvel::ValueText(std::nullopt);
  if (!(f && k) && !(d.function.unreadable.empty() && first.unreadable.empty()))
    tangent = d.function.unreadable.empty() ? first.unreadable : d.function.unreadable;
  return {{"point", true},
          {"f", shown(d.function)},
          {"slope", d.orders.empty() ? quorvel::ValueText(std::nullopt) : shown(first)},
          {"tangent", std::move(tangent)},
          {"orders", std::move(orders)}};
}

// 图像: the curves to sample, the text as typed first, then results.
Json Curves(const Json& texts) {
  Details& d = TheDetails();
  d.curves.clear();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string text = texts[i].get<std::string>();
    d.curves.push_back(i == 0 ? TypedFunction(std::move(text)) : ResultFunction(std::move(text)));
  }
  return {{"readable", [&d] {
             Json readable = Json::array();
             for (const Function& f : d.curves) readable.push_back(f.compiled.has_value());
             return readable;
           }()}};
}

// The window's warnings on one differentiation (the input's, the result's and
// the numeric check's), as `quorvel-cli --warnings --json` gives them, with
// the text of the input box's mark and of the panel's list.
Json Warnings(const std::string& input, const std::string& result, std::size_t maxDepth) {
  if (quorvel::web::TooDeep(input, maxDepth)) return {{"tooDeep", true}};
  const std::vector<quorvel::Warning> warnings = quorvel::DifferentiationWarnings(input, result);
  Json list = Json::array();
  for (const quorvel::Warning& w : warnings)
    list.push_back({{"at", w.at}, {"message", w.message}, {"suggestion", w.suggestion}});
  return {{"warnings", std::move(list)}, {"warningsText", quorvel::WarningsText(warnings)}};
}

Json Answer(const Json& request, std::size_t maxDepth) {
  const std::string what = request.at("what").get<std::string>();
  if (what == "steps") return Steps(request.at("input").get<std::string>(), maxDepth);
  if (what == "orders") return Orders(request.at("input").get<std::string>(), request.at("orders"));
  if (what == "next") return NextOrder();
  if (what == "values") return Values(request.at("at").get<std::string>());
  if (what == "curves") return Curves(request.at("texts"));
  if (what == "warnings")
    return Warnings(request.at("input").get<std::string>(), request.at("result").get<std::string>(),
                    maxDepth);
  return {{"unknown", what}};
}

}  // namespace

extern "C" {

char* quorvel_input(std::size_t capacity);

// Answers the request in the first size bytes of the input buffer; returns
// the size of the answer. maxDepth bounds the recursion as for quorvel_differentiate.
std::size_t quorvel_details(std::size_t size, std::size_t maxDepth) {
  Details& d = TheDetails();
  const Json request = Json::parse(std::string_view(quorvel_input(0), size));
  d.answer = Answer(request, maxDepth).dump(-1, ' ', false, Json::error_handler_t::replace);
  return d.answer.size();
}

const char* quorvel_details_answer() { return TheDetails().answer.data(); }

// count values of curve i at evenly spaced x from `from` to `to` (NaN where
// undefined), valid until the next call.
const double* quorvel_sample(std::size_t i, double from, double to, std::size_t count) {
  Details& d = TheDetails();
  d.samples.resize(count);
  static const std::optional<CompiledExpression> kNowhere;
  const std::optional<CompiledExpression>& f =
      i < d.curves.size() ? d.curves[i].compiled : kNowhere;
  const double step = count > 1 ? (to - from) / static_cast<double>(count - 1) : 0;
  for (std::size_t k = 0; k < count; ++k)
    d.samples[k] = At(f, from + step * static_cast<double>(k));
  return d.samples.data();
}

}  // extern "C"
