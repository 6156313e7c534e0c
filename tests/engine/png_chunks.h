#pragma once
// Pieces for writing PNG chunks by hand in tests: the chunk checksum, a
// big-endian 32-bit number, a chunk put into a written file, and the chunks
// that make pictures a family of smaller copies.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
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

// The file with a chunk `type` holding `data` put right after the header
// chunk (its checksum spoilt when `badCrc`).
inline void addChunk(const std::filesystem::path& file, const std::string& type, const std::string& data,
                     bool badCrc = false) {
  std::string png;
  {
    std::ifstream in(file, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t afterHeader = 8 + 8 + 13 + 4;
  const std::string chunk = be32(uint32_t(data.size())) + type + data + be32(crcOf(type + data) ^ (badCrc ? 1u : 0u));
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      << png.substr(0, afterHeader) + chunk + png.substr(afterHeader);
}

// The data of a full picture's copies chunk, and of a copy's own.
inline std::string copiesData(uint32_t family, std::initializer_list<int> divisors) {
  std::string s = be32(family);
  for (int d : divisors) s += char(d);
  return s;
}

}  // namespace png_chunks
