#pragma once
// Counts heap allocations made by this thread between start() and stop(), to
// show that a loop allocates nothing. Include it in exactly one source file
// of a test program: it replaces the global operator new there.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace alloc_counter {

inline thread_local bool counting = false;
inline thread_local long long count = 0;

inline void start() {
  count = 0;
  counting = true;
}
inline long long stop() {
  counting = false;
  return count;
}

}  // namespace alloc_counter

// These replacements pair malloc with free themselves; once they are inlined
// into the including file GCC cannot see that and warns of a mismatch there.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (alloc_counter::counting) ++alloc_counter::count;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
// The no-throw forms too (the standard library's temporary buffers use them),
// so that everything freed by the deletes below came from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (alloc_counter::counting) ++alloc_counter::count;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
