// The details as JSON.
#include "details_json.h"

namespace quorvel {

Json WarningsJson(const std::vector<Warning>& warnings) {
  // Made an array explicitly, so that no warnings give [] and not null.
  Json list = Json::array();
  for (const Warning& w : warnings)
    list.push_back({{"at", w.at}, {"message", w.message}, {"suggestion", w.suggestion}});
  return list;
}

std::string JsonText(const Json& value) {
  // The default error handler would throw on invalid UTF-8.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace quorvel
