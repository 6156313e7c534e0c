#include "engine/render/picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {

static_assert(kRgba32 == SDL_PIXELFORMAT_RGBA32, "RGBA32 is SDL's layout of bytes R, G, B, A");

namespace {

uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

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

// Scales `src` (RGBA32, or RGB24 without alpha) down to w x h in RGBA32:
// each new pixel is the average of the source area it covers, weighted by
// alpha so that transparent pixels lend no colour to the edges.
SDL_Surface* scaleDown(SDL_Surface* src, int w, int h) {
  const int bpp = src->format->BytesPerPixel;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!dst) return nullptr;
  const int sw = src->w, sh = src->h;
  const double fx = double(sw) / w, fy = double(sh) / h;
  // Horizontal spans: for new column x, source columns [first, first+count) with their weights.
  struct Span {
    int first = 0;
    std::vector<float> weights;
  };
  auto spans = [](int from, int to, double f) {
    std::vector<Span> out{size_t(to)};
    for (int i = 0; i < to; ++i) {
      double a = i * f, b = std::min(double(from), (i + 1) * f);
      int s = int(std::floor(a)), e = std::min(from, int(std::ceil(b)));
      out[size_t(i)].first = s;
      for (int j = s; j < e; ++j)
        out[size_t(i)].weights.push_back(float(std::min(b, double(j + 1)) - std::max(a, double(j))));
    }
    return out;
  };
  const std::vector<Span> cols = spans(sw, w, fx), rows = spans(sh, h, fy);
  std::vector<float> line(size_t(w) * 4), acc(size_t(w) * 4);
  const auto* sp = static_cast<const unsigned char*>(src->pixels);
  auto* dp = static_cast<unsigned char*>(dst->pixels);
  const float norm = float(1.0 / (fx * fy));
  for (int y = 0; y < h; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    const Span& r = rows[size_t(y)];
    for (size_t k = 0; k < r.weights.size(); ++k) {
      const unsigned char* row = sp + size_t(r.first + int(k)) * size_t(src->pitch);
      const float wy = r.weights[k];
      for (int x = 0; x < w; ++x) {
        const Span& c = cols[size_t(x)];
        float R = 0, G = 0, B = 0, A = 0;
        const unsigned char* p = row + size_t(c.first) * size_t(bpp);
        for (float wx : c.weights) {
          float a = (bpp == 4 ? float(p[3]) : 255.0f) * wx;
          R += float(p[0]) * a;
          G += float(p[1]) * a;
          B += float(p[2]) * a;
          A += a;
          p += bpp;
        }
        float* o = &acc[size_t(x) * 4];
        o[0] += R * wy;
        o[1] += G * wy;
        o[2] += B * wy;
        o[3] += A * wy;
      }
    }
    unsigned char* out = dp + size_t(y) * size_t(dst->pitch);
    for (int x = 0; x < w; ++x) {
      const float* o = &acc[size_t(x) * 4];
      float a = o[3];
      auto byte = [](float v) { return (unsigned char)(std::clamp(std::lround(v), 0L, 255L)); };
      if (a <= 0) {
        out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = out[x * 4 + 3] = 0;
      } else {
        out[x * 4 + 0] = byte(o[0] / a);
        out[x * 4 + 1] = byte(o[1] / a);
        out[x * 4 + 2] = byte(o[2] / a);
        out[x * 4 + 3] = byte(a * norm);
      }
    }
  }
  return dst;
}

bool allOpaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* p = static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (p[x * 4 + 3] != 255) return false;
  }
  return true;
}

}  // namespace

PictureHeader readPictureHeader(const AssetFile& file) {
  PictureHeader h;
  std::string why;
  AssetStream in(openAsset(file, &why));
  if (!in) {
    h.error = why;
    return h;
  }
  auto read = [&](unsigned char* to, size_t n) { return SDL_RWread(in.get(), to, 1, n) == n; };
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
  if (w > uint32_t(kMaxPictureSide) || hh > uint32_t(kMaxPictureSide) ||
      (long long)w * (long long)hh > kMaxPicturePixels) {
    h.error = std::to_string(w) + " x " + std::to_string(hh) + " pixels is over the limit of " +
              std::to_string(kMaxPictureSide) + " a side and " + std::to_string(kMaxPicturePixels) + " in all";
    return h;
  }
  h.width = int(w);
  h.height = int(hh);
  // Opaque when there is no alpha channel and no transparency chunk before
  // the pixel data.
  if (colourType == 0 || colourType == 2 || colourType == 3) {
    h.opaque = true;
    for (int n = 0; n < 64; ++n) {
      unsigned char c[8];
      if (!read(c, 8)) break;
      std::string type(reinterpret_cast<char*>(c + 4), 4);
      if (type == "tRNS") h.opaque = false;
      if (type == "tRNS" || type == "IDAT" || type == "IEND") break;
      if (SDL_RWseek(in.get(), Sint64(be32(c)) + 4, RW_SEEK_CUR) < 0) break;
    }
  }
  return h;
}

Pixels::Pixels(void* surface) : surface_(surface) {}
Pixels::Pixels(Pixels&& o) noexcept : surface_(o.surface_) { o.surface_ = nullptr; }
Pixels& Pixels::operator=(Pixels&& o) noexcept {
  if (this != &o) {
    reset();
    surface_ = o.surface_;
    o.surface_ = nullptr;
  }
  return *this;
}
Pixels::~Pixels() { reset(); }
void Pixels::reset() {
  if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
  surface_ = nullptr;
}
int Pixels::width() const { return surface_ ? static_cast<SDL_Surface*>(surface_)->w : 0; }
int Pixels::height() const { return surface_ ? static_cast<SDL_Surface*>(surface_)->h : 0; }

DecodeResult decodePicture(const AssetFile& file, int width, int height, unsigned alphaFormat,
                           unsigned opaqueFormat) {
  DecodeResult r;
  // The header is checked again: the file may have changed since it was read.
  PictureHeader h = readPictureHeader(file);
  if (!h.error.empty()) {
    r.error = h.error;
    return r;
  }
  SDL_RWops* in = openAsset(file, &r.error);
  if (!in) return r;
  SDL_Surface* raw = IMG_Load_RW(in, 1);
  if (!raw) {
    r.error = IMG_GetError();
    return r;
  }
  // Scaled straight from the decoder's RGB or RGBA bytes; anything else is
  // made RGBA first.
  const Uint32 f = raw->format->format;
  SDL_Surface* rgba = raw;
  if (f != SDL_PIXELFORMAT_RGBA32 && !(f == SDL_PIXELFORMAT_RGB24 && (width < raw->w || height < raw->h))) {
    rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
  }
  if (!rgba) {
    r.error = SDL_GetError();
    return r;
  }
  if (rgba->w <= 0 || rgba->h <= 0) {
    SDL_FreeSurface(rgba);
    r.error = "no pixels";
    return r;
  }
  width = std::clamp(width, 1, rgba->w);
  height = std::clamp(height, 1, rgba->h);
  if (width < rgba->w || height < rgba->h) {
    SDL_Surface* small = scaleDown(rgba, width, height);
    SDL_FreeSurface(rgba);
    if (!small) {
      r.error = SDL_GetError();
      return r;
    }
    rgba = small;
  }
  r.opaque = h.opaque || allOpaque(rgba);
  // In the layout the pictures will be drawn in, so making a texture is a plain copy.
  const Uint32 want = r.opaque ? opaqueFormat : alphaFormat;
  if (want != rgba->format->format) {
    if (SDL_Surface* c = SDL_ConvertSurfaceFormat(rgba, want, 0)) {
      SDL_FreeSurface(rgba);
      rgba = c;
    }
  }
  r.pixels = Pixels(rgba);
  return r;
}

// --- DecodeQueue --------------------------------------------------------------

DecodeQueue::DecodeQueue() {
  // Loads the PNG library once, here, so that no two threads race to do it.
  IMG_Init(IMG_INIT_PNG);
  worker_ = std::thread([this] { work(); });
}

DecodeQueue::~DecodeQueue() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
    for (auto& j : queue_) j->state = Job::State::Cancelled;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<DecodeQueue::Job> DecodeQueue::submit(AssetFile file, int width, int height) {
  auto job = std::make_shared<Job>();
  job->file = std::move(file);
  job->width = width;
  job->height = height;
  {
    std::lock_guard<std::mutex> lock(m_);
    job->alphaFormat = alphaFormat_;
    job->opaqueFormat = opaqueFormat_;
    queue_.push_back(job);
  }
  wake_.notify_one();
  return job;
}

bool DecodeQueue::done(const Job& job) const {
  std::lock_guard<std::mutex> lock(m_);
  return job.state == Job::State::Done;
}

void DecodeQueue::setFormats(unsigned alphaFormat, unsigned opaqueFormat) {
  std::lock_guard<std::mutex> lock(m_);
  alphaFormat_ = alphaFormat;
  opaqueFormat_ = opaqueFormat;
}

size_t DecodeQueue::pending() const {
  std::lock_guard<std::mutex> lock(m_);
  return queue_.size();
}

DecodeResult DecodeQueue::take(Job& job) {
  std::unique_lock<std::mutex> lock(m_);
  if (job.state == Job::State::Queued) {
    // Not started: do it here rather than wait behind the others.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.get() == &job; }),
                 queue_.end());
    job.state = Job::State::Cancelled;
    lock.unlock();
    return decodePicture(job.file, job.width, job.height, job.alphaFormat, job.opaqueFormat);
  }
  finished_.wait(lock, [&] { return job.state != Job::State::Running; });
  DecodeResult r;
  if (job.state == Job::State::Done) r = std::move(job.result);
  else r.error = "the decode was cancelled";
  job.state = Job::State::Cancelled;
  return r;
}

void DecodeQueue::cancel(Job& job) {
  DecodeResult drop;
  std::lock_guard<std::mutex> lock(m_);
  if (job.state == Job::State::Queued)
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.get() == &job; }),
                 queue_.end());
  if (job.state == Job::State::Done) drop = std::move(job.result);
  job.state = Job::State::Cancelled;
}

void DecodeQueue::work() {
  std::unique_lock<std::mutex> lock(m_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    std::shared_ptr<Job> job = queue_.front();
    queue_.pop_front();
    job->state = Job::State::Running;
    lock.unlock();
    DecodeResult r = decodePicture(job->file, job->width, job->height, job->alphaFormat, job->opaqueFormat);
    lock.lock();
    if (job->state == Job::State::Running) {
      job->result = std::move(r);
      job->state = Job::State::Done;
    } else {
      lock.unlock();
      r = DecodeResult{};  // cancelled while running: freed outside the lock
      lock.lock();
    }
    finished_.notify_all();
  }
}

}  // namespace eng
