#pragma once
// Turning picture files into pixels, apart from everything else: the size
// from a PNG file's header (no pixels), a decode scaled down to the size a
// picture is shown at, and one worker thread that does such decodes ahead of
// use. The worker only reads files and makes pixels; it touches no scene,
// component or drawing state, and writes no log (the main thread logs what
// a finished decode reports).

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/data/asset_files.h"

namespace eng {

// The largest picture accepted: a side of more than this, or more pixels in
// all, is refused before any pixel is decoded (a small file can claim a huge
// picture and take gigabytes to decode).
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 16LL << 20;  // 64 MiB of RGBA

struct PictureHeader {
  int width = 0, height = 0;
  bool opaque = false;  // the file has no alpha channel and no transparent colour
  std::string error;    // why the file is not a usable picture; empty when it is
};

// Reads the size from the PNG header of `file` (signature, IHDR chunk and its
// checksum). Pictures over the limits above come back with an error.
PictureHeader readPictureHeader(const AssetFile& file);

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
// layout given for pictures with and without transparency. Thread-safe.
DecodeResult decodePicture(const AssetFile& file, int width, int height, unsigned alphaFormat = kRgba32,
                           unsigned opaqueFormat = kRgba32);

// One worker thread decoding pictures in the order asked for.
class DecodeQueue {
 public:
  struct Job {
    AssetFile file;
    int width = 0, height = 0;
    unsigned alphaFormat = kRgba32, opaqueFormat = kRgba32;
    // Guarded by the queue's mutex.
    enum class State { Queued, Running, Done, Cancelled } state = State::Queued;
    DecodeResult result;
  };

  DecodeQueue();
  ~DecodeQueue();  // stops the worker; jobs not started are dropped
  DecodeQueue(const DecodeQueue&) = delete;
  DecodeQueue& operator=(const DecodeQueue&) = delete;

  std::shared_ptr<Job> submit(AssetFile file, int width, int height);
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

  mutable std::mutex m_;
  std::condition_variable wake_, finished_;
  std::deque<std::shared_ptr<Job>> queue_;
  bool stop_ = false;
  unsigned alphaFormat_ = kRgba32, opaqueFormat_ = kRgba32;
  std::thread worker_;
};

}  // namespace eng
