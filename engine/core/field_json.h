#pragma once
// A field's dumped value as JSON, for the state dump and its tests.

#include <nlohmann/json.hpp>

#include "engine/core/field_value.h"

namespace eng {

nlohmann::json toJson(const FieldValue& v);

}  // namespace eng
