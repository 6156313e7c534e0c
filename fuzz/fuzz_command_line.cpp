// Command line on arbitrary arguments (the input split at NUL bytes). Parsing
// never throws or exits; a line it accepts holds values in their ranges.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += char(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  app::CommandLine cl = app::CommandLine::parse(args);
  if (cl.error.empty()) {
    if (cl.width <= 0 || cl.height <= 0 || cl.frames < 0 || cl.autoplayLevels < 0) __builtin_trap();
  }
  return 0;
}
