#pragma once
// Pieces for writing PNG chunks by hand in tests: the chunk checksum and a
// big-endian 32-bit number.

#include <cstdint>
#include <string>

namespace png_chunks {

inline uint32_t crcOf(const std::string& bytes) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xffffffffu;
}

inline std::string be32(uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

}  // namespace png_chunks
