// The details on the command line: options, computation and output.
#include "details.h"

#include <ostream>
#include <utility>

#include "details_json.h"
#include "numeric_check.h"

namespace quorvel {

void AddDetailOptions(CLI::App& app, DetailOptions& options) {
  app.add_flag("--warnings", options.warnings,
               "Write warnings about each input (brackets, operators, names, characters without "
               "a meaning, a failed numeric check) to standard error, or to \"warnings\" in JSON");
  // A callback instead of a plain binding, because orderGiven must tell a typed --order 1 from the
  // default 1: the typed one adds "orders" to the JSON. The range check runs before the callback,
  // so order stays within 1 to kMaxOrder.
  app.add_option_function<int>(
         "--order",
         [&options](int n) {
           options.order = n;
           options.orderGiven = true;
         },
         "Print the N-th derivative instead of the first (1 to 10)")
      ->type_name("N")
      ->check(CLI::Range(1, kMaxOrder));
  // The text is evaluated once, while parsing. Both forms are kept: the number for computing, the
  // text for the JSON "at" and, by being non-empty, as the sign that values were asked for.
  app.add_option_function<std::string>(
         "--at",
         [&options](const std::string& a) {
           const std::optional<double> point = PointValue(a);
           // A ValidationError is a ParseError, so RunCli reports it as a usage error with exit
           // status 2.
           if (!point) throw CLI::ValidationError("--at", "not a number without x: " + a);
           options.at = a;
           options.point = *point;
         },
         "After the derivative, print f(A) and each derivative's value at A, tab-separated "
         "(A: a number or a text without x such as pi/4)")
      ->type_name("A");
}

Details DetailsOf(const Differentiator& differentiate, const DetailOptions& options,
                  std::string_view input, std::string result) {
  Details details;
  // Must come before the next statement, which moves result away.
  if (options.warnings) details.warnings = DifferentiationWarnings(input, result);
  // After the resize there are exactly N entries, padded with empty strings. As N is at least 1,
  // callers may use front() and back() without a test.
  details.orders = HigherOrders(differentiate, std::move(result), options.order);
  // After an empty result there is no derivative of higher order.
  details.orders.resize(static_cast<std::size_t>(options.order));
  // Entry 0 is f(A) and entry i the value of the i-th derivative, so --order 2 gives three values.
  if (!options.at.empty()) {
    details.values.push_back(InputValueAt(input, options.point));
    for (const std::string& text : details.orders)
      details.values.push_back(ResultValueAt(text, options.point));
  }
  return details;
}

// Moves the last derivative out of details, so whatever else needs it must run first. With --order
// 2 and --at the line holds the second derivative, then f(A) and the values of both derivatives.
std::string PlainLine(Details&& details) {
  std::string line = std::move(details.orders.back());
  for (const std::optional<double>& value : details.values) line += "\t" + ValueText(value);
  return line;
}

void WriteWarnings(std::ostream& err, const Details& details) {
  for (const Warning& w : details.warnings) {
    err << "警告:";
    // Position 0 means the warning belongs to no single character.
    if (w.at > 0) err << " 第" << w.at << "个字符:";
    err << " " << w.message;
    if (!w.suggestion.empty()) err << "，建议写成 " << w.suggestion;
    err << "\n";
  }
}

void AddDetailsToJson(nlohmann::ordered_json& object, const DetailOptions& options,
                      const Details& details) {
  // Replaces the first derivative that the caller has already stored under "result"; an existing
  // key keeps its place in the line.
  object["result"] = details.orders.back();
  if (options.orderGiven) object["orders"] = details.orders;
  if (!options.at.empty()) {
    nlohmann::ordered_json values;
    values["at"] = options.at;
    const auto json = [](const std::optional<double>& v) {
      return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
    };
    // front() relies on details computed with these same options: values is filled exactly when
    // options.at is not empty.
    values["f"] = json(details.values.front());
    values["derivatives"] = nlohmann::ordered_json::array();
    for (std::size_t i = 1; i < details.values.size(); ++i)
      values["derivatives"].push_back(json(details.values[i]));
    object["values"] = std::move(values);
  }
  if (options.warnings) object["warnings"] = WarningsJson(details.warnings);
}

}  // namespace quorvel
