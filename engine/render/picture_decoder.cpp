// Decodes PNG files through libpng a row at a time into a RowScaler, and
// writes PNG files (see picture_decoder.h).

#include "engine/render/picture_decoder.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/render/row_scaler.h"

namespace eng {

static_assert(kRgba32 == SDL_PIXELFORMAT_RGBA32, "RGBA32 is SDL's layout of bytes R, G, B, A");

namespace {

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

}  // namespace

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

DecodeResult decodePicture(const AssetFile& file, int width, int height, unsigned alphaFormat, unsigned opaqueFormat,
                           const CopyCheck& copy) {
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
  const int order = scalerByteOrder(drawn);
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

}  // namespace eng
