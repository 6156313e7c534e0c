#include "engine/platform/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

namespace {
// Blocks from this size up are mapped on their own: a picture row band or a
// small texture and up. Below it the heap's own reuse serves well.
constexpr int kMapFromBytes = 256 * 1024;
}  // namespace

void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
  // Setting the threshold also fixes it (it no longer rises by itself).
  mallopt(M_MMAP_THRESHOLD, kMapFromBytes);
#endif
}

void trimHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace eng
