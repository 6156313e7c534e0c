/*
 * Opens the first library that loads and looks up symbols in it, keeping the loader's message on
 * failure.
 */
#include "engine/core/shared_library.h"

#include <dlfcn.h>

namespace eng {

namespace {
std::string lastError() {
  const char* e = dlerror();
  return e ? e : "unknown error";
}
}  // namespace

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if ((handle_ = dlopen(n, RTLD_NOW | RTLD_LOCAL))) return;
    // Keeps the first name's failure, even if a later name opens.
    if (error_.empty()) error_ = lastError();
  }
}

void* SharedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* f = dlsym(handle_, name);
  if (!f) error_ = lastError();
  return f;
}

}  // namespace eng
