// The details tabs' entry points for the web page, over the same libraries as
// the desktop's tabs: the steps of a differentiation (过程), the derivatives of
// higher order and their values at a point (求值), the plot (图像: its curves,
// view, moves, ticks, readout and sampled polylines, as the window's plot has
// them), the warnings of a differentiation, and the LaTeX of the texts the
// page typesets, so that formulas need no GiNaC. A request is one JSON object written
// into the input buffer (quorvel_input); the answer is one JSON object, valid until the next
// request. The plot's moves, samplings and readouts, many a second while the
// view moves, are calls with numbers instead (quorvel_plot_*), answered in
// numbers and in the lines of the answer's text. The page's details worker
// calls them, one request at a time.
#include <algorithm>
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
#include "plot_curves.h"
#include "plot_sampler.h"
#include "plot_view.h"
#include "point_values.h"
#include "reader.h"
#include "result_latex.h"
#include "steps_text.h"
#include "typeset.h"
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
  quorvel::PlotModel plot;         // f, f′ and perhaps one order more, and the view
  std::vector<double> numbers;     // of the plot's latest answer
};

Details& TheDetails() {
  static Details details;
  return details;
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

std::string RgbText(quorvel::Rgb c) {
  return "rgb(" + std::to_string(c.red) + " " + std::to_string(c.green) + " " +
         std::to_string(c.blue) + ")";
}

// 图像: new curves, f of the input, f′ of the result and, from order 2 on,
// that order's text, in their default view, with their legend: label, text
// and colour of each, one after another. The plot's other calls take and give
// numbers (quorvel_plot_move and after).
Json PlotCurves(const Json& request) {
  quorvel::PlotModel& plot = TheDetails().plot;
  plot.setCurves(quorvel::differentiationCurves(
      quorvel::readerCurves(), request.at("input").get<std::string>(),
      request.at("result").get<std::string>(), request.at("order").get<int>(),
      request.at("orderText").get<std::string>()));
  plot.setHomeView(quorvel::defaultView(*plot.curves()));
  std::vector<std::string> legend;
  for (const quorvel::Curve& curve : *plot.curves()) {
    legend.push_back(curve.label);
    legend.push_back(curve.text);
    legend.push_back(RgbText(curve.colour));
  }
  return {{"legend", legend}};
}

// The plot's answers in numbers, and its texts as lines of the answer.
void PlotAnswer(std::vector<double> numbers, const std::vector<std::string>& lines) {
  Details& d = TheDetails();
  d.numbers = std::move(numbers);
  d.answer.clear();
  for (const std::string& line : lines) d.answer += (d.answer.empty() ? "" : "\n") + line;
}

void AddView(std::vector<double>& numbers, const quorvel::PlotView& view) {
  for (double edge : {view.xMin, view.xMax, view.yMin, view.yMax}) numbers.push_back(edge);
}

void AddTicks(std::vector<double>& numbers, std::vector<std::string>& labels,
              const quorvel::Ticks& ticks) {
  numbers.push_back(ticks.step);
  numbers.push_back(static_cast<double>(ticks.values.size()));
  for (double value : ticks.values) {
    numbers.push_back(value);
    labels.push_back(quorvel::tickLabel(value, ticks.step));
  }
}

// How quorvel_plot_move moves the view, as the window's mouse and keys do.
enum PlotMoveKind {
  kKeep = 0,    // only tells the view: new curves, or a new size of the picture
  kPan = 1,     // by shares (a, b) of the view
  kDrag = 2,    // by pixels (a, b)
  kZoom = 3,    // by the factor a about the middle
  kZoomAt = 4,  // by the factor a about the pixel (b, c)
  kHome = 5,    // to the default view
  kTo = 6,      // to the view from x = a to b, y = c to d (the one a thrown-away module had)
};

// The LaTeX of each text, null where it does not read: results as the engine
// wrote them, or texts as typed, in the engine's standard form of them. Past
// the window's typesetting bound, the window's line that says why in its
// place; with `measureOnly` (a formula whose LaTeX is known), only that line.
Json Latex(const Json& texts, bool typed, bool measureOnly) {
  std::size_t longest = 0;
  for (const Json& item : texts)
    longest = std::max(longest, item.get_ref<const std::string&>().size());
  if (longest > quorvel::typeset::kMaxTypesetLength)
    return {{"tooLong", quorvel::typeset::TooLongToTypeset(longest)}};
  if (measureOnly) return Json::object();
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
  if (what == "curves") return PlotCurves(request);
  if (what == "latex")
    return Latex(request.at("texts"), request.value("typed", false),
                 request.value("measureOnly", false));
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

// The numbers of the plot's latest answer, valid until the next request.
const double* quorvel_plot_numbers() { return TheDetails().numbers.data(); }

// Moves the plot's view and answers with it as it stands, for a picture of
// width × height pixels: the view (x from, to, y from, to), then the ticks of
// x and of y, each as its step, their count and their values; their labels
// are the lines of the answer. Returns the count of numbers.
std::size_t quorvel_plot_move(int how, double a, double b, double c, double d, int width,
                              int height) {
  quorvel::PlotModel& plot = TheDetails().plot;
  const quorvel::PlotSize size{width, height};
  switch (how) {
    case kPan:
      plot.pan(a, b);
      break;
    case kDrag:
      plot.dragBy({a, b}, size);
      break;
    case kZoom:
      plot.zoom(a);
      break;
    case kZoomAt:
      plot.zoom(a, quorvel::toPlane(plot.view(), size, {b, c}));
      break;
    case kHome:
      plot.reset();
      break;
    case kTo:
      plot.setView({a, b, c, d});
      break;
    default:
      break;
  }
  std::vector<double> numbers;
  std::vector<std::string> labels;
  AddView(numbers, plot.view());
  AddTicks(numbers, labels, quorvel::xTicks(plot.view(), size));
  AddTicks(numbers, labels, quorvel::yTicks(plot.view(), size));
  PlotAnswer(std::move(numbers), labels);
  return TheDetails().numbers.size();
}

// Samples the curves for the view as it stands: the view, then for each curve
// its count of pieces, each piece's count of points, and its points, x and y
// in turn. Returns the count of numbers.
std::size_t quorvel_plot_sample(int width, int height) {
  const quorvel::PlotModel& plot = TheDetails().plot;
  const quorvel::PlotFrame frame =
      quorvel::sampleFrame(plot.curves(), plot.view(), {width, height});
  std::vector<double> numbers;
  AddView(numbers, frame.view);
  for (const quorvel::SampledCurve& curve : frame.sampled) {
    numbers.push_back(static_cast<double>(curve.size()));
    for (const quorvel::Polyline& piece : curve)
      numbers.push_back(static_cast<double>(piece.size()));
    for (const quorvel::Polyline& piece : curve)
      for (const quorvel::PlotPoint& p : piece) {
        numbers.push_back(p.x);
        numbers.push_back(p.y);
      }
  }
  PlotAnswer(std::move(numbers), {});
  return TheDetails().numbers.size();
}

// The crosshair at the plane's x of a picture `width` pixels wide: the x as
// it reads, then each curve's value there (NaN where undefined); the lines
// of its box are those of the answer. Returns the count of numbers.
std::size_t quorvel_plot_readout(double x, int width) {
  const quorvel::PlotModel& plot = TheDetails().plot;
  const quorvel::Crosshair crosshair = quorvel::crosshairAt(x, *plot.curves(), plot.view(), width);
  std::vector<double> numbers{crosshair.x};
  for (double value : crosshair.values) numbers.push_back(value);
  PlotAnswer(std::move(numbers), crosshair.lines);
  return TheDetails().numbers.size();
}

}  // extern "C"
