// Reads a PNG file's header and the chunks before its pixel data into a
// PictureHeader (see picture_header.h), and matches a smaller copy to its
// full picture.

#include "engine/render/picture_header.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace eng {

namespace {

// Each byte is widened to uint32_t before its shift, since a byte of 0x80 or more shifted by 24 as
// a plain int would reach the sign bit.
uint32_t be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The CRC-32 that PNG uses, low bit first, one table lookup per byte. The table is built on the
// first call, and C++ makes that initialisation safe when several threads decode at once.
uint32_t crc32(const unsigned char* data, size_t n) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xffffffffu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// The bit depths PNG allows for each colour type: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6
// RGBA.
bool validDepth(int colourType, int depth) {
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

// The copies chunk (or a copy's own), whose 8 bytes of length and type are
// in `c`; the stream is left after its checksum. A damaged one only sets
// copiesError: the picture itself is fine.
void readCopiesChunk(SDL_RWops* in, const unsigned char* c, uint32_t length, PictureHeader& h) {
  const bool ofCopy = std::memcmp(c + 4, kCopyOfChunk, 4) == 0;
  const uint32_t most = ofCopy ? 5 : 4 + 8;  // family and at most eight divisors
  if (length < 5 || length > most) {
    h.copiesError = "damaged copies chunk";
    // The 8 bytes of length and type are already consumed, so data plus the 4-byte checksum
    // remain. Widening first keeps a length near 2^32 from wrapping.
    SDL_RWseek(in, Sint64(length) + 4, RW_SEEK_CUR);
    return;
  }
  // Sized for the longest accepted chunk, 12 data bytes; the length check above is what keeps the
  // read below inside it.
  unsigned char d[4 + 12 + 4];  // type, data, checksum
  std::memcpy(d, c + 4, 4);
  if (SDL_RWread(in, d + 4, 1, length + 4) != length + 4 || crc32(d, 4 + length) != be32(d + 4 + length)) {
    h.copiesError = "damaged copies chunk";
    return;
  }
  std::vector<int> divisors;
  for (uint32_t i = 4; i < length; ++i) {
    const int v = d[4 + i];
    // Divisors must strictly increase, so 2, 4 passes while 4, 2 and 2, 2 are refused.
    if (v < 2 || v > kMaxCopyDivisor || (!divisors.empty() && v <= divisors.back())) {
      h.copiesError = "damaged copies chunk";
      return;
    }
    divisors.push_back(v);
  }
  // Stored only once every divisor has passed, so a damaged chunk leaves no half-filled list. A
  // copy's chunk is exactly 5 bytes long, so front() always exists.
  h.family = be32(d + 4);
  if (ofCopy)
    h.copyOf = divisors.front();
  else
    h.copies = std::move(divisors);
}

}  // namespace

// Rounds to the nearest whole number but never to 0: 100 at divisor 8 is 12.5 and gives 13, 1 at
// divisor 4 gives 1.
int copyDensity(float pixelsPerUnit, int divisor) { return std::max(1, int(std::lround(pixelsPerUnit / divisor))); }

AssetFile copyFile(const AssetFile& full, int divisor) {
  return AssetFile{full.folder, full.name + "@" + std::to_string(divisor)};
}

// Copies are later compared for equality with these values, so whatever writes them must round the
// same way: a side of 101 at divisor 2 is (202 + 2) / 4 = 51.
CopyCheck copyCheck(int width, int height, float pixelsPerUnit, uint32_t family, int divisor) {
  return CopyCheck{divisor, family, copySide(width, divisor), copySide(height, divisor),
                   copyDensity(pixelsPerUnit, divisor)};
}

// With divisor 0 even a header carrying an error gives an empty answer, so callers check that
// error themselves.
std::string copyMismatch(const CopyCheck& check, const PictureHeader& copy) {
  if (!check.divisor) return {};
  if (!copy.error.empty()) return copy.error;
  if (copy.copyOf != check.divisor || copy.family != check.family) return "not a copy of this picture";
  if (copy.width != check.width || copy.height != check.height)
    return "the copy is " + std::to_string(copy.width) + " x " + std::to_string(copy.height) + " pixels, not " +
           std::to_string(check.width) + " x " + std::to_string(check.height);
  if (int(copy.pixelsPerUnit) != check.pixelsPerUnit) return "the copy's density is wrong";
  return {};
}

PictureHeader readPictureHeader(const AssetFile& file) {
  PictureHeader h;
  std::string why;
  AssetStream in(openAsset(file, &why));
  if (!in) {
    h.error = why;
    return h;
  }
  auto read = [&](unsigned char* to, size_t n) { return SDL_RWread(in.get(), to, 1, n) == n; };
  // Signature (8), then IHDR's length (4), type (4), data (13) and checksum (4).
  unsigned char b[33];
  if (!read(b, sizeof b)) {
    h.error = "not a PNG file (too short)";
    return h;
  }
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, b)) {
    h.error = "not a PNG file";
    return h;
  }
  if (be32(b + 8) != 13 || std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") {
    h.error = "damaged PNG header";
    return h;
  }
  // A PNG checksum covers the type and data but not the length: 4 + 13 bytes from offset 12.
  if (crc32(b + 12, 17) != be32(b + 29)) {
    h.error = "damaged PNG header (checksum)";
    return h;
  }
  const uint32_t w = be32(b + 16), hh = be32(b + 20);
  const int depth = b[24], colourType = b[25];
  if (w == 0 || hh == 0 || w > 0x7fffffffu || hh > 0x7fffffffu || !validDepth(colourType, depth) || b[26] != 0 ||
      b[27] != 0 || b[28] > 1) {
    h.error = "damaged PNG header";
    return h;
  }
  // The product is taken in 64 bits. 8192 x 6144 is exactly the pixel limit and passes; one more
  // row is refused.
  if (w > uint32_t(kMaxPictureSide) || hh > uint32_t(kMaxPictureSide) ||
      (long long)w * (long long)hh > kMaxPicturePixels) {
    h.error = std::to_string(w) + " x " + std::to_string(hh) + " pixels is over the limit of " +
              std::to_string(kMaxPictureSide) + " a side and " + std::to_string(kMaxPicturePixels) + " in all";
    return h;
  }
  h.width = int(w);
  h.height = int(hh);
  // Opaque when there is no alpha channel and no transparency chunk before
  // the pixel data; the density chunk, if any, also comes before it.
  h.opaque = colourType == 0 || colourType == 2 || colourType == 3;
  // Bounds the walk over leading chunks. A file that ends here keeps what was found so far,
  // without an error.
  for (int n = 0; n < 64; ++n) {
    unsigned char c[8];
    if (!read(c, 8)) break;
    const std::string type(reinterpret_cast<char*>(c + 4), 4);
    const uint32_t length = be32(c);
    if (type == "tRNS") h.opaque = false;
    if (type == "IDAT" || type == "IEND") break;
    if (type == kDensityChunk) {
      unsigned char d[12];  // type, value, checksum
      std::memcpy(d, c + 4, 4);
      // The order matters: a wrong length stops the test before anything is read, and the value is
      // looked at only after its checksum matches.
      if (length != 4 || !read(d + 4, 8) || crc32(d, 8) != be32(d + 8) || be32(d + 4) < 1 ||
          be32(d + 4) > uint32_t(kMaxPixelsPerUnit)) {
        h.error = "damaged pixel density chunk";
        return h;
      }
      h.pixelsPerUnit = float(be32(d + 4));
      // The stream already stands after this chunk's checksum; falling through to the seek below
      // would skip part of the next one.
      continue;
    }
    if (type == kCopiesChunk || type == kCopyOfChunk) {
      readCopiesChunk(in.get(), c, length, h);
      continue;
    }
    if (SDL_RWseek(in.get(), Sint64(length) + 4, RW_SEEK_CUR) < 0) break;
  }
  return h;
}

}  // namespace eng
