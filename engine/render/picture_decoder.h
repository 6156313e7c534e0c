#pragma once
// Turning picture files into pixels, apart from everything else: the size
// and pixel density from a PNG file's header chunks (no pixels), a decode
// that streams the rows through libpng and scales them down to the size a
// picture is shown at as they come (so a big picture never sits in memory
// whole), and one worker thread that does such decodes ahead of use. The
// worker only reads files and makes pixels; it touches no scene, component
// or drawing state, and writes no log (the main thread logs what a finished
// decode reports).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/asset_files.h"
#include "engine/platform/window_state.h"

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

// One worker thread decoding pictures in the order asked for.
class DecodeQueue {
 public:
  struct Job {
    AssetFile file;
    int width = 0, height = 0;
    CopyCheck copy;  // when the file is a copy of the picture asked for
    unsigned alphaFormat = kRgba32, opaqueFormat = kRgba32;
    // Guarded by the queue's mutex.
    enum class State { Queued, Running, Done, Cancelled } state = State::Queued;
    DecodeResult result;
  };

  DecodeQueue();
  ~DecodeQueue();  // stops the worker; jobs not started are dropped
  DecodeQueue(const DecodeQueue&) = delete;
  DecodeQueue& operator=(const DecodeQueue&) = delete;

  std::shared_ptr<Job> submit(AssetFile file, int width, int height, const CopyCheck& copy = {});
  bool done(const Job& job) const;
  // The job's result: taken at once when done, decoded on the calling thread
  // when the worker has not started it, otherwise waited for.
  DecodeResult take(Job& job);
  // A job no longer wanted: dropped if not started, its result freed otherwise.
  void cancel(Job& job);
  size_t pending() const;
  // The pixel layouts decodes are made in (see decodePicture).
  void setFormats(unsigned alphaFormat, unsigned opaqueFormat);

 private:
  void work();
  // Bytes of finished decodes not taken yet (under m_).
  size_t heldBytes();

  mutable std::mutex m_;
  std::condition_variable wake_, finished_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::vector<std::weak_ptr<Job>> finishedJobs_;  // done and perhaps not taken yet
  bool stop_ = false;
  unsigned alphaFormat_ = kRgba32, opaqueFormat_ = kRgba32;
  std::thread worker_;
};

}  // namespace eng
