#include "engine/platform/heap.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void setHeapPolicy() {
#if defined(__GLIBC__)
  // A threshold set by hand is no longer raised by big frees (nor is the
  // trim threshold), so big blocks keep their own mappings for the whole run.
  mallopt(M_MMAP_THRESHOLD, int(kOwnMappingBytes));
#endif
}

void trimHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace eng
