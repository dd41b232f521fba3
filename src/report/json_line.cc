#include "report/json_line.h"

namespace torvanix {

void WriteJsonLine(std::ostream& out, const JsonObject& object) {
  out << object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace torvanix
