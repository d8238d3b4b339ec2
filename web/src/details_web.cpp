// The details tabs' entry points for the web page, over the same libraries as
// the desktop's tabs: the steps of a differentiation (过程), the derivatives of
// higher order and their values at a point (求值), the plot (图像: its curves,
// view, moves, ticks, readout and sampled polylines, as the window's plot has
// them), and the warnings of a differentiation. A request is one JSON object written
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
#include "plot_curves.h"
#include "plot_sampler.h"
#include "plot_view.h"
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
  Function function;                        // f of the text as typed
  std::vector<Function> orders;             // orders 1, 2, ... as far as they are known
  quorvel::PlotModel plot;                  // f, f′ and perhaps one order more, and the view
  std::vector<std::vector<double>> points;  // of each curve's latest sampling: x, y, x, y, ...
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

// 过程: every step's heading and details, the left-out line and the plain text.
Json Steps(const std::string& input, std::size_t maxDepth) {
  Details& d = TheDetails();
  if (quorvel::web::TooDeep(input, maxDepth)) return {{"tooDeep", true}};
  const quorvel::Collected collected = d.engine.Collect(input, {.steps = true});
  Json rows = Json::array();
  for (const quorvel::Step& step : collected.steps)
    rows.push_back({{"depth", step.depth},
                    {"heading", quorvel::StepHeading(step)},
                    {"details", quorvel::StepDetails(step)}});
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

// 图像. Every request gives the size of the picture in pixels.
quorvel::PlotSize PlotSizeOf(const Json& request) {
  const Json& size = request.at("size");
  return {size.at(0).get<int>(), size.at(1).get<int>()};
}

Json ViewJson(const quorvel::PlotView& view) {
  return {{"xMin", view.xMin}, {"xMax", view.xMax}, {"yMin", view.yMin}, {"yMax", view.yMax}};
}

Json TicksJson(const quorvel::Ticks& ticks) {
  Json labels = Json::array();
  for (double value : ticks.values) labels.push_back(quorvel::tickLabel(value, ticks.step));
  return {{"step", ticks.step}, {"values", ticks.values}, {"labels", std::move(labels)}};
}

// The view as it stands and its ticks, after every change of the curves or a move.
Json PlotState(quorvel::PlotSize size) {
  const quorvel::PlotView& view = TheDetails().plot.view();
  return {{"view", ViewJson(view)},
          {"xTicks", TicksJson(quorvel::xTicks(view, size))},
          {"yTicks", TicksJson(quorvel::yTicks(view, size))}};
}

std::string RgbText(quorvel::Rgb c) {
  return "rgb(" + std::to_string(c.red) + " " + std::to_string(c.green) + " " +
         std::to_string(c.blue) + ")";
}

// New curves: f of the input, f′ of the result and, from order 2 on, that
// order's text, with their legend, in their default view.
Json PlotCurves(const Json& request) {
  quorvel::PlotModel& plot = TheDetails().plot;
  plot.setCurves(quorvel::differentiationCurves(
      quorvel::readerCurves(), request.at("input").get<std::string>(),
      request.at("result").get<std::string>(), request.value("order", 0),
      request.value("orderText", std::string())));
  plot.setHomeView(quorvel::defaultView(*plot.curves()));
  Json legend = Json::array();
  for (const quorvel::Curve& curve : *plot.curves())
    legend.push_back(
        {{"label", curve.label}, {"text", curve.text}, {"colour", RgbText(curve.colour)}});
  Json answer = PlotState(PlotSizeOf(request));
  answer["legend"] = std::move(legend);
  return answer;
}

// One move of the view, as the window's mouse and keys make them: a pan by a
// share of the view, a drag by pixels, a zoom about a pixel (or the middle),
// the default view, or a given view (the same on a new size, or the one a
// thrown-away module had).
Json PlotMove(const Json& request) {
  quorvel::PlotModel& plot = TheDetails().plot;
  const quorvel::PlotSize size = PlotSizeOf(request);
  if (request.contains("pan")) {
    plot.pan(request["pan"].at(0).get<double>(), request["pan"].at(1).get<double>());
  } else if (request.contains("drag")) {
    plot.dragBy({request["drag"].at(0).get<double>(), request["drag"].at(1).get<double>()}, size);
  } else if (request.contains("zoom") && request.contains("at")) {
    const quorvel::PlotPoint at{request["at"].at(0).get<double>(),
                                request["at"].at(1).get<double>()};
    plot.zoom(request["zoom"].get<double>(), quorvel::toPlane(plot.view(), size, at));
  } else if (request.contains("zoom")) {
    plot.zoom(request["zoom"].get<double>());
  } else if (request.contains("to")) {
    // The view it has already (a new size of the picture) stays exactly as it is.
    const Json& to = request["to"];
    const quorvel::PlotView view{to.at("xMin").get<double>(), to.at("xMax").get<double>(),
                                 to.at("yMin").get<double>(), to.at("yMax").get<double>()};
    if (view != plot.view()) plot.setView(view);
  } else {
    plot.reset();
  }
  return PlotState(size);
}

// The curves sampled for the view as it stands: each curve's pieces by their
// numbers of points, the points themselves through quorvel_plot_points.
Json PlotSample(const Json& request) {
  Details& d = TheDetails();
  const quorvel::PlotFrame frame =
      quorvel::sampleFrame(d.plot.curves(), d.plot.view(), PlotSizeOf(request));
  d.points.assign(frame.sampled.size(), {});
  Json pieces = Json::array();
  for (std::size_t i = 0; i < frame.sampled.size(); ++i) {
    Json sizes = Json::array();
    for (const quorvel::Polyline& piece : frame.sampled[i]) {
      sizes.push_back(piece.size());
      for (const quorvel::PlotPoint& p : piece) d.points[i].insert(d.points[i].end(), {p.x, p.y});
    }
    pieces.push_back(std::move(sizes));
  }
  return {{"view", ViewJson(frame.view)}, {"pieces", std::move(pieces)}};
}

// The crosshair at the plane's x: the x as it reads, each curve's value there
// (null where undefined) and the lines of its box.
Json PlotReadout(const Json& request) {
  const quorvel::PlotModel& plot = TheDetails().plot;
  const quorvel::Crosshair crosshair = quorvel::crosshairAt(
      request.at("x").get<double>(), *plot.curves(), plot.view(), PlotSizeOf(request).width);
  return {{"x", crosshair.x}, {"values", crosshair.values}, {"lines", crosshair.lines}};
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
  if (what == "curves") return PlotCurves(request);
  if (what == "plotMove") return PlotMove(request);
  if (what == "plotSample") return PlotSample(request);
  if (what == "plotReadout") return PlotReadout(request);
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

// The points of curve i of the latest plotSample, x and y in turn, valid until the next request.
const double* quorvel_plot_points(std::size_t i) {
  const Details& d = TheDetails();
  return i < d.points.size() ? d.points[i].data() : nullptr;
}

}  // extern "C"
