/*
 * Turns a field value into JSON by visiting its variant, calling itself for each list item.
 */
#include "engine/core/field_json.h"

namespace eng {

nlohmann::json toJson(const FieldValue& v) {
  return std::visit(
      [](const auto& x) -> nlohmann::json {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, FieldValue::List>) {
          // Made an array up front, so an empty list gives [] and not null.
          nlohmann::json out = nlohmann::json::array();
          for (const auto& item : x) out.push_back(toJson(item));
          return out;
        } else {
          return x;
        }
      },
      v.variant());
}

}  // namespace eng
