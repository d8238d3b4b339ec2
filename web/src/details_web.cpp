// The details tabs' entry points for the web page, over the same libraries as
// the desktop's tabs: the steps of a differentiation (过程), the derivatives of
// higher order and their values at a point (求值), and the samples of the
// plot's curves (图像), the warnings of a differentiation, and the LaTeX of
// the texts the page typesets, so that formulas need no GiNaC. A request is one JSON object written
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
#include "details_json.h"
#include "numeric_check.h"
#include "orders_table.h"
#include "point_values.h"
#include "reader.h"
#include "result_latex.h"
#include "steps_text.h"
#include "values.h"
#include "warning_text.h"

namespace {

using quorvel::CompiledExpression;
using quorvel::DaoEngine;
using quorvel::Json;
using quorvel::ResultText;
using quorvel::TypedText;
using quorvel::ValuedText;

struct Details {
  DaoEngine engine;  // without a notice handler: the main window told the notices
  std::string answer;
  ValuedText function;             // f of the text as typed
  std::vector<ValuedText> orders;  // orders 1, 2, ... as far as they are known
  std::vector<ValuedText> curves;  // the plot's: f, f′ and perhaps one order more
  std::vector<double> samples;
};

Details& TheDetails() {
  static Details details;
  return details;
}

double At(const std::optional<CompiledExpression>& f, double x) {
  return f ? (*f)(x) : std::nan("");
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
// more for a worker that starts over); the others follow one by one. The
// answer has the table's rows, each with its order, and its progress.
Json Orders(const std::string& input, const Json& orders) {
  Details& d = TheDetails();
  d.function = TypedText(input);
  d.orders.clear();
  for (const Json& text : orders) d.orders.push_back(ResultText(text.get<std::string>()));
  Json rows = Json::array();
  for (int n = quorvel::kFirstTableOrder; n <= quorvel::kMaxOrder; ++n)
    rows.push_back({{"order", n}, {"heading", quorvel::OrderHeading(n)}});
  return {{"rows", std::move(rows)}, {"progress", quorvel::OrdersProgress(d.orders)}};
}

// The next order from the one before, with its cell and the progress after
// it, until the last or an empty result. A result is not typed, so its depth
// is not bounded in advance: the worker catches the overflow of its stack instead.
Json NextOrder() {
  Details& d = TheDetails();
  if (d.orders.empty() || quorvel::OrdersDone(d.orders)) return {{"done", true}};
  const std::string& previous = d.orders.back().text;
  // The notices are kept for the reason of a missing order: the page told those of the first.
  std::vector<std::string> notices;
  const auto differentiate = [&d, &notices](std::string_view typed) {
    quorvel::Collected collected = d.engine.Collect(typed);
    notices = std::move(collected.notices);
    return std::move(collected.result);
  };
  std::string next = quorvel::HigherOrders(differentiate, previous, 2).back();
  const std::string missing = next.empty() ? quorvel::MissingOrderText(notices) : std::string();
  d.orders.push_back(ResultText(std::move(next)));
  const std::string& text = d.orders.back().text;
  return {{"order", d.orders.size()},
          {"text", text},
          {"cell", quorvel::CellText(text, missing)},
          {"progress", quorvel::OrdersProgress(d.orders)}};
}

// The values at the point as typed: f(a), f′(a), the tangent and each known
// order's value, as the user reads them; no point when it is not a number.
Json Values(const std::string& point) {
  const Details& d = TheDetails();
  const std::optional<quorvel::PointValues> values = quorvel::ValuesAt(point, d.function, d.orders);
  if (!values) return {{"point", false}};
  return {{"point", true},
          {"f", values->f},
          {"slope", values->slope},
          {"tangent", values->tangent},
          {"orders", values->orders}};
}

// 图像: the curves to sample, the text as typed first, then results.
Json Curves(const Json& texts) {
  Details& d = TheDetails();
  d.curves.clear();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string text = texts[i].get<std::string>();
    d.curves.push_back(i == 0 ? TypedText(std::move(text)) : ResultText(std::move(text)));
  }
  return {{"readable", [&d] {
             Json readable = Json::array();
             for (const ValuedText& f : d.curves) readable.push_back(f.compiled.has_value());
             return readable;
           }()}};
}

// The LaTeX of each text, null where it does not read: results as the engine
// wrote them, or texts as typed, in the engine's standard form of them.
Json Latex(const Json& texts, bool typed) {
  Json latex = Json::array();
  for (const Json& item : texts) {
    std::string text = item.get<std::string>();
    if (typed) {
      quorvel::Reading reading = quorvel::Read(text);
      text = reading.tree ? std::move(reading.standard) : std::string();
    }
    const std::optional<std::string> written = quorvel::ResultLatex(text);
    latex.push_back(written ? Json(*written) : Json(nullptr));
  }
  return {{"latex", std::move(latex)}};
}

// The window's warnings on one differentiation (the input's, the result's and
// the numeric check's), as `quorvel-cli --warnings --json` gives them, with
// the text of the input box's mark and of the panel's list.
Json Warnings(const std::string& input, const std::string& result, std::size_t maxDepth) {
  if (quorvel::web::TooDeep(input, maxDepth)) return {{"tooDeep", true}};
  const std::vector<quorvel::Warning> warnings = quorvel::DifferentiationWarnings(input, result);
  return {{"warnings", quorvel::WarningsJson(warnings)},
          {"warningsText", quorvel::WarningsText(warnings)}};
}

Json Answer(const Json& request, std::size_t maxDepth) {
  const std::string what = request.at("what").get<std::string>();
  if (what == "steps") return Steps(request.at("input").get<std::string>(), maxDepth);
  if (what == "orders") return Orders(request.at("input").get<std::string>(), request.at("orders"));
  if (what == "next") return NextOrder();
  if (what == "values") return Values(request.at("at").get<std::string>());
  if (what == "curves") return Curves(request.at("texts"));
  if (what == "latex") return Latex(request.at("texts"), request.value("typed", false));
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
  d.answer = quorvel::JsonText(Answer(request, maxDepth));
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
