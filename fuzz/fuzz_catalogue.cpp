// Catalogue reader on arbitrary text. The first byte picks the group asked
// for (one of the real groups or one that no record carries); the rest is
// the catalogue. A refused catalogue is a CatalogueError; anything else
// escaping, or a crash, is a finding.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/levels/parse_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kGroups[] = {"g1", "g2", "g3", "g4", "g5", "g6", "", "none"};
  if (size == 0) return 0;
  const std::string group = kGroups[data[0] % (sizeof kGroups / sizeof kGroups[0])];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    auto list = game::ParseObjects::parseText(text, "ShapeObjects/fuzz", group);
    for (const auto& record : list)
      if (record.group != group) __builtin_trap();  // only the asked group comes back
  } catch (const game::CatalogueError&) {
  }
  return 0;
}
