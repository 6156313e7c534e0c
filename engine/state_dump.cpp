#include "engine/state_dump.h"

#include "engine/engine.h"

namespace eng {

nlohmann::json dumpState(Engine& engine) { return nlohmann::json::object(); }
bool writeStateDump(Engine& engine, const std::filesystem::path& file) { return false; }

}  // namespace eng
