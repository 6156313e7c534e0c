#pragma once
// --dump-state: the active scene as JSON.
//   {"scene": 3, "frame": 120, "time": 2.0,
//    "camera": {"pixels": [W, H], "pixelsPerUnit": P, "view": [left, bottom, right, top]},
//    "objects": [{"path", "name", "active", "position", "rotationZ", "scale",
//                 "sprite", "spriteEnabled", "sortingOrder", "alpha",
//                 "components": {"Type": {field: value, ...}}}],
//    "prefs": {key: value}}
// Objects are listed in hierarchy order, active ones only.

#include <filesystem>
#include <nlohmann/json.hpp>

namespace eng {

class Engine;

nlohmann::json dumpState(Engine& engine);
bool writeStateDump(Engine& engine, const std::filesystem::path& file);

}  // namespace eng
