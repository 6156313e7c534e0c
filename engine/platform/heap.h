#pragma once
// How the process's heap gives memory back. Decoded pictures and software
// textures are large blocks (up to tens of megabytes) freed at every scene
// change; the C library's allocator keeps freed memory for reuse, which
// spares the next textures the cost of fresh pages from the system, but
// after a scene change most of it is not needed again soon.

namespace eng {

// Hands the heap's free memory back to the system (after a scene change,
// when most of the old scene's memory has just been freed).
void trimHeap();

}  // namespace eng
