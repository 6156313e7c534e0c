#pragma once
// What a PNG file says of its picture before any pixel is decoded: its size
// and whether it is opaque (signature, IHDR chunk and its checksum), its
// pixel density, and the smaller copies it comes with, read from the chunks
// before the pixel data; and how a copy is found and checked against its
// full picture. The bounds below are applied here, so a small file claiming
// a huge picture is refused before anything is decoded.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/asset_files.h"

namespace eng {

// The largest picture accepted: a side of more than this, or more pixels in
// all, is refused before any pixel is decoded (a small file can claim a huge
// picture and take gigabytes to decode).
// The pixel bound leaves room for the biggest backgrounds at 200 pixels per
// world unit (7400 x 5464) and still refuses a full 8192 x 8192.
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 48LL << 20;  // 192 MiB of RGBA

// How many pixels of a picture make one world unit, when the file does not
// say (see kDensityChunk).
constexpr float kDefaultPixelsPerUnit = 100.0f;
// The picture's own density: a private PNG chunk before the pixel data
// holding the pixels per world unit as a 4-byte big-endian integer (1 to
// kMaxPixelsPerUnit). The name marks it ancillary, private and unsafe to
// copy, so an editor that changes the pixels drops it rather than keep a
// density that no longer holds. The art generator writes it.
constexpr char kDensityChunk[5] = "kdPU";
constexpr int kMaxPixelsPerUnit = 10000;

// Smaller copies. A big picture may come with copies of itself at 1/2, 1/4,
// ... of its pixels a side (area averages of the whole picture, made by the
// art generator), the way a phone's packages ship a picture at several
// densities: a small screen then decodes a sixteenth of the pixels, not all.
// The full picture lists its copies in the private chunk kCopiesChunk before
// its pixel data: a 4-byte big-endian family number (a checksum of the full
// picture's pixels) and one byte per copy, its divisor (2 to
// kMaxCopyDivisor, increasing). The copy at 1/d of "Name.png" is the file
// "Name.png@d" beside it: a resource lookup adds ".png" to its path and a
// folder listing takes ".png" files only, so a copy is never a picture of its
// own; and a picture without the chunk has no copies, whatever lies beside
// it. A copy holds kCopyOfChunk (the same family number and its divisor) and
// its own density chunk, and is copySide() of the full picture a side.
constexpr char kCopiesChunk[5] = "kdCP";
constexpr char kCopyOfChunk[5] = "kdCO";
constexpr int kMaxCopyDivisor = 64;

struct PictureHeader {
  int width = 0, height = 0;
  float pixelsPerUnit = kDefaultPixelsPerUnit;
  bool opaque = false;  // the file has no alpha channel and no transparent colour
  std::string error;    // why the file is not a usable picture; empty when it is
  // Copies (see kCopiesChunk): the family number; in a full picture the
  // divisors of its copies, in a copy its own divisor.
  uint32_t family = 0;
  std::vector<int> copies;
  int copyOf = 0;
  std::string copiesError;  // a damaged copies chunk: the picture serves, its copies are not used
};

// Reads the size from the PNG header of `file` (signature, IHDR chunk and its
// checksum) and the density and copies from the chunks before the pixel data.
// Pictures over the limits above, and a damaged density chunk, come back
// with an error.
PictureHeader readPictureHeader(const AssetFile& file);

// One side of the copy at 1/divisor of a picture side (rounded, at least 1).
constexpr int copySide(int side, int divisor) {
  const int s = (2 * side + divisor) / (2 * divisor);
  return s > 0 ? s : 1;
}
// The density of that copy (the file holds a whole number).
int copyDensity(float pixelsPerUnit, int divisor);
// The file of the copy at 1/divisor of `full`.
AssetFile copyFile(const AssetFile& full, int divisor);

// What a copy's header must say to stand in for its full picture.
struct CopyCheck {
  int divisor = 0;  // 0: the file is the full picture itself, nothing to check
  uint32_t family = 0;
  int width = 0, height = 0, pixelsPerUnit = 0;
};
CopyCheck copyCheck(int width, int height, float pixelsPerUnit, uint32_t family, int divisor);
// Why `copy` cannot stand in for the picture `check` was made from; empty when it can.
std::string copyMismatch(const CopyCheck& check, const PictureHeader& copy);

}  // namespace eng
