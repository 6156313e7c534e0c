// Packs one rasterised picture for the game (the art generator runs it on
// every picture it draws):
//
//   pack_picture IN.png OUT.png [--density N] [--copies 2,4] [--copies-from N] [--level N]
//
// OUT.png is the picture, written the way it decodes fastest: no row filters
// (the art is flat colour; filtered rows, Paeth above all, decode several
// times slower and come out no smaller) and the zlib level given. With
// --density it carries the density chunk the engine reads with the header;
// with --copies it gets smaller copies beside it, OUT.png@2 at 1/2 of its
// pixels a side and so on, each an area average of the whole picture made
// by the engine's own decoder, listed in OUT.png's copies chunk (see
// engine/render/picture_header.h). Only a picture whose shorter side has
// at least --copies-from pixels gets copies; copies of an earlier run that
// are no longer made are removed. Every file is written
// beside its place and renamed into it, so a stopped run leaves no half file.
//
// Exit status 0 when every file was written; otherwise one line on stderr.

#include <png.h>
#include <zlib.h>

#include <SDL.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/render/picture_decoder.h"

namespace fs = std::filesystem;

namespace {

struct Chunk {
  const char* type;
  std::vector<unsigned char> data;
};

void put32(std::vector<unsigned char>& to, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) to.push_back((unsigned char)(v >> s));
}

// The rows of an RGBA32 surface, without alpha when the picture is opaque.
std::vector<unsigned char> rowsOf(const SDL_Surface* s, bool opaque) {
  const int n = opaque ? 3 : 4;
  std::vector<unsigned char> out(size_t(s->w) * size_t(s->h) * size_t(n));
  unsigned char* o = out.data();
  for (int y = 0; y < s->h; ++y) {
    const auto* p = static_cast<const unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch);
    for (int x = 0; x < s->w; ++x, p += 4, o += n) std::memcpy(o, p, size_t(n));
  }
  return out;
}

struct PngWrite {
  FILE* f = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
};

// libpng reports errors by a long jump; nothing here holds a destructor.
bool writeRows(PngWrite* w, int width, int height, bool opaque, int level, const unsigned char* rows,
               png_unknown_chunk* chunks, int nChunks) {
  if (setjmp(png_jmpbuf(w->png))) return false;
  png_init_io(w->png, w->f);
  png_set_IHDR(w->png, w->info, png_uint_32(width), png_uint_32(height), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(w->png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(w->png, level);
  if (nChunks > 0) {
    png_set_keep_unknown_chunks(w->png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
    png_set_unknown_chunks(w->png, w->info, chunks, nChunks);
    for (int i = 0; i < nChunks; ++i) png_set_unknown_chunk_location(w->png, w->info, i, PNG_HAVE_IHDR);
  }
  png_write_info(w->png, w->info);
  const size_t stride = size_t(width) * (opaque ? 3 : 4);
  for (int y = 0; y < height; ++y) png_write_row(w->png, rows + size_t(y) * stride);
  png_write_end(w->png, w->info);
  return true;
}

// Writes the picture to `file` (through a file beside it), with `chunks` after the header.
std::string writePng(const fs::path& file, int width, int height, bool opaque, int level,
                     const std::vector<unsigned char>& rows, const std::vector<Chunk>& chunks) {
  const fs::path tmp = file.string() + ".tmp";
  PngWrite w;
  w.f = std::fopen(tmp.c_str(), "wb");
  if (!w.f) return "cannot write " + tmp.string();
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  w.info = w.png ? png_create_info_struct(w.png) : nullptr;
  std::vector<png_unknown_chunk> unknown(chunks.size());
  for (size_t i = 0; i < chunks.size(); ++i) {
    std::memcpy(unknown[i].name, chunks[i].type, 5);
    unknown[i].data = const_cast<png_bytep>(chunks[i].data.data());
    unknown[i].size = chunks[i].data.size();
    unknown[i].location = PNG_HAVE_IHDR;
  }
  const bool ok =
      w.info && writeRows(&w, width, height, opaque, level, rows.data(), unknown.data(), int(unknown.size()));
  png_destroy_write_struct(w.png ? &w.png : nullptr, w.info ? &w.info : nullptr);
  const bool closed = std::fclose(w.f) == 0;
  std::error_code ec;
  if (!ok || !closed) {
    fs::remove(tmp, ec);
    return "cannot write " + file.string();
  }
  fs::rename(tmp, file, ec);
  return ec ? "cannot rename " + tmp.string() + ": " + ec.message() : "";
}

Chunk densityChunk(int density) {
  Chunk c{eng::kDensityChunk, {}};
  put32(c.data, uint32_t(density));
  return c;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "pack_picture: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  int density = 0, copiesFrom = 1, level = 6;
  std::vector<int> divisors;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--density")
      density = std::atoi(value().c_str());
    else if (a == "--copies-from")
      copiesFrom = std::atoi(value().c_str());
    else if (a == "--level")
      level = std::atoi(value().c_str());
    else if (a == "--copies") {
      const std::string list = value();
      for (size_t at = 0; at < list.size();) {
        const size_t end = std::min(list.find(',', at), list.size());
        divisors.push_back(std::atoi(list.substr(at, end - at).c_str()));
        at = end + 1;
      }
    } else
      files.push_back(a);
  }
  if (files.size() != 2 || density < 0 || density > eng::kMaxPixelsPerUnit || level < 0 || level > 9)
    return fail("usage: pack_picture IN.png OUT.png [--density N] [--copies 2,4] [--copies-from N] [--level N]");
  for (size_t k = 0; k < divisors.size(); ++k)
    if (divisors[k] < 2 || divisors[k] > eng::kMaxCopyDivisor || (k > 0 && divisors[k] <= divisors[k - 1]))
      return fail("--copies: divisors from 2 to " + std::to_string(eng::kMaxCopyDivisor) + ", increasing");
  const fs::path in = files[0], out = files[1];

  const eng::PictureHeader h = eng::readPictureHeader(in);
  if (!h.error.empty()) return fail(in.string() + ": " + h.error);
  eng::DecodeResult whole = eng::decodePicture(in, h.width, h.height);
  if (!whole.pixels) return fail(in.string() + ": " + whole.error);
  const bool opaque = whole.opaque;
  const std::vector<unsigned char> rows = rowsOf(static_cast<SDL_Surface*>(whole.pixels.surface()), opaque);
  whole.pixels.reset();
  // The family number ties the copies to these very pixels.
  const uint32_t family = uint32_t(crc32(0L, rows.data(), uInt(rows.size())));

  std::vector<int> made;
  if (density > 0 && std::min(h.width, h.height) >= copiesFrom) made = divisors;

  std::vector<Chunk> chunks;
  if (density > 0) chunks.push_back(densityChunk(density));
  if (!made.empty()) {
    Chunk c{eng::kCopiesChunk, {}};
    put32(c.data, family);
    for (int d : made) c.data.push_back((unsigned char)d);
    chunks.push_back(c);
  }
  if (std::string e = writePng(out, h.width, h.height, opaque, level, rows, chunks); !e.empty()) return fail(e);

  for (int d : made) {
    // From the picture just written: the same pixels, read many times faster.
    const int w = eng::copySide(h.width, d), hh = eng::copySide(h.height, d);
    eng::DecodeResult r = eng::decodePicture(out, w, hh);
    if (!r.pixels) return fail(out.string() + ": " + r.error);
    Chunk of{eng::kCopyOfChunk, {}};
    put32(of.data, family);
    of.data.push_back((unsigned char)d);
    const std::vector<unsigned char> copyRows = rowsOf(static_cast<SDL_Surface*>(r.pixels.surface()), opaque);
    const fs::path copy = eng::copyFile(out, d).path();
    if (std::string e =
            writePng(copy, w, hh, opaque, level, copyRows, {densityChunk(eng::copyDensity(float(density), d)), of});
        !e.empty())
      return fail(e);
  }
  // Copies an earlier run made that this one does not.
  std::error_code ec;
  for (int d = 2; d <= eng::kMaxCopyDivisor; ++d)
    if (std::find(made.begin(), made.end(), d) == made.end()) fs::remove(eng::copyFile(out, d).path(), ec);
  return 0;
}
