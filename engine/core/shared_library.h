#pragma once
// A shared library opened when first needed rather than when the program
// starts. The sound mixer and the font library each pull in dozens of
// further libraries (decoders, synthesisers, shaping); linking them at start
// would cost every run, headless and muted ones included, several
// milliseconds before main(). Opened once, kept open until the program ends.

#include <initializer_list>
#include <string>

namespace eng {

class SharedLibrary {
 public:
  // Tries each file name in turn (the versioned name of an installed
  // library first, then the plain one of a development or phone install).
  explicit SharedLibrary(std::initializer_list<const char*> names);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  // The named function, or nullptr (and error() says why).
  void* symbol(const char* name);
  // Why the library or the last missing symbol could not be had.
  const std::string& error() const { return error_; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

// Fills `*slot` with the function `name` of `lib`; false when it is missing.
template <class F>
bool resolve(SharedLibrary& lib, const char* name, F*& slot) {
  slot = reinterpret_cast<F*>(lib.symbol(name));
  return slot != nullptr;
}

}  // namespace eng

// The stand-in for one lazily opened library, for a file that defines the
// library's functions itself (see the picture, sound and font stand-ins):
// a struct `Type` with a slot for each function of the X-list `FUNCTIONS`,
// `ok` once the library and every function were found; `accessor()` makes
// it once, whichever thread asks first (C++ static initialisation is
// thread-safe); `unavailable(value)` sets SDL's error to why `what` could
// not be loaded and returns `value`. Use it inside an unnamed namespace of a
// file that includes SDL.
#define KIDSORT_LAZY_LIBRARY(Type, accessor, FUNCTIONS, what, ...)                             \
  struct Type {                                                                                \
    FUNCTIONS(KIDSORT_LAZY_SLOT)                                                               \
    eng::SharedLibrary lib{__VA_ARGS__};                                                       \
    bool ok = false;                                                                           \
    Type() { ok = lib.loaded() FUNCTIONS(KIDSORT_LAZY_RESOLVE); }                              \
  };                                                                                           \
  Type& accessor() {                                                                           \
    static Type instance;                                                                      \
    return instance;                                                                           \
  }                                                                                            \
  template <class T>                                                                           \
  T unavailable(T value) {                                                                     \
    SDL_SetError("the %s library cannot be loaded: %s", what, accessor().lib.error().c_str()); \
    return value;                                                                              \
  }
#define KIDSORT_LAZY_SLOT(name) decltype(&::name) name = nullptr;
#define KIDSORT_LAZY_RESOLVE(name) &&eng::resolve(lib, #name, name)
