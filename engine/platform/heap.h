#pragma once
// How the process's heap gives memory back. Decoded pictures and software
// textures are large blocks (up to tens of megabytes) made and freed at
// every scene and level change. The C library's allocator by default raises
// the size from which it maps a block on its own after the first such block
// is freed, and then keeps later ones in its heap, where freed memory stays
// with the process: a long run grows by the pictures it has seen.

namespace eng {

// Large blocks are always mapped on their own, so freeing one gives its
// memory back at once. Call once, early, before pictures are decoded.
void returnLargeBlocksWhenFreed();
// Hands the heap's free memory back to the system (after a scene change,
// when most of the old scene's memory has just been freed).
void trimHeap();

}  // namespace eng
