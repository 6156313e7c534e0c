/*
 * Loads the first library in a list of names that opens, keeping the first failure's message, and
 * looks up symbols in it.
 */
#include "engine/platform/shared_library.h"

#include <SDL.h>

namespace eng {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if ((handle_ = SDL_LoadObject(n))) return;
    if (error_.empty()) error_ = SDL_GetError();
  }
}

void* SharedLibrary::symbol(const char* name) {
  if (!handle_) return nullptr;
  void* f = SDL_LoadFunction(handle_, name);
  if (!f) error_ = SDL_GetError();
  return f;
}

}  // namespace eng
