/*
 * Holds the single set of service slots that the clock readers consult on each call, and turns
 * exceptions into text for the log.
 */
#include "engine/core/services.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng {

std::string describeError(std::exception_ptr e) {
  try {
    // The exception's type is reached by rethrowing it; a null pointer skips to the final return.
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown exception";
  }
  return "unknown exception";
}

Services& services() {
  static Services s;
  return s;
}

// Overwrites in place, so references already obtained from services() see the emptied slots.
void resetServices() { services() = Services{}; }

double clockTime() { return services().clock ? services().clock->time() : 0.0; }
float clockDeltaTime() { return services().clock ? services().clock->deltaTime() : 0.0f; }
long long clockFrameCount() { return services().clock ? services().clock->frameCount() : 0; }

void reportError(const Object* o, const Component* c, const char* where, std::exception_ptr e) {
  std::string line = "ERROR: ";
  line += o ? o->path() : std::string("(engine)");
  if (c) line += " (" + c->typeName() + ")";
  line += std::string(" in ") + where + ": " + describeError(e);
  log(line);
}

}  // namespace eng
