#pragma once
// How the process's heap gives memory back. Decoded pictures and software
// textures are large blocks (up to tens of megabytes) made and freed at
// every scene and level change, some by the decode worker's thread.
//
// Left alone, the C library's allocator raises its threshold for blocks of
// their own mapping to the size of the biggest block freed (up to 32 MB),
// so after the first background every picture lands in a heap arena (the
// worker's arena for decodes), and what is freed stays resident as free
// space until a trim: the memory of a long run rises and falls with how
// much was freed since the last scene change, not with what is in use.

#include <cstddef>

namespace eng {

// Blocks of at least this many bytes get their own mapping, given back to
// the system the moment they are freed: every decoded picture and texture
// of a background or a big holder. Smaller pictures (items, buttons, text)
// stay in the heap, where reuse is cheap.
constexpr std::size_t kOwnMappingBytes = 1u << 20;

// Sets the policy above (once, at start-up, before any picture is made).
void setHeapPolicy();

// Hands the heap's free memory back to the system (after a scene change,
// when most of the old scene's memory has just been freed).
void trimHeap();

}  // namespace eng
