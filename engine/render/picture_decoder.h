#pragma once
// Turning PNG files into pixels and pixels into PNG files through libpng: a
// decode that streams the rows and scales them down to the size a picture
// is shown at as they come (so a big picture never sits in memory whole),
// after the checks of its header (picture_header.h); the window's icon; and
// the writer of screenshots. Decodes are safe on any thread.

#include <filesystem>
#include <string>

#include "engine/data/asset_files.h"
#include "engine/platform/window_state.h"
#include "engine/render/picture_header.h"

namespace eng {

// Decoded pixels: an SDL surface in RGBA32, owned.
class Pixels {
 public:
  Pixels() = default;
  explicit Pixels(void* surface);
  Pixels(Pixels&& o) noexcept;
  Pixels& operator=(Pixels&& o) noexcept;
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;
  ~Pixels();
  void* surface() const { return surface_; }  // SDL_Surface*
  explicit operator bool() const { return surface_ != nullptr; }
  int width() const;
  int height() const;
  void reset();

 private:
  void* surface_ = nullptr;
};

struct DecodeResult {
  Pixels pixels;
  bool opaque = false;  // every pixel has full alpha
  std::string error;    // set when pixels is empty
};

// SDL's RGBA32 layout (bytes R, G, B, A).
constexpr unsigned kRgba32 = 0x16762004u;

// Decodes `file` and scales it down (area average, alpha-weighted) to
// `width` x `height` when that is smaller than the picture, in the SDL pixel
// layout given for pictures with and without transparency. The rows are
// read one at a time and folded into the smaller picture as they come, so
// besides the result only a few rows are held (an interlaced file, whose
// rows come in several passes, is read whole). Thread-safe.
// With `copy`, the file must be that copy of a picture (else an error).
DecodeResult decodePicture(const AssetFile& file, int width, int height, unsigned alphaFormat = kRgba32,
                           unsigned opaqueFormat = kRgba32, const CopyCheck& copy = {});

// Decodes `file` in RGBA32, scaled down keeping its shape to fit `maxSide`
// a side, through the header checks and bounds of every picture (a small
// file claiming a huge picture is refused before any pixel is decoded).
DecodeResult decodeToFit(const AssetFile& file, int maxSide);
// The window's icon from `file`, so decoded to fit kMaxWindowIconSide; empty,
// with the reason in `error`, when the file is not a usable picture.
WindowIcon readWindowIcon(const AssetFile& file, std::string* error);

// Writes `surface` (an SDL_Surface*) to `file` as an RGBA PNG through libpng.
// False, with the reason in `error`, when any byte could not be written (a
// full disk may refuse only the last ones, at the close); a partly written
// file is removed.
bool writePng(void* surface, const std::filesystem::path& file, std::string* error);

}  // namespace eng
