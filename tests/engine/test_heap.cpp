// The heap's policy for big blocks (decoded pictures, textures): freed, they
// go back to the system at once instead of staying resident as free space.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/platform/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define KIDSORT_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIDSORT_OWN_ALLOCATOR 1
#endif
#endif

#if defined(__GLIBC__) && !defined(KIDSORT_OWN_ALLOCATOR)
namespace {

// Keeps the compiler from leaving out a block that is made and freed unread.
void* volatile lastBlock = nullptr;

void* touched(std::size_t bytes) {
  void* p = std::malloc(bytes);
  if (p) std::memset(p, 1, bytes);
  lastBlock = p;
  return p;
}

}  // namespace
#endif

TEST(HeapPolicy, BigBlocksGoBackToTheSystemWhenFreed) {
#if !defined(__GLIBC__) || defined(KIDSORT_OWN_ALLOCATOR)
  GTEST_SKIP() << "the policy is the C library allocator's; this build allocates otherwise";
#else
  eng::setHeapPolicy();
  // A big block freed first: left alone, the allocator would raise its
  // threshold over the blocks that follow and keep them in the heap.
  std::free(touched(24u << 20));
  const struct mallinfo2 before = mallinfo2();
  std::vector<void*> blocks;
  for (std::size_t bytes : {eng::kOwnMappingBytes, std::size_t(3u << 20), std::size_t(8u << 20)})
    blocks.push_back(touched(bytes));
  const struct mallinfo2 held = mallinfo2();
  EXPECT_GE(held.hblkhd, before.hblkhd + eng::kOwnMappingBytes + (11u << 20)) << "each in a mapping of its own";
  EXPECT_EQ(held.hblks, before.hblks + 3);
  for (void* p : blocks) std::free(p);
  const struct mallinfo2 after = mallinfo2();
  EXPECT_EQ(after.hblkhd, before.hblkhd);
  EXPECT_LT(after.fordblks, before.fordblks + (1u << 20)) << "nothing kept as free space";
  // A small block still comes from the heap.
  void* small = touched(64u << 10);
  EXPECT_EQ(mallinfo2().hblks, before.hblks);
  std::free(small);
#endif
}
