#include "engine/render/picture_decoder.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <system_error>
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

// Whether pixels in `format` are the bytes R, G, B, A (0) or B, G, R, A (1)
// in memory, the two orders the scaler writes; -1 for any other layout.
int byteOrder(Uint32 format) {
  if (format == SDL_PIXELFORMAT_RGBA32) return 0;
  if (format == SDL_PIXELFORMAT_BGRA32) return 1;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  if (format == SDL_PIXELFORMAT_XRGB8888) return 1;  // the fourth byte unused
#endif
  return -1;
}

// Folds the rows of a picture of sw x sh RGBA pixels, given one at a time
// from the top, into a w x h RGBA32 surface no bigger than the picture:
// each new pixel is the average of the source area it covers, weighted by
// alpha so that transparent pixels lend no colour to the edges (a picture
// known to be opaque skips the weighting: same result, less work). Besides
// the result it holds two rows of sums, so a picture of any height costs a
// few rows of memory.
class RowScaler {
 public:
  // `format` is RGBA32 or BGRA32 (see byteOrder), whose bytes the scaler writes.
  RowScaler(int sw, int sh, int w, int h, bool opaque, Uint32 format, bool bgra)
      : sw_(sw), w_(w), h_(h), fx_(double(sw) / w), fy_(double(sh) / h), opaque_(opaque), bgra_(bgra) {
    dst_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    copy_ = sw == w && sh == h;
    if (!dst_ || copy_) return;
    cols_ = spans(sw, w, fx_);
    rows_ = spans(sh, h, fy_);
    line_.resize(size_t(w) * 4);
    row_.resize(size_t(sw) * 4);
    for (auto& a : acc_) a.assign(size_t(w) * 4, 0.0f);
    norm_ = float(1.0 / (fx_ * fy_));
  }
  ~RowScaler() {
    if (dst_) SDL_FreeSurface(dst_);
  }
  RowScaler(const RowScaler&) = delete;
  RowScaler& operator=(const RowScaler&) = delete;

  bool ok() const { return dst_ != nullptr; }

  // Source row `y` (rows come in order, 4 bytes a pixel).
  void row(int y, const unsigned char* src) {
    if (copy_) {
      unsigned char* to = static_cast<unsigned char*>(dst_->pixels) + size_t(y) * size_t(dst_->pitch);
      std::memcpy(to, src, size_t(sw_) * 4);
      if (bgra_)
        for (int x = 0; x < sw_; ++x, to += 4) std::swap(to[0], to[2]);
      return;
    }
    if (opaque_) across<true>(src);
    else across<false>(src);
    // Down: a source row lends to at most two new rows (the picture only
    // shrinks); a new row is done once its last source row has come.
    // The two sums held are those of rows next_ and next_ + 1.
    const int last = std::min(h_ - 1, next_ + 1);
    for (int i = std::max(next_, int(y / fy_) - 1); i <= last; ++i) {
      const Spans& r = rows_;
      const int first = r.first[size_t(i)], n = r.count[size_t(i)];
      if (y < first || y >= first + n) continue;
      addRow(acc_[size_t(i % 2)].data(), line_.data(), r.weights[size_t(r.at[size_t(i)] + y - first)], w_);
    }
    while (next_ < h_ && rows_.first[size_t(next_)] + rows_.count[size_t(next_)] <= y + 1) finish(next_++);
  }

  // The finished surface; the scaler lets go of it.
  SDL_Surface* take() {
    while (!copy_ && next_ < h_) finish(next_++);  // rows the source was short of stay clear
    SDL_Surface* s = dst_;
    dst_ = nullptr;
    return s;
  }

 private:
  // For each new column (row) i, the source columns [first, first + count)
  // it covers, and by how much: weights[at + k] for the k-th of them.
  struct Spans {
    std::vector<int> first, count, at;
    std::vector<float> weights;
  };
  static Spans spans(int from, int to, double f) {
    Spans out;
    for (int i = 0; i < to; ++i) {
      double a = i * f, b = std::min(double(from), (i + 1) * f);
      int s = int(std::floor(a)), e = std::min(from, int(std::ceil(b)));
      out.first.push_back(s);
      out.count.push_back(e - s);
      out.at.push_back(int(out.weights.size()));
      for (int j = s; j < e; ++j)
        out.weights.push_back(float(std::min(b, double(j + 1)) - std::max(a, double(j))));
    }
    return out;
  }

  // The loops below work a pixel (four floats) at a time, which compilers
  // turn into vector instructions.
  static void addRow(float* __restrict to, const float* __restrict from, float weight, int pixels) {
    for (int x = 0; x < pixels; ++x, to += 4, from += 4)
      for (int c = 0; c < 4; ++c) to[c] += from[c] * weight;
  }

  // Across: premultiplied sums of the columns each new pixel covers.
  template <bool kOpaque>
  void across(const unsigned char* src) {
    float* __restrict f = row_.data();
    for (int x = 0; x < sw_; ++x, src += 4, f += 4) {
      const float a = kOpaque ? 1.0f : float(src[3]);
      for (int c = 0; c < 3; ++c) f[c] = float(src[c]) * a;
      f[3] = a;
    }
    const float* wts = cols_.weights.data();
    const float* pixels = row_.data();
    float* __restrict o = line_.data();
    for (int x = 0; x < w_; ++x, o += 4) {
      const int n = cols_.count[size_t(x)];
      const float* wx = wts + cols_.at[size_t(x)];
      const float* p = pixels + size_t(cols_.first[size_t(x)]) * 4;
      float sum[4] = {0, 0, 0, 0};
      for (int k = 0; k < n; ++k, p += 4)
        for (int c = 0; c < 4; ++c) sum[c] += p[c] * wx[k];
      for (int c = 0; c < 4; ++c) o[c] = sum[c];
    }
  }

  void finish(int i) {
    std::vector<float>& acc = acc_[size_t(i % 2)];
    unsigned char* out = static_cast<unsigned char*>(dst_->pixels) + size_t(i) * size_t(dst_->pitch);
    // The sums are never negative: rounding is adding a half.
    auto byte = [](float v) { return (unsigned char)(std::min(int(v + 0.5f), 255)); };
    for (int x = 0; x < w_; ++x) {
      const float* o = &acc[size_t(x) * 4];
      const float a = o[3];
      unsigned char* px = out + x * 4;
      if (a <= 0) {
        px[0] = px[1] = px[2] = px[3] = 0;
        continue;
      }
      const float inv = 1.0f / a;
      px[bgra_ ? 2 : 0] = byte(o[0] * inv);
      px[1] = byte(o[1] * inv);
      px[bgra_ ? 0 : 2] = byte(o[2] * inv);
      px[3] = opaque_ ? 255 : byte(a * norm_);
    }
    std::fill(acc.begin(), acc.end(), 0.0f);
  }

  int sw_, w_, h_;
  double fx_, fy_;
  bool opaque_, bgra_;
  bool copy_ = false;
  SDL_Surface* dst_ = nullptr;
  Spans cols_, rows_;
  std::vector<float> row_;   // the source row in floats, premultiplied
  std::vector<float> line_;  // the source row scaled across
  std::array<std::vector<float>, 2> acc_;
  float norm_ = 1.0f;
  int next_ = 0;  // the first new row not finished yet
};

// libpng reports errors by a long jump back to where the read began. The
// functions that set the jump point hold nothing with a destructor, and all
// they share with the caller lives in this plain record, so the jump skips
// no C++ clean-up.
struct PngRead {
  SDL_RWops* in = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  char error[160] = {};
  int width = 0, height = 0, passes = 1;
};

void pngError(png_structp png, png_const_charp message) {
  auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
  std::snprintf(r->error, sizeof r->error, "%s", message ? message : "PNG error");
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}  // a warning still gives a picture

void pngRead(png_structp png, png_bytep to, png_size_t n) {
  auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
  if (SDL_RWread(r->in, to, 1, n) != n) png_error(png, "the file ends too soon");
}

// Reads the header and sets the reader to give 8-bit RGBA rows.
bool pngStart(PngRead* r) {
  if (setjmp(png_jmpbuf(r->png))) return false;
  png_set_read_fn(r->png, r, pngRead);
  png_set_user_limits(r->png, kMaxPictureSide, kMaxPictureSide);
#ifdef PNG_IGNORE_ADLER32
  // Every chunk's own checksum is still checked; zlib's second one over the
  // same bytes costs a good part of the decode of a plain picture.
  png_set_option(r->png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
  png_read_info(r->png, r->info);
  const int type = png_get_color_type(r->png, r->info);
  const int depth = png_get_bit_depth(r->png, r->info);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r->png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r->png);
  if (png_get_valid(r->png, r->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r->png);
  if (depth == 16) png_set_strip_16(r->png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r->png);
  if (!(type & PNG_COLOR_MASK_ALPHA)) png_set_filler(r->png, 0xff, PNG_FILLER_AFTER);
  r->passes = png_set_interlace_handling(r->png);
  png_read_update_info(r->png, r->info);
  r->width = int(png_get_image_width(r->png, r->info));
  r->height = int(png_get_image_height(r->png, r->info));
  if (png_get_rowbytes(r->png, r->info) != size_t(r->width) * 4) png_error(r->png, "unexpected row layout");
  return true;
}

// Reads every row into `row` and hands each to `sink` (one pass), or reads
// the whole interlaced picture into `rows` first.
bool pngRows(PngRead* r, unsigned char* row, png_bytepp rows, void (*sink)(void*, int, const unsigned char*),
             void* ctx) {
  if (setjmp(png_jmpbuf(r->png))) return false;
  if (rows) {
    png_read_image(r->png, rows);
    for (int y = 0; y < r->height; ++y) sink(ctx, y, rows[y]);
  } else {
    for (int y = 0; y < r->height; ++y) {
      png_read_row(r->png, row, nullptr);
      sink(ctx, y, row);
    }
  }
  return true;
}

bool allOpaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* p = static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (p[x * 4 + 3] != 255) return false;
  }
  return true;
}

// The copies chunk (or a copy's own), whose 8 bytes of length and type are
// in `c`; the stream is left after its checksum. A damaged one only sets
// copiesError: the picture itself is fine.
void readCopiesChunk(SDL_RWops* in, const unsigned char* c, uint32_t length, PictureHeader& h) {
  const bool ofCopy = std::memcmp(c + 4, kCopyOfChunk, 4) == 0;
  const uint32_t most = ofCopy ? 5 : 4 + 8;  // family and at most eight divisors
  if (length < 5 || length > most) {
    h.copiesError = "damaged copies chunk";
    SDL_RWseek(in, Sint64(length) + 4, RW_SEEK_CUR);
    return;
  }
  unsigned char d[4 + 12 + 4];  // type, data, checksum
  std::memcpy(d, c + 4, 4);
  if (SDL_RWread(in, d + 4, 1, length + 4) != length + 4 || crc32(d, 4 + length) != be32(d + 4 + length)) {
    h.copiesError = "damaged copies chunk";
    return;
  }
  std::vector<int> divisors;
  for (uint32_t i = 4; i < length; ++i) {
    const int v = d[4 + i];
    if (v < 2 || v > kMaxCopyDivisor || (!divisors.empty() && v <= divisors.back())) {
      h.copiesError = "damaged copies chunk";
      return;
    }
    divisors.push_back(v);
  }
  h.family = be32(d + 4);
  if (ofCopy) h.copyOf = divisors.front();
  else h.copies = std::move(divisors);
}

}  // namespace

int copyDensity(float pixelsPerUnit, int divisor) { return std::max(1, int(std::lround(pixelsPerUnit / divisor))); }

AssetFile copyFile(const AssetFile& full, int divisor) {
  return AssetFile{full.folder, full.name + "@" + std::to_string(divisor)};
}

CopyCheck copyCheck(int width, int height, float pixelsPerUnit, uint32_t family, int divisor) {
  return CopyCheck{divisor, family, copySide(width, divisor), copySide(height, divisor),
                   copyDensity(pixelsPerUnit, divisor)};
}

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
  // the pixel data; the density chunk, if any, also comes before it.
  h.opaque = colourType == 0 || colourType == 2 || colourType == 3;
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
      if (length != 4 || !read(d + 4, 8) || crc32(d, 8) != be32(d + 8) || be32(d + 4) < 1 ||
          be32(d + 4) > uint32_t(kMaxPixelsPerUnit)) {
        h.error = "damaged pixel density chunk";
        return h;
      }
      h.pixelsPerUnit = float(be32(d + 4));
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
                           unsigned opaqueFormat, const CopyCheck& copy) {
  DecodeResult r;
  // The header is checked again: the file may have changed since it was read.
  PictureHeader h = readPictureHeader(file);
  if (!h.error.empty()) {
    r.error = h.error;
    return r;
  }
  if (r.error = copyMismatch(copy, h); !r.error.empty()) return r;
  AssetStream in(openAsset(file, &r.error));
  if (!in) return r;

  PngRead png;
  png.in = in.get();
  png.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &png, pngError, pngWarning);
  png.info = png.png ? png_create_info_struct(png.png) : nullptr;
  struct Release {
    PngRead& p;
    ~Release() { png_destroy_read_struct(p.png ? &p.png : nullptr, p.info ? &p.info : nullptr, nullptr); }
  } release{png};
  if (!png.info) {
    r.error = "out of memory";
    return r;
  }
  if (!pngStart(&png)) {
    r.error = png.error;
    return r;
  }
  if (png.width != h.width || png.height != h.height) {
    r.error = "the picture changed while it was read";
    return r;
  }

  // Written straight in the layout the picture will be drawn in when the
  // scaler knows it, so that making a texture is a plain copy.
  const Uint32 drawn = h.opaque ? opaqueFormat : alphaFormat;
  const int order = byteOrder(drawn);
  RowScaler scaler(png.width, png.height, std::clamp(width, 1, png.width), std::clamp(height, 1, png.height), h.opaque,
                   order < 0 ? Uint32(SDL_PIXELFORMAT_RGBA32) : drawn, order == 1);
  if (!scaler.ok()) {
    r.error = SDL_GetError();
    return r;
  }
  std::vector<unsigned char> row, whole;
  std::vector<png_bytep> rows;
  if (png.passes > 1) {
    whole.resize(size_t(png.width) * 4 * size_t(png.height));
    for (int y = 0; y < png.height; ++y) rows.push_back(whole.data() + size_t(y) * size_t(png.width) * 4);
  } else {
    row.resize(size_t(png.width) * 4);
  }
  auto sink = [](void* ctx, int y, const unsigned char* pixels) { static_cast<RowScaler*>(ctx)->row(y, pixels); };
  if (!pngRows(&png, row.data(), rows.empty() ? nullptr : rows.data(), sink, &scaler)) {
    r.error = png.error;
    return r;
  }
  SDL_Surface* rgba = scaler.take();
  r.opaque = h.opaque || allOpaque(rgba);
  // Otherwise converted (also an alpha picture found to be all opaque).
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

DecodeResult decodeToFit(const AssetFile& file, int maxSide) {
  const PictureHeader h = readPictureHeader(file);
  if (!h.error.empty()) {
    DecodeResult r;
    r.error = h.error;
    return r;
  }
  int w = h.width, hh = h.height;
  if (std::max(w, hh) > maxSide) {
    const double scale = double(maxSide) / std::max(w, hh);
    w = std::max(1, int(std::lround(w * scale)));
    hh = std::max(1, int(std::lround(hh * scale)));
  }
  return decodePicture(file, w, hh);
}

WindowIcon readWindowIcon(const AssetFile& file, std::string* error) {
  DecodeResult d = decodeToFit(file, kMaxWindowIconSide);
  WindowIcon icon;
  auto* px = static_cast<SDL_Surface*>(d.pixels.surface());
  if (!px) {
    if (error) *error = d.error;
    return icon;
  }
  icon.width = px->w;
  icon.height = px->h;
  icon.rgba.resize(size_t(px->w) * size_t(px->h) * 4);
  for (int y = 0; y < px->h; ++y)
    std::memcpy(icon.rgba.data() + size_t(y) * size_t(px->w) * 4,
                static_cast<const unsigned char*>(px->pixels) + size_t(y) * size_t(px->pitch), size_t(px->w) * 4);
  return icon;
}

// --- Writing -------------------------------------------------------------------

namespace {

// As PngRead, for writing: libpng's jump skips nothing with a destructor.
struct PngWrite {
  std::FILE* out = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  char error[160] = {};
};

void pngWriteError(png_structp png, png_const_charp message) {
  auto* w = static_cast<PngWrite*>(png_get_error_ptr(png));
  std::snprintf(w->error, sizeof w->error, "%s", message ? message : "PNG error");
  png_longjmp(png, 1);
}

// libpng's own file writer says nothing of a short write; this one stops the
// picture at the first byte the file refuses, with the system's reason.
void pngWriteBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* w = static_cast<PngWrite*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, n, w->out) != n) png_error(png, std::strerror(errno));
}
void pngFlush(png_structp png) {
  auto* w = static_cast<PngWrite*>(png_get_io_ptr(png));
  if (std::fflush(w->out) != 0) png_error(png, std::strerror(errno));
}

bool pngWriteRows(PngWrite* w, int width, int height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(w->png))) return false;
  png_set_write_fn(w->png, w, pngWriteBytes, pngFlush);
  png_set_IHDR(w->png, w->info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w->png, w->info);
  png_write_image(w->png, rows);
  png_write_end(w->png, w->info);
  return true;
}

}  // namespace

bool writePng(void* surface, const std::filesystem::path& file, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  auto* src = static_cast<SDL_Surface*>(surface);
  if (!src) return fail("no picture");
  SDL_Surface* rgba =
      src->format->format == SDL_PIXELFORMAT_RGBA32 ? src : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return fail(SDL_GetError());
  std::vector<png_bytep> rows(size_t(rgba->h));
  for (int y = 0; y < rgba->h; ++y)
    rows[size_t(y)] = static_cast<png_bytep>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);

  PngWrite w;
  w.out = std::fopen(file.c_str(), "wb");
  bool ok = false;
  std::string why;
  if (!w.out) {
    why = std::strerror(errno);
  } else {
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, pngWriteError, pngWarning);
    w.info = w.png ? png_create_info_struct(w.png) : nullptr;
    if (!w.info)
      why = "out of memory";
    else if (!(ok = pngWriteRows(&w, rgba->w, rgba->h, rows.data())))
      why = w.error;
    png_destroy_write_struct(w.png ? &w.png : nullptr, w.info ? &w.info : nullptr);
    // A full disk may show only here, when the last buffered bytes go out.
    if (std::fclose(w.out) != 0 && ok) {
      ok = false;
      why = std::strerror(errno);
    }
    // No truncated picture is left behind (a device named as the file stays).
    std::error_code ec;
    if (!ok && std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
  }
  if (rgba != src) SDL_FreeSurface(rgba);
  return ok ? true : fail(why);
}

// --- DecodeQueue --------------------------------------------------------------

namespace {

// A finished decode holds its pixels until the main thread makes its
// texture, which waits for a frame with room for it. While finished decodes
// hold this much, the worker begins no other: a background decoded for a
// big window is about 20 MB, and the game asks for all of a level's
// possible backgrounds at once.
constexpr size_t kHeldDecodeBytes = 24u << 20;
// Taking or cancelling a decode wakes a waiting worker; it also looks again
// this often, so that a wake-up missed can only slow it down.
constexpr auto kHeldRecheck = std::chrono::milliseconds(20);

}  // namespace

DecodeQueue::DecodeQueue() { worker_ = std::thread([this] { work(); }); }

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

std::shared_ptr<DecodeQueue::Job> DecodeQueue::submit(AssetFile file, int width, int height, const CopyCheck& copy) {
  auto job = std::make_shared<Job>();
  job->file = std::move(file);
  job->copy = copy;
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
    return decodePicture(job.file, job.width, job.height, job.alphaFormat, job.opaqueFormat, job.copy);
  }
  finished_.wait(lock, [&] { return job.state != Job::State::Running; });
  DecodeResult r;
  if (job.state == Job::State::Done) r = std::move(job.result);
  else r.error = "the decode was cancelled";
  job.state = Job::State::Cancelled;
  lock.unlock();
  wake_.notify_one();  // a worker waiting on held pixels may go on
  return r;
}

void DecodeQueue::cancel(Job& job) {
  DecodeResult drop;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (job.state == Job::State::Queued)
      queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.get() == &job; }),
                   queue_.end());
    if (job.state == Job::State::Done) drop = std::move(job.result);
    job.state = Job::State::Cancelled;
  }
  wake_.notify_one();
}

size_t DecodeQueue::heldBytes() {
  size_t bytes = 0;
  std::erase_if(finishedJobs_, [&](const std::weak_ptr<Job>& w) {
    auto j = w.lock();
    if (!j || j->state != Job::State::Done || !j->result.pixels) return true;
    bytes += size_t(j->result.pixels.width()) * size_t(j->result.pixels.height()) * 4;
    return false;
  });
  return bytes;
}

void DecodeQueue::work() {
  std::unique_lock<std::mutex> lock(m_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    if (heldBytes() >= kHeldDecodeBytes) {
      wake_.wait_for(lock, kHeldRecheck);
      continue;
    }
    std::shared_ptr<Job> job = queue_.front();
    queue_.pop_front();
    job->state = Job::State::Running;
    lock.unlock();
    DecodeResult r = decodePicture(job->file, job->width, job->height, job->alphaFormat, job->opaqueFormat, job->copy);
    lock.lock();
    if (job->state == Job::State::Running) {
      job->result = std::move(r);
      job->state = Job::State::Done;
      finishedJobs_.push_back(job);
    } else {
      lock.unlock();
      r = DecodeResult{};  // cancelled while running: freed outside the lock
      lock.lock();
    }
    finished_.notify_all();
  }
}

}  // namespace eng
