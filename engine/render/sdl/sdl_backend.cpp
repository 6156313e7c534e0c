// Drawing a draw list with SDL2's renderer.
//
// A window drawn with a graphics card draws each frame into a target texture
// and copies it to the window, so the last frame can be read back for a
// screenshot at any time. Without one, SDL's software renderer draws straight
// into the window's image (which keeps the last frame) and only what changed
// is sent to the display. Off-screen drawing uses the software renderer on an
// RGBA surface and needs no video subsystem at all.

#include "engine/render/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/asset_files.h"
#include "engine/platform/clock.h"
#include "engine/platform/heap.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/sprite.h"

namespace eng {

namespace {

// The system's font folder, and the fonts tried in it in order.
constexpr const char* kFontFolder = "/usr/share/fonts";
constexpr const char* kFontFiles[] = {"truetype/dejavu/DejaVuSans-Bold.ttf", "truetype/dejavu/DejaVuSans.ttf"};
constexpr long long kTextCacheFrames = 120;  // a text not drawn for this long is freed
constexpr long long kTextureKeepFrames = 1800;  // nor a picture's texture, 30 s at 60 frames a second
constexpr long long kStillKeepFrames = 120;     // nor the kept still part of a fade, 2 s
// A big texture given up is kept this long for a picture of its size (see
// SdlBackend::spare), and a big texture not drawn for this long may be
// taken for one.
constexpr long long kSpareFrames = 600;

Uint8 toByte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color toSdl(const Rgba8& c) { return {c.r, c.g, c.b, c.a}; }

SDL_FRect toSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// False when the system shows no graphics device at all (Linux: nothing in
// /dev/dri), so that OpenGL could only draw on the processor.
bool hasGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("card", 0) == 0 || n.rfind("renderD", 0) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

// True for an OpenGL renderer whose OpenGL is a software rasteriser.
bool drawsOnTheProcessor(SDL_Renderer* ren) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(ren, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  const std::string r(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "lavapipe"})
    if (r.find(soft) != std::string::npos) return true;
  return false;
}

// True (and the colour) when every pixel of `s` is the same.
bool uniformColour(SDL_Surface* s, SDL_Color& colour) {
  if (!s || s->w <= 0 || s->h <= 0 || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  const auto* row = static_cast<const Uint8*>(s->pixels);
  const Uint32 first = *reinterpret_cast<const Uint32*>(row);
  for (int y = 0; y < s->h; ++y, row += s->pitch) {
    const auto* px = reinterpret_cast<const Uint32*>(row);
    for (int x = 0; x < s->w; ++x)
      if (px[x] != first) return false;
  }
  SDL_GetRGBA(first, s->format, &colour.r, &colour.g, &colour.b, &colour.a);
  return true;
}

// Two 8-bit values, in the low bytes of two 16-bit lanes, times `f` / 255
// (rounded down, as SDL's own blending rounds).
inline Uint32 mulDiv255(Uint32 lanes, Uint32 f) {
  const Uint32 x = lanes * f;
  return ((x + 0x00010001u + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Blends `c` over `dst` of `s` the way SDL's software renderer blends a
// filled rectangle, pixel for pixel the same, but four pixels at a time.
// With `under`, a picture of the same size and layout as `s`, the pixels
// blended over are read from it instead (a fade drawn over a kept picture:
// one pass instead of a copy and a blend). False (nothing done) for pixel
// layouts other than four 8-bit channels.
bool blendFill(SDL_Surface* s, const SDL_FRect& dst, SDL_Color c, const SDL_Surface* under = nullptr) {
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss || (f->Amask && f->Aloss) || SDL_MUSTLOCK(s))
    return false;
  if (under && (under->w != s->w || under->h != s->h || under->format->format != f->format || SDL_MUSTLOCK(under)))
    return false;
  // The rectangle as SDL's renderer makes it whole, clipped to the target.
  SDL_Rect r{int(dst.x), int(dst.y), std::max(int(dst.w), 1), std::max(int(dst.h), 1)}, clipped;
  if (!SDL_IntersectRect(&r, &s->clip_rect, &clipped)) return true;
  const auto mul = [](Uint8 a, Uint8 b) { return Uint8(unsigned(a) * unsigned(b) / 255u); };
  const Uint32 add = SDL_MapRGBA(f, mul(c.r, c.a), mul(c.g, c.a), mul(c.b, c.a), c.a);
  const Uint32 keep = f->Rmask | f->Gmask | f->Bmask | f->Amask;
  const Uint32 inva = 255u - c.a;
  auto* row = static_cast<Uint8*>(s->pixels) + clipped.y * s->pitch + clipped.x * 4;
  const Uint8* from = under ? static_cast<const Uint8*>(under->pixels) + clipped.y * under->pitch + clipped.x * 4 : row;
  const int fromPitch = under ? under->pitch : s->pitch;
#if defined(__SSE2__)
  // Each channel widened to 16 bits: x * inva / 255 rounded down as
  // (x + 1 + (x >> 8)) >> 8, the same as the lanes below. No channel's sum
  // passes 255 (x * (255 - a) / 255 + c * a / 255), so bytes add alone.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), factor = _mm_set1_epi16(short(inva));
  const __m128i addAll = _mm_set1_epi32(int(add)), keepAll = _mm_set1_epi32(int(keep));
  const auto scale = [&](__m128i x) {
    x = _mm_mullo_epi16(x, factor);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
#endif
  for (int y = 0; y < clipped.h; ++y, row += s->pitch, from += fromPitch) {
    auto* px = reinterpret_cast<Uint32*>(row);
    const auto* in = reinterpret_cast<const Uint32*>(from);
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= clipped.w; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      const __m128i mixed = _mm_packus_epi16(scale(_mm_unpacklo_epi8(v, zero)), scale(_mm_unpackhi_epi8(v, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(px + x), _mm_and_si128(_mm_add_epi8(mixed, addAll), keepAll));
    }
#endif
    for (; x < clipped.w; ++x) {
      const Uint32 v = in[x];
      px[x] = ((mulDiv255(v & 0x00ff00ffu, inva) | (mulDiv255((v >> 8) & 0x00ff00ffu, inva) << 8)) + add) & keep;
    }
  }
  return true;
}

inline Uint32 div255(Uint32 x) { return (x + 1 + (x >> 8)) >> 8; }  // x / 255 rounded down, x < 65536

// Copies the `sw` x `sh` picture at `src` (32-bit pixels with red, green and
// blue at bits 16, 8 and 0, and alpha at 24 when `srcAlpha`) over `dst` of
// `s`, nearest pixel, tinted by `c` and blended. False (nothing done) for a
// target of another layout. SDL's own tinted blending takes about ten
// nanoseconds a pixel: a burst of a hundred sparks would cost most of a frame.
bool tintedCopy(SDL_Surface* s, const SDL_FRect& dst, const Uint8* src, int pitch, int sw, int sh, bool srcAlpha,
                SDL_Color c) {
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Rmask != 0xff0000u || f->Gmask != 0xff00u || f->Bmask != 0xffu || SDL_MUSTLOCK(s) ||
      sw <= 0 || sh <= 0)
    return false;
  // The rectangle as SDL's renderer makes it whole, clipped to the target.
  SDL_Rect r{int(dst.x), int(dst.y), std::max(int(dst.w), 1), std::max(int(dst.h), 1)}, clipped;
  if (!SDL_IntersectRect(&r, &s->clip_rect, &clipped)) return true;
  const Uint32 stepX = (Uint32(sw) << 16) / Uint32(r.w), stepY = (Uint32(sh) << 16) / Uint32(r.h);
  const auto column = [&](int x) { return std::min(int((Uint32(x - r.x) * stepX + stepX / 2) >> 16), sw - 1); };
#if defined(__SSE2__)
  // Four pixels at a time, each channel widened to 16 bits, with the same
  // sums as the pixels one at a time below. A pixel of no alpha comes out
  // as it was: times 0 its picture adds nothing, and x * 255 / 255 is x.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  const __m128i tint = _mm_set_epi16(0, short(c.r), short(c.g), short(c.b), 0, short(c.r), short(c.g), short(c.b));
  const __m128i tintAlpha = _mm_set1_epi16(short(c.a)), alphaByte = _mm_set1_epi32(int(0xff000000u));
  const auto by255 = [&](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); };
  const auto mix = [&](__m128i p, __m128i d) {
    // Lanes: blue, green, red, alpha of two pixels.
    const __m128i alpha = srcAlpha ? _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xff), 0xff) : full;
    const __m128i a = by255(_mm_mullo_epi16(alpha, tintAlpha));
    const __m128i sc = by255(_mm_mullo_epi16(by255(_mm_mullo_epi16(p, tint)), a));
    return _mm_add_epi16(sc, by255(_mm_mullo_epi16(d, _mm_sub_epi16(full, a))));
  };
#endif
  for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
    const int sy = std::min(int((Uint32(y - r.y) * stepY + stepY / 2) >> 16), sh - 1);
    const auto* in = reinterpret_cast<const Uint32*>(src + sy * pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    int x = clipped.x;
#if defined(__SSE2__)
    for (; x + 4 <= clipped.x + clipped.w; x += 4) {
      const __m128i p = _mm_set_epi32(int(in[column(x + 3)]), int(in[column(x + 2)]), int(in[column(x + 1)]),
                                      int(in[column(x)]));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
      const __m128i lo = mix(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero));
      const __m128i hi = mix(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero));
      const __m128i mixed = _mm_andnot_si128(alphaByte, _mm_packus_epi16(lo, hi));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(mixed, _mm_and_si128(d, alphaByte)));
    }
#endif
    for (; x < clipped.x + clipped.w; ++x) {
      const int sx = column(x);
      const Uint32 p = in[sx];
      const Uint32 a = div255((srcAlpha ? p >> 24 : 255u) * c.a);
      if (a == 0) continue;
      const Uint32 inva = 255u - a, d = out[x];
      const Uint32 sr = div255(div255(((p >> 16) & 0xffu) * c.r) * a), sg = div255(div255(((p >> 8) & 0xffu) * c.g) * a),
                   sb = div255(div255((p & 0xffu) * c.b) * a);
      out[x] = (d & 0xff000000u) | (sr + div255(((d >> 16) & 0xffu) * inva)) << 16 |
               (sg + div255(((d >> 8) & 0xffu) * inva)) << 8 | (sb + div255((d & 0xffu) * inva));
    }
  }
  return true;
}

// Adds the time of its life to the frame's picture work.
class PictureTimer {
 public:
  explicit PictureTimer(DrawCost& cost) : cost_(cost), start_(clockSeconds()) {}
  ~PictureTimer() { cost_.pictures += clockSeconds() - start_; }
  PictureTimer(const PictureTimer&) = delete;
  PictureTimer& operator=(const PictureTimer&) = delete;

 private:
  DrawCost& cost_;
  double start_;
};

// A kept part's margin: a few pixels, more for a bigger picture, so that a
// part made ahead for a picture at the window's centre still covers it drawn
// a little off.
int keptMargin(int pw, int ph) { return 2 + std::max(pw, ph) / 64; }

}  // namespace

class SdlBackend : public RenderBackend {
 public:
  SdlBackend(int width, int height);   // off-screen
  explicit SdlBackend(SDL_Window* window);
  ~SdlBackend() override;

  bool ready() const override { return ren != nullptr; }
  void targetSize(int& width, int& height) override;
  void draw(const DrawList& list) override;
  bool savePng(const std::filesystem::path& file) override;
  // Also drawn afresh: a kept still part is dropped.
  void showWholeNextFrame() override {
    showAll = true;
    dropStill();
  }
  void setDecodeQueue(std::shared_ptr<DecodeQueue> q) override;
  void dropReleasedTextures() override;
  void dropUnusedTextures() override;
  const DrawCost& lastCost() const override { return cost; }
  long long makeTextureAhead(const std::shared_ptr<Sprite>& s) override;

 private:
  DrawCost cost;  // of the frame being drawn, then of the last one
  // A window without a GPU falls back to the software renderer, whose smooth
  // turning of pictures costs about twice the nearest-pixel kind: enough to
  // make swinging items stutter. There turned pictures are drawn
  // nearest-pixel; off-screen frames (screenshots) stay smooth throughout.
  bool fastTurns = false;
  bool softwareWindow = false;  // SDL's software drawing into the window itself
  // Software windows send the display only what changed since the last
  // frame: every draw is noted, and the boxes of those that differ from the
  // last frame's are the parts shown again.
  struct Drawn {
    const void* tex = nullptr;
    uintptr_t serial = 0;
    SDL_FRect dst{};
    double angle = 0;
    int flip = 0;
    Uint32 colour = 0;
    float extra = 0;
    // A see-through fill of one colour (`fill`, the tint already applied),
    // which blendFill draws: a fade's cover. Follows from the fields above.
    bool blendedFill = false;
    SDL_Color fill{};
    bool operator==(const Drawn& o) const {
      return tex == o.tex && serial == o.serial && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
             dst.h == o.dst.h && angle == o.angle && flip == o.flip && colour == o.colour && extra == o.extra;
    }
  };
  std::vector<Drawn> drawn, lastDrawn;
  std::vector<SDL_Rect> rects, shown;
  // Software windows also draw only what changed: a first pass over the list
  // notes every draw without drawing (Look), the boxes of the draws that
  // differ from the last frame's are merged into a few regions, and a
  // second pass draws, clipped to each region, the items that touch it.
  enum class Pass { Draw, Look } pass = Pass::Draw;
  std::vector<SDL_Rect> itemBoxes;  // per list item: the box its draws touch (empty: none)
  std::vector<size_t> itemDraws;    // per list item: its first draw in `drawn`; then drawn.size()
  // A frame drawn whole whose first part did not change (a fade: a cover
  // whose alpha changes over a still picture, confetti flying between) keeps
  // that part's pixels, composed, in `still`; the frames after it that begin
  // with the same draws start from a copy of it (or, when all that is left
  // is a see-through cover over the whole window, blend the cover straight
  // from it) and draw only the rest. Freed when not used for a while.
  SDL_Surface* still = nullptr;
  std::vector<Drawn> stillDraws;  // the draws composed into `still`
  long long stillUsed = 0;        // frame it was last made or drawn from
  bool wholeFrame = true;           // this frame is drawn and shown whole
  std::vector<SDL_Vertex> verts;
  bool showAll = true;  // the next frame is shown whole (first frame, resize, exposure)
  uintptr_t textureSerial = 0;
  Uint32 textureFormat = SDL_PIXELFORMAT_RGBA32;  // pixel layout of picture textures
  Uint32 opaqueFormat = SDL_PIXELFORMAT_RGBA32;   // and of opaque ones
  bool ttfInit = false;
  SDL_Window* window = nullptr;       // not owned: the platform's
  SDL_Renderer* ren = nullptr;
  SDL_Surface* surface = nullptr;     // off-screen target
  SDL_Texture* frame = nullptr;       // window target with a graphics card
  int w = 1024, h = 768;              // pixels of the render target
  long long frameNo = 0;

  struct TextureEntry {
    std::weak_ptr<Sprite> sprite;
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;          // pixels of the texture
    unsigned generation = 0;   // the sprite's, when the texture was made
    long long used = 0;        // frame last drawn
    int lastW = 0, lastH = 0;  // size wanted in the previous frame that asked for more
    // Every pixel the same colour (a fade, a plain panel): drawn unturned
    // it is a filled rectangle, which software draws far faster than a
    // stretched copy of a small picture over the whole screen.
    bool uniform = false;
    SDL_Color texel{};
    // Software windows: the texture's own pixels can be read (tintedCopy).
    bool readable = false;
    // A big picture mostly outside the window (a background made to fill
    // any shape of screen) keeps only the part the window shows: `part`, in
    // the pixels of the whole w x h picture. Drawn anywhere else, it is
    // made again whole, and kept whole from then on (`keepWhole`).
    bool cut = false;
    bool keepWhole = false;
    SDL_Rect part{};
  };
  std::unordered_map<const Sprite*, TextureEntry> textures;
  // Software windows: a new texture as big as a background's shown part
  // costs about 5 ms of fresh pages from the system (big blocks have their
  // own mappings, see heap.h), where filling one already in memory costs
  // well under one. So a big picture texture given up (its picture released
  // at a scene change, or left undrawn) is kept as the spare for
  // kSpareFrames, and a new texture of the same size and layout takes it;
  // failing that, it takes the texture of a picture not drawn for as long
  // (the background of the level before last). The cost: at most one such
  // texture (8 MB at 1920 x 1080) held for 10 s after a scene change or a
  // purge.
  SDL_Texture* spare = nullptr;
  long long spareSince = 0;
  // Destroys a picture texture, or keeps it as the spare.
  void giveUp(SDL_Texture* tex);
  // A texture in `format` for the `part` of a pw x ph picture whose pixels
  // are already in memory (the spare, or one of a picture not drawn for a
  // while, which then gives it up); null when there is none. One a few
  // pixels bigger serves too: the part grows to its size, within the
  // picture (a part made where it is drawn and one made ahead differ by
  // the rounding of where it lies).
  SDL_Texture* reusedTexture(Uint32 format, SDL_Rect& part, int pw, int ph, const TextureEntry& forEntry);
  void dropSpare(long long olderThan);
  std::shared_ptr<DecodeQueue> queue;  // window runs: bigger decodes happen off the frame
  SDL_Texture* disc = nullptr;  // particles without a sprite

  std::map<int, TTF_Font*> fonts;  // by pixel size
  bool fontMissingLogged = false;
  struct TextEntry {
    SDL_Texture* tex = nullptr;  // nullptr: the text cannot be drawn (logged once)
    int w = 0, h = 0;
    long long used = 0;
  };
  std::map<std::pair<std::string, int>, TextEntry> texts;
  std::string textKey;  // reused for lookups

  void updateOutputSize();
  bool ensureFrameTarget();
  // The texture of `s` for drawing it over `needW` x `needH` pixels, made
  // (decoding at once if need be) on its first use; null when it has none.
  // `at` is where an unturned, unflipped picture is drawn, for keeping only
  // the part the window shows; null when the whole picture may be needed.
  SDL_Texture* texture(const std::shared_ptr<Sprite>& s, float needW, float needH, const TextureEntry** info = nullptr,
                       const SDL_FRect* at = nullptr);
  // Keeps the part of the picture around `at` (see shownPart) with a margin
  // of keptMargin(): the same whether it is made ahead or where it is drawn,
  // so the backgrounds' textures all come out one size (see spare).
  bool makeTexture(Sprite& s, TextureEntry& e, const SDL_FRect* at = nullptr);
  // The part of a pw x ph picture drawn over `at` that lies on the target,
  // with a margin; the whole picture when that is most of it.
  SDL_Rect shownPart(const SDL_FRect& at, int pw, int ph, int margin = 2) const;
  SDL_Texture* discTexture();
  TTF_Font* font(int px);
  const TextEntry* text(std::string_view s, int px, DrawItem::Align align);
  void purge(long long keepFrames);

  void drawPicture(const DrawItem& d);
  void drawParticle(const DrawItem& d);
  void drawImage(const DrawItem& d);
  void drawText(const DrawItem& d);
  // Draws an unturned picture of one colour as a rectangle; false when the
  // texture is not of one colour (nothing drawn).
  bool drawUniform(const TextureEntry& e, const SDL_FRect& dst, SDL_Color tint, bool opaque);
  void drawQuad(SDL_Texture* tex, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, SDL_Color col,
                bool opaque = false, const TextureEntry* e = nullptr);
  // Notes a draw (software windows, first pass); false when it is only to
  // be noted, not drawn.
  bool note(SDL_Texture* tex, const SDL_FRect& dst, double angle, int flip, SDL_Color c, float extra = 0);
  SDL_Texture* stamped(SDL_Texture* tex);
  void drawItem(const DrawItem& d);
  // Software windows: finds what changed since the last frame (`shown`,
  // merged into regions) and whether the frame is drawn whole.
  void findChanges();
  void drawChangedRegions(const DrawList& list);
  // Draws the whole frame, from the kept still part where it serves.
  void drawWhole(const DrawList& list);
  // The number of items the kept still part holds when it is how this frame
  // begins; 0 when it is not.
  size_t itemsInStill(const SDL_Surface* target) const;
  // The number of first items worth keeping composed (drawn as in the last
  // frame, with something after them that changed); 0 for none.
  size_t itemsToKeep() const;
  void keepStill(const SDL_Surface* target, size_t items);
  void dropStill();
  void showChanges();
};

SdlBackend::SdlBackend(int width, int height) {
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log(std::string("RENDER: cannot make an off-screen target: ") + SDL_GetError());
    return;
  }
  ren = SDL_CreateSoftwareRenderer(surface);
  if (!ren) {
    log(std::string("RENDER: cannot make the software renderer: ") + SDL_GetError());
    return;
  }
  w = width;
  h = height;
  SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
}

SdlBackend::SdlBackend(SDL_Window* win) : window(win) {
  // OpenGL without a graphics card (a software rasteriser, as under Xvfb)
  // costs several times the time and memory of SDL's own software drawing,
  // which blits straight into the window's shared-memory image.
  const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  // Software drawing presents its image itself, not through an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!chosen && !hasGraphicsDevice()) {
    log("RENDER: no graphics card; drawing with software");
  } else {
    ren = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                             SDL_RENDERER_TARGETTEXTURE);
    if (ren && !chosen && drawsOnTheProcessor(ren)) {
      log("RENDER: OpenGL draws without the graphics card here; drawing with software");
      SDL_DestroyRenderer(ren);
      ren = nullptr;
    }
  }
  if (!ren && !chosen) ren = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!ren) {
    log(std::string("RENDER: no accelerated renderer (") + SDL_GetError() + "), using software");
    ren = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!ren) {
    log(std::string("RENDER: cannot make a renderer for the window: ") + SDL_GetError());
    window = nullptr;
    return;
  }
  SDL_RendererInfo info;
  fastTurns = SDL_GetRendererInfo(ren, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE);
  if (fastTurns) {
    // Software drawing goes straight to the window's image (it keeps the
    // last frame for screenshots), with textures in that image's own pixel
    // layout so that copies need no conversion.
    softwareWindow = true;
    if (SDL_Surface* ws = SDL_GetWindowSurface(window))
      if (SDL_BYTESPERPIXEL(ws->format->format) == 4 && ws->format->Rmask == 0xff0000 && ws->format->Bmask == 0xff)
        textureFormat = SDL_PIXELFORMAT_ARGB8888, opaqueFormat = ws->format->format;
  }
  updateOutputSize();
  SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
}

SdlBackend::~SdlBackend() {
  for (auto& [k, e] : textures)
    if (e.tex) SDL_DestroyTexture(e.tex);
  for (auto& [k, e] : texts)
    if (e.tex) SDL_DestroyTexture(e.tex);
  if (disc) SDL_DestroyTexture(disc);
  if (spare) SDL_DestroyTexture(spare);
  dropStill();
  for (auto& [k, f] : fonts) TTF_CloseFont(f);
  if (frame) SDL_DestroyTexture(frame);
  if (ren) SDL_DestroyRenderer(ren);
  if (surface) SDL_FreeSurface(surface);
  if (ttfInit) TTF_Quit();
}

void SdlBackend::targetSize(int& width, int& height) {
  updateOutputSize();
  width = w;
  height = h;
}

void SdlBackend::updateOutputSize() {
  if (!window || !ren) return;
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(ren, &ow, &oh) == 0 && ow > 0 && oh > 0) {
    w = ow;
    h = oh;
  }
}

bool SdlBackend::ensureFrameTarget() {
  if (!window || softwareWindow) return false;
  int tw = 0, th = 0;
  if (frame) SDL_QueryTexture(frame, nullptr, nullptr, &tw, &th);
  if (frame && tw == w && th == h) return true;
  if (frame) SDL_DestroyTexture(frame);
  frame = SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!frame) {
    static bool logged = false;  // a renderer without target textures still draws, straight to the window
    if (!logged) log(std::string("RENDER: no frame texture, screenshots unavailable: ") + SDL_GetError());
    logged = true;
  }
  return frame != nullptr;
}

bool SdlBackend::makeTexture(Sprite& s, TextureEntry& e, const SDL_FRect* at) {
  Pixels& px = s.pixels();
  if (!px) return false;
  auto* surface = static_cast<SDL_Surface*>(px.surface());
  const Uint32 format = s.opaque() ? opaqueFormat : textureFormat;
  if (surface->format->format != format) {
    if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0)) {
      px = Pixels(converted);
      surface = converted;
    }
  }
  // Software windows keep every picture in a texture whose pixels can be
  // read back, for tinted copies drawn faster than SDL draws them.
  SDL_Texture* tex = nullptr;
  bool readable = false;
  SDL_Rect part{0, 0, surface->w, surface->h};
  if (softwareWindow && SDL_BYTESPERPIXEL(format) == 4) {
    if (at && !e.keepWhole) part = shownPart(*at, surface->w, surface->h, keptMargin(surface->w, surface->h));
    tex = reusedTexture(format, part, surface->w, surface->h, e);
    if (tex)
      ++cost.texturesReused;
    else
      tex = SDL_CreateTexture(ren, format, SDL_TEXTUREACCESS_STREAMING, part.w, part.h);
    const auto* from = static_cast<const Uint8*>(surface->pixels) + part.y * surface->pitch + part.x * 4;
    if (tex && SDL_UpdateTexture(tex, nullptr, from, surface->pitch) != 0) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
    readable = tex != nullptr;
  }
  if (!tex) {
    part = {0, 0, surface->w, surface->h};
    tex = SDL_CreateTextureFromSurface(ren, surface);
  }
  tex = stamped(tex);
  if (!tex) {
    log("RENDER: cannot make a texture for " + s.path() + ": " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(tex, s.opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  if (e.tex) giveUp(e.tex);
  e.tex = tex;
  e.w = px.width();
  e.h = px.height();
  e.uniform = uniformColour(surface, e.texel);
  e.readable = readable;
  e.part = part;
  e.cut = part.w != e.w || part.h != e.h;
  ++cost.texturesMade;
  cost.pixelsMade += (long long)part.w * part.h;
  s.shownWidth = e.w;
  s.shownHeight = e.h;
  // The texture holds its own copy: the decoded pixels are not needed any more.
  px.reset();
  return true;
}

SDL_Rect SdlBackend::shownPart(const SDL_FRect& at, int pw, int ph, int kMargin) const {
  // Only pictures this big are cut: a smaller one is cheap to keep whole.
  constexpr long long kCutFromPixels = 1 << 20;
  const SDL_Rect whole{0, 0, pw, ph};
  if ((long long)pw * ph < kCutFromPixels || !(at.w > 0) || !(at.h > 0)) return whole;
  const float sx = float(pw) / at.w, sy = float(ph) / at.h;
  const int x0 = std::clamp(int(std::floor(-at.x * sx)) - kMargin, 0, pw);
  const int y0 = std::clamp(int(std::floor(-at.y * sy)) - kMargin, 0, ph);
  const int x1 = std::clamp(int(std::ceil((float(w) - at.x) * sx)) + kMargin, 0, pw);
  const int y1 = std::clamp(int(std::ceil((float(h) - at.y) * sy)) + kMargin, 0, ph);
  // Nothing of it shows (the list leaves such pictures out), or most of it does.
  if (x1 <= x0 || y1 <= y0 || (long long)(x1 - x0) * (y1 - y0) * 4 > (long long)pw * ph * 3) return whole;
  return {x0, y0, x1 - x0, y1 - y0};
}

long long SdlBackend::makeTextureAhead(const std::shared_ptr<Sprite>& s) {
  if (!ren || !s || s->empty() || s->broken()) return 0;
  auto it = textures.find(s.get());
  if (it != textures.end() && (it->second.sprite.lock() != s || it->second.generation != s->generation())) {
    if (it->second.tex) giveUp(it->second.tex);
    textures.erase(it);
    it = textures.end();
  }
  if (!s->pollDecode()) return 0;
  const int pw = s->pixels().width(), ph = s->pixels().height();
  if (it != textures.end() && pw <= it->second.w && ph <= it->second.h) {
    s->pixels().reset();  // no better than the texture it has
    return 0;
  }
  // Where it will be drawn is not known yet: a big picture keeps the part
  // it shows drawn at the centre of the window (a background), with a
  // margin; drawn elsewhere it is made again whole.
  const SDL_FRect centred{(float(w) - float(pw)) * 0.5f, (float(h) - float(ph)) * 0.5f, float(pw), float(ph)};
  TextureEntry fresh;
  TextureEntry& e = it != textures.end() ? it->second : fresh;
  if (it == textures.end()) {
    e.sprite = s;
    e.generation = s->generation();
    e.used = frameNo;
  }
  if (!makeTexture(*s, e, &centred)) return 0;
  if (it == textures.end()) textures.emplace(s.get(), e);
  // Counted apart from the textures the draw itself made.
  const long long made = (long long)e.part.w * e.part.h;
  --cost.texturesMade;
  cost.pixelsMade -= made;
  ++cost.madeAhead;
  return made;
}

SDL_Texture* SdlBackend::texture(const std::shared_ptr<Sprite>& s, float needW, float needH,
                                     const TextureEntry** info, const SDL_FRect* at) {
  if (!s || s->empty()) return nullptr;
  auto it = textures.find(s.get());
  // The address of a freed sprite may come back for a new one: the weak
  // handle tells the two apart. A released sprite's texture goes too.
  if (it != textures.end() && (it->second.sprite.lock() != s || it->second.generation != s->generation())) {
    if (it->second.tex) giveUp(it->second.tex);
    textures.erase(it);
    it = textures.end();
  }
  int w = 0, h = 0;
  s->fitSize(needW, needH, w, h);
  if (it == textures.end()) {
    if (s->broken()) return nullptr;
    PictureTimer timer(cost);
    // First use: pixels decoded ahead (at any size) serve at once; without
    // them the picture is decoded now rather than drawn empty.
    if (!s->pixels()) s->pollDecode();
    if (!s->pixels()) {
      ++cost.decodedHere;
      if (!s->decodeNow(w, h, textureFormat, opaqueFormat)) return nullptr;
    }
    TextureEntry e;
    e.sprite = s;
    e.generation = s->generation();
    if (!makeTexture(*s, e, at)) return nullptr;
    it = textures.emplace(s.get(), e).first;
  }
  TextureEntry& e = it->second;
  e.used = frameNo;
  if (e.cut) {
    // Drawn where its part does not cover what shows: made again whole.
    const SDL_Rect need = at ? shownPart(*at, e.w, e.h) : SDL_Rect{0, 0, e.w, e.h};
    if (need.x < e.part.x || need.y < e.part.y || need.x + need.w > e.part.x + e.part.w ||
        need.y + need.h > e.part.y + e.part.h) {
      PictureTimer timer(cost);
      e.keepWhole = true;
      ++cost.decodedHere;
      if (!s->decodeNow(e.w, e.h, textureFormat, opaqueFormat) || !makeTexture(*s, e)) return nullptr;
    }
  }
  if (s->pollDecode() && s->pixels().width() > e.w) {
    PictureTimer timer(cost);
    makeTexture(*s, e, at);
  } else if (w > e.w + 1 || h > e.h + 1) {
    // Shown bigger than its pixels (a larger window, a growing picture).
    // With a worker the bigger decode is asked for once the size holds still
    // for a frame, and the present texture is drawn meanwhile.
    if (!queue) {
      PictureTimer timer(cost);
      ++cost.decodedHere;
      if (s->decodeNow(w, h, textureFormat, opaqueFormat)) makeTexture(*s, e, at);
    } else if (std::abs(w - e.lastW) <= 1 && std::abs(h - e.lastH) <= 1) {
      s->requestDecode(queue, w, h);
    }
    e.lastW = w;
    e.lastH = h;
  }
  s->pixels().reset();
  if (info) *info = &e;
  return e.tex;
}

SDL_Texture* SdlBackend::discTexture() {
  if (disc) return disc;
  constexpr int n = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // A white disc with a one-pixel soft rim; particles tint it.
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = float(x) + 0.5f - n / 2.0f, dy = float(y) + 0.5f - n / 2.0f;
      float a = std::clamp(n / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, toByte(a));
    }
  disc = stamped(SDL_CreateTextureFromSurface(ren, s));
  SDL_FreeSurface(s);
  if (disc) {
    SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(disc, SDL_ScaleModeLinear);
  }
  return disc;
}

TTF_Font* SdlBackend::font(int px) {
  auto it = fonts.find(px);
  if (it != fonts.end()) return it->second;
  if (!ttfInit) {
    if (TTF_Init() != 0) {
      if (!fontMissingLogged) log(std::string("RENDER: cannot start the font library: ") + TTF_GetError());
      fontMissingLogged = true;
      fonts[px] = nullptr;
      return nullptr;
    }
    ttfInit = true;
  }
  TTF_Font* f = nullptr;
  for (const char* file : kFontFiles)
    if (SDL_RWops* in = openAsset(AssetFile(kFontFolder, file)))
      if ((f = TTF_OpenFontRW(in, 1, px))) break;
  if (!f && !fontMissingLogged) {
    log("RENDER: no font found (install fonts-dejavu-core); texts are not drawn");
    fontMissingLogged = true;
  }
  fonts[px] = f;
  return f;
}

const SdlBackend::TextEntry* SdlBackend::text(std::string_view s, int px, DrawItem::Align align) {
  textKey.assign(s);
  auto key = std::make_pair(std::move(textKey), px * 4 + int(align));
  auto it = texts.find(key);
  if (it == texts.end()) {
    TextEntry e;
    if (TTF_Font* f = font(px)) {
      TTF_SetFontWrappedAlign(f, align == DrawItem::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                 : align == DrawItem::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
      // Rendered white and tinted when drawn, so a fading text is not rendered again.
      SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, key.first.c_str(), SDL_Color{255, 255, 255, 255}, 0);
      if (!surf) {
        log("RENDER: cannot draw the text " + quoteForLog(key.first) + ": " + TTF_GetError());
      } else {
        e.tex = stamped(SDL_CreateTextureFromSurface(ren, surf));
        e.w = surf->w;
        e.h = surf->h;
        SDL_FreeSurface(surf);
        if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
      }
    }
    it = texts.emplace(std::move(key), e).first;
  } else {
    textKey = std::move(key.first);  // keeps its buffer for the next lookup
  }
  it->second.used = frameNo;
  return &it->second;
}

void SdlBackend::purge(long long keepFrames) {
  for (auto it = textures.begin(); it != textures.end();) {
    auto s = it->second.sprite.lock();
    bool stale = !s || s->generation() != it->second.generation;
    // A picture not drawn for a while gives its texture back; drawn again,
    // it is decoded again. Those the scene's objects name wait for the
    // scene's end, unless every unused texture is to go now.
    if (!stale && frameNo - it->second.used > keepFrames && (keepFrames == 0 || !s->keptByScene)) {
      s->release();
      stale = true;
    }
    if (stale) {
      if (it->second.tex) giveUp(it->second.tex);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts.begin(); it != texts.end();) {
    if (frameNo - it->second.used > kTextCacheFrames) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = texts.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* SdlBackend::stamped(SDL_Texture* tex) {
  // Texture addresses are reused; the serial tells a new texture from an old one.
  if (tex) SDL_SetTextureUserData(tex, reinterpret_cast<void*>(++textureSerial));
  return tex;
}

bool SdlBackend::note(SDL_Texture* tex, const SDL_FRect& dst, double angle, int flip, SDL_Color c, float extra) {
  if (pass != Pass::Look) return true;
  Drawn d;
  d.tex = tex;
  d.serial = tex ? reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(tex)) : 0;
  d.dst = dst;
  d.angle = angle;
  d.flip = flip;
  d.colour = Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
  d.extra = extra;
  drawn.push_back(d);
  return false;
}

namespace {

// The box a draw can have touched: its turned rectangle, grown by two
// pixels for smoothing and rounding.
template <class D>
SDL_Rect touchedBox(const D& d) {
  double a = d.angle * 3.14159265358979 / 180.0;
  double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  double bw = d.dst.w * c + d.dst.h * s, bh = d.dst.w * s + d.dst.h * c;
  double cx = d.dst.x + d.dst.w * 0.5, cy = d.dst.y + d.dst.h * 0.5;
  return SDL_Rect{int(std::floor(cx - bw * 0.5)) - 2, int(std::floor(cy - bh * 0.5)) - 2, int(std::ceil(bw)) + 5,
                  int(std::ceil(bh)) + 5};
}

long long areaOf(const SDL_Rect& r) { return (long long)r.w * r.h; }

// Merges boxes that overlap, or whose union is not much bigger than the
// two, until none is left to merge: a few regions, none overlapping.
void mergeBoxes(std::vector<SDL_Rect>& boxes) {
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size();) {
        SDL_Rect u;
        SDL_UnionRect(&boxes[i], &boxes[j], &u);
        if (SDL_HasIntersection(&boxes[i], &boxes[j]) || areaOf(u) * 4 <= (areaOf(boxes[i]) + areaOf(boxes[j])) * 5) {
          boxes[i] = u;
          boxes.erase(boxes.begin() + std::ptrdiff_t(j));
          merged = true;
        } else {
          ++j;
        }
      }
  }
}

}  // namespace

void SdlBackend::findChanges() {
  rects.clear();
  shown.clear();
  const size_t common = std::min(drawn.size(), lastDrawn.size());
  size_t i = 0;
  for (; i < common && !showAll; ++i)
    if (!(drawn[i] == lastDrawn[i])) {
      rects.push_back(touchedBox(drawn[i]));
      rects.push_back(touchedBox(lastDrawn[i]));
    }
  for (size_t k = i; k < drawn.size(); ++k) rects.push_back(touchedBox(drawn[k]));
  for (size_t k = i; k < lastDrawn.size(); ++k) rects.push_back(touchedBox(lastDrawn[k]));
  const SDL_Rect screen{0, 0, w, h};
  for (const SDL_Rect& r : rects) {
    SDL_Rect clipped;
    if (SDL_IntersectRect(&r, &screen, &clipped)) shown.push_back(clipped);
  }
  mergeBoxes(shown);
  long long area = 0;
  for (const SDL_Rect& r : shown) area += areaOf(r);
  // More than half the window changed (a fade, a new scene): drawn whole.
  wholeFrame = showAll || area * 2 > (long long)w * h || shown.size() > 32;
}

void SdlBackend::drawChangedRegions(const DrawList& list) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  for (const SDL_Rect& region : shown) {
    SDL_RenderFlush(ren);
    SDL_RenderSetClipRect(ren, &region);
    // The blends done here (tintedCopy, blendFill) clip to the surface's own rectangle.
    if (target) SDL_SetClipRect(target, &region);
    for (size_t i = 0; i < list.items.size(); ++i) {
      const SDL_Rect& box = itemBoxes[i];
      if (box.w <= 0 || !SDL_HasIntersection(&box, &region)) continue;
      const DrawItem& d = list.items[i];
      if (d.kind == DrawItem::Kind::Clear) {
        // A clear ignores the clip; a fill keeps to it.
        const SDL_Color bg = toSdl(d.colour);
        SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(ren, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(ren, nullptr);
        SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
      } else {
        drawItem(d);
      }
    }
  }
  SDL_RenderFlush(ren);
  SDL_RenderSetClipRect(ren, nullptr);
  if (target) SDL_SetClipRect(target, nullptr);
}

size_t SdlBackend::itemsInStill(const SDL_Surface* target) const {
  if (!still || stillDraws.empty() || still->w != target->w || still->h != target->h ||
      still->format->format != target->format->format || stillDraws.size() > drawn.size() ||
      !std::equal(stillDraws.begin(), stillDraws.end(), drawn.begin()))
    return 0;
  // The kept draws must end where an item ends.
  const auto at = std::lower_bound(itemDraws.begin(), itemDraws.end(), stillDraws.size());
  if (at == itemDraws.end() || *at != stillDraws.size()) return 0;
  return size_t(at - itemDraws.begin());
}

size_t SdlBackend::itemsToKeep() const {
  size_t same = 0;
  const size_t common = std::min(drawn.size(), lastDrawn.size());
  while (same < common && drawn[same] == lastDrawn[same]) ++same;
  if (same == drawn.size()) return 0;  // nothing changed after them: nothing to draw over them
  // The items whose draws all lie in that unchanged start.
  const auto after = std::upper_bound(itemDraws.begin(), itemDraws.end(), same);
  const size_t items = size_t(after - itemDraws.begin()) - 1;
  return itemDraws[items] > 0 ? items : 0;
}

void SdlBackend::keepStill(const SDL_Surface* target, size_t items) {
  SDL_RenderFlush(ren);
  if (still && (still->w != target->w || still->h != target->h || still->format->format != target->format->format))
    dropStill();
  if (!still) still = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, target->format->format);
  if (!still) return;  // drawn whole every frame, as before
  const auto* from = static_cast<const Uint8*>(target->pixels);
  auto* to = static_cast<Uint8*>(still->pixels);
  for (int y = 0; y < target->h; ++y) std::memcpy(to + y * still->pitch, from + y * target->pitch, size_t(target->w) * 4);
  stillDraws.assign(drawn.begin(), drawn.begin() + std::ptrdiff_t(itemDraws[items]));
  stillUsed = frameNo;
}

void SdlBackend::dropStill() {
  if (still) SDL_FreeSurface(still);
  still = nullptr;
  stillDraws.clear();
}

void SdlBackend::drawWhole(const DrawList& list) {
  SDL_Surface* target = softwareWindow ? SDL_GetWindowSurface(window) : nullptr;
  if (!target || target->format->BytesPerPixel != 4 || SDL_MUSTLOCK(target)) {
    for (const DrawItem& d : list.items) drawItem(d);
    return;
  }
  size_t first = 0;
  // More of the start than is kept may have held still since the last frame
  // (the confetti over a fade has landed): kept anew, up to there.
  const size_t keepAt = itemsToKeep();
  if (const size_t kept = itemsInStill(target)) {
    stillUsed = frameNo;
    cost.fromStill = true;
    // Only a see-through cover over the whole window left: blended from the kept pixels.
    if (drawn.size() == stillDraws.size() + 1 && drawn.back().blendedFill) {
      const Drawn& cover = drawn.back();
      const SDL_Rect r{int(cover.dst.x), int(cover.dst.y), std::max(int(cover.dst.w), 1), std::max(int(cover.dst.h), 1)};
      if (r.x <= 0 && r.y <= 0 && r.x + r.w >= target->w && r.y + r.h >= target->h &&
          blendFill(target, cover.dst, cover.fill, still))
        return;
    }
    const auto* from = static_cast<const Uint8*>(still->pixels);
    auto* to = static_cast<Uint8*>(target->pixels);
    for (int y = 0; y < target->h; ++y) std::memcpy(to + y * target->pitch, from + y * still->pitch, size_t(target->w) * 4);
    first = kept;
  }
  for (size_t i = first; i < list.items.size(); ++i) {
    if (keepAt > first && i == keepAt) keepStill(target, i);
    drawItem(list.items[i]);
  }
}

void SdlBackend::showChanges() {
  long long area = 0;
  if (wholeFrame) {
    SDL_UpdateWindowSurface(window);
    area = (long long)w * h;
  } else if (!shown.empty()) {
    SDL_UpdateWindowSurfaceRects(window, shown.data(), int(shown.size()));
    for (const SDL_Rect& r : shown) area += areaOf(r);
  }
  cost.pixelsShown = area;
  showAll = false;
  lastDrawn.swap(drawn);
  drawn.clear();
}


// How far (a share of its size) a picture may differ from where it is drawn
// and still be copied at its own size.
constexpr float kPlainCopySlack = 0.003f;

void SdlBackend::drawQuad(SDL_Texture* tex, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, SDL_Color col,
                          bool opaque, const TextureEntry* e) {
  if (col.a == 0) return;
  const int texW = e ? e->w : 0, texH = e ? e->h : 0;
  if (!note(tex, dst, angle, flip, col)) return;
  // Tinted or see-through, unturned, in a software window: blended here.
  const bool tinted = col.r != 255 || col.g != 255 || col.b != 255 || col.a != 255;
  if (e && e->readable && tinted && std::fabs(angle) < 1e-3 && flip == SDL_FLIP_NONE) {
    void* px = nullptr;
    int pitch = 0;
    Uint32 format = 0;
    SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr);
    const bool alpha = format == SDL_PIXELFORMAT_ARGB8888;
    if ((alpha || format == SDL_PIXELFORMAT_RGB888) && SDL_LockTexture(tex, nullptr, &px, &pitch) == 0) {
      SDL_RenderFlush(ren);  // what was drawn before lies under it
      const bool done = tintedCopy(SDL_GetWindowSurface(window), dst, static_cast<const Uint8*>(px), pitch, e->w,
                                   e->h, alpha, col);
      SDL_UnlockTexture(tex);
      if (done) return;
    }
  }
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  // An opaque picture drawn at full alpha needs no blending.
  SDL_SetTextureBlendMode(tex, opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (std::fabs(angle) < 1e-3 && flip == SDL_FLIP_NONE) {
    if (fastTurns) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // Pictures are decoded a hair over their drawn size (see the resources'
    // requests), so a big one may be a few pixels wider than where it goes;
    // stretching it for that would cost a scaled copy of the whole screen
    // every frame in a software window.
    const float slackW = std::max(1.0f, kPlainCopySlack * float(texW));
    const float slackH = std::max(1.0f, kPlainCopySlack * float(texH));
    if (texW > 0 && std::fabs(dst.w - float(texW)) <= slackW && std::fabs(dst.h - float(texH)) <= slackH) {
      // Shown at its own pixel size: a plain copy, no scaling.
      SDL_Rect at{int(std::lround(dst.x)), int(std::lround(dst.y)), texW, texH};
      SDL_RenderCopy(ren, tex, nullptr, &at);
      return;
    }
    SDL_RenderCopyF(ren, tex, nullptr, &dst);  // clipped to the target by SDL
    return;
  }
  if (fastTurns) SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  // A turned copy is made at its full size by the software renderer: one far
  // larger than the screen would cost gigabytes, so it is left out.
  float limit = 4.0f * float(std::max(w, h));
  if (dst.w > limit || dst.h > limit) return;
  SDL_RenderCopyExF(ren, tex, nullptr, &dst, angle, nullptr, flip);
}

bool SdlBackend::drawUniform(const TextureEntry& e, const SDL_FRect& dst, SDL_Color tint, bool opaque) {
  if (!e.uniform) return false;
  if (tint.a == 0) return true;
  // The texture's colour modulated by the tint, as a copy would give it.
  const auto mod = [](Uint8 a, Uint8 b) { return Uint8(unsigned(a) * unsigned(b) / 255u); };
  const SDL_Color c{mod(e.texel.r, tint.r), mod(e.texel.g, tint.g), mod(e.texel.b, tint.b), mod(e.texel.a, tint.a)};
  const bool blend = !(opaque && tint.a == 255) && c.a != 255;
  if (!note(e.tex, dst, 0, 0, tint)) {
    drawn.back().blendedFill = blend && c.a != 0;
    drawn.back().fill = c;
    return true;
  }
  if (c.a == 0) return true;
  // A see-through fill over a software target (a fade over the whole
  // screen) is blended here: SDL's own blended fill takes several times as long.
  SDL_Surface* target = softwareWindow ? SDL_GetWindowSurface(window) : surface;
  if (blend && target) {
    SDL_RenderFlush(ren);  // what was drawn before lies under it
    if (blendFill(target, dst, c)) return true;
  }
  if (!blend) SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(ren, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(ren, &dst);
  if (!blend) SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
  return true;
}

void SdlBackend::drawPicture(const DrawItem& d) {
  const TextureEntry* e = nullptr;
  const SDL_FRect dst = toSdl(d.dst);
  const bool plain = std::fabs(d.angle) < 1e-3 && !d.flipX && !d.flipY;
  SDL_Texture* tex = texture(*d.sprite, d.needW, d.needH, &e, plain ? &dst : nullptr);
  if (!tex) return;
  if (std::fabs(d.angle) < 1e-3 && drawUniform(*e, dst, toSdl(d.colour), d.opaque)) return;
  if (e->cut) {
    // Only the kept part is drawn, over where it lies in the whole picture.
    const float sx = dst.w / float(e->w), sy = dst.h / float(e->h);
    const SDL_FRect at{dst.x + float(e->part.x) * sx, dst.y + float(e->part.y) * sy, float(e->part.w) * sx,
                       float(e->part.h) * sy};
    TextureEntry shown = *e;
    shown.w = e->part.w;
    shown.h = e->part.h;
    drawQuad(tex, at, 0.0, SDL_FLIP_NONE, toSdl(d.colour), d.opaque, &shown);
    return;
  }
  int flip = (d.flipX ? SDL_FLIP_HORIZONTAL : 0) | (d.flipY ? SDL_FLIP_VERTICAL : 0);
  drawQuad(tex, dst, d.angle, SDL_RendererFlip(flip), toSdl(d.colour), d.opaque, e);
}

void SdlBackend::drawParticle(const DrawItem& d) {
  const TextureEntry* e = nullptr;
  SDL_Texture* tex = d.sprite ? texture(*d.sprite, d.needW, d.needH, &e) : nullptr;
  if (!tex) {
    tex = discTexture();
    e = nullptr;
  }
  if (!tex) return;
  drawQuad(tex, toSdl(d.dst), 0.0, SDL_FLIP_NONE, toSdl(d.colour), false, e);
}

void SdlBackend::drawImage(const DrawItem& d) {
  const SDL_FRect r = toSdl(d.dst);
  const SDL_Color col = toSdl(d.colour);
  const float fill = d.fillAmount;
  const TextureEntry* entry = nullptr;
  SDL_Texture* tex = texture(*d.sprite, r.w, r.h, &entry);
  if (*d.sprite && !tex) return;  // a missing picture draws nothing

  if (d.fill == DrawItem::Fill::Radial && fill < 1.0f) {
    // A pie from twelve o'clock, clockwise. The rim points are the sweep's two
    // ends and every corner between them, so each edge piece is straight.
    const float pi = 3.14159265358979f;
    float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f, hw = r.w * 0.5f, hh = r.h * 0.5f;
    float sweep = fill * 2 * pi;
    float corner = std::atan2(hw, hh);  // angle of the top-right corner from straight up
    std::array<float, 6> angles{};
    size_t count = 0;
    angles[count++] = 0.0f;
    for (float a : {corner, pi - corner, pi + corner, 2 * pi - corner})
      if (a < sweep) angles[count++] = a;
    angles[count++] = sweep;
    auto vertex = [&](float x, float y) {
      SDL_Vertex v;
      v.position = {x, y};
      v.color = col;
      v.tex_coord = {(x - r.x) / r.w, (y - r.y) / r.h};
      return v;
    };
    verts.clear();
    for (size_t i = 0; i + 1 < count; ++i) {
      verts.push_back(vertex(cx, cy));
      for (float a : {angles[i], angles[i + 1]}) {
        float dx = std::sin(a), dy = -std::cos(a);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f);
        verts.push_back(vertex(cx + dx * t, cy + dy * t));
      }
    }
    if (tex) {
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    if (!note(tex, r, 0, 0, col, fill)) return;
    SDL_RenderGeometry(ren, tex, verts.data(), int(verts.size()), nullptr, 0);
    return;
  }

  SDL_FRect dst = r;
  SDL_Rect src{0, 0, entry ? entry->w : 0, entry ? entry->h : 0};
  if (d.fill == DrawItem::Fill::Horizontal && fill < 1.0f) {
    // Shows the left part, as a bar filling towards the right.
    dst.w = r.w * fill;
    src.w = std::max(1, int(std::lround(float(src.w) * fill)));
  }
  if (!tex) {
    if (!note(nullptr, dst, 0, 0, col)) return;
    SDL_SetRenderDrawColor(ren, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(ren, &dst);
    return;
  }
  if (src.w == entry->w || entry->uniform) {
    if (drawUniform(*entry, dst, col, d.opaque)) return;
    drawQuad(tex, dst, 0.0, SDL_FLIP_NONE, col, d.opaque, entry);
    return;
  }
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  if (!note(tex, dst, 0, 0, col, float(src.w))) return;
  SDL_RenderCopyF(ren, tex, &src, &dst);
}

void SdlBackend::drawText(const DrawItem& d) {
  const TextEntry* e = text(d.text, d.fontPixels, d.align);
  if (!e || !e->tex) return;
  const PixelRect& r = d.dst;
  const SDL_Color col = toSdl(d.colour);
  float x = d.align == DrawItem::Align::Left    ? r.x
            : d.align == DrawItem::Align::Right ? r.x + r.w - float(e->w)
                                                : r.x + (r.w - float(e->w)) * 0.5f;
  SDL_FRect dst{x, r.y + (r.h - float(e->h)) * 0.5f, float(e->w), float(e->h)};
  if (!note(e->tex, dst, 0, 0, col)) return;
  SDL_SetTextureColorMod(e->tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(e->tex, col.a);
  SDL_RenderCopyF(ren, e->tex, nullptr, &dst);
}

void SdlBackend::draw(const DrawList& list) {
  cost = DrawCost{};
  if (!ren) return;
  const double start = clockSeconds();
  ++frameNo;
  bool toFrame = window && ensureFrameTarget();
  if (toFrame) SDL_SetRenderTarget(ren, frame);
  wholeFrame = true;
  if (softwareWindow) {
    // First pass: what each item draws (textures are made here), noted.
    pass = Pass::Look;
    itemBoxes.clear();
    itemDraws.clear();
    for (const DrawItem& d : list.items) {
      const size_t before = drawn.size();
      itemDraws.push_back(before);
      drawItem(d);
      SDL_Rect box{0, 0, 0, 0};
      for (size_t k = before; k < drawn.size(); ++k) {
        const SDL_Rect b = touchedBox(drawn[k]);
        if (box.w <= 0) box = b;
        else SDL_UnionRect(&box, &b, &box);
      }
      itemBoxes.push_back(box);
    }
    itemDraws.push_back(drawn.size());
    pass = Pass::Draw;
    findChanges();
  }
  if (!wholeFrame) {
    drawChangedRegions(list);
  } else {
    drawWhole(list);
  }
  if (still && frameNo - stillUsed > kStillKeepFrames) dropStill();
  if (toFrame) {
    SDL_SetRenderTarget(ren, nullptr);
    SDL_RenderCopy(ren, frame, nullptr, nullptr);
  }
  if (softwareWindow) SDL_RenderFlush(ren);
  const double drawnAt = clockSeconds();
  cost.draw = drawnAt - start;
  if (softwareWindow) {
    showChanges();
  } else if (window) {
    SDL_RenderPresent(ren);
    cost.pixelsShown = (long long)w * h;
  }
  if (frameNo % 300 == 0) {
    purge(kTextureKeepFrames);
    dropSpare(kSpareFrames);
  }
  cost.present = clockSeconds() - drawnAt;
}

void SdlBackend::drawItem(const DrawItem& d) {
  switch (d.kind) {
    case DrawItem::Kind::Clear: {
      const SDL_Color bg = toSdl(d.colour);
      if (!note(nullptr, toSdl(d.dst), 0, 0, bg)) return;
      SDL_SetRenderDrawColor(ren, bg.r, bg.g, bg.b, 255);
      SDL_RenderClear(ren);
      break;
    }
    case DrawItem::Kind::Picture: drawPicture(d); break;
    case DrawItem::Kind::Particle: drawParticle(d); break;
    case DrawItem::Kind::Image: drawImage(d); break;
    case DrawItem::Kind::Text: drawText(d); break;
  }
}

void SdlBackend::setDecodeQueue(std::shared_ptr<DecodeQueue> q) {
  queue = std::move(q);
  if (queue) queue->setFormats(textureFormat, opaqueFormat);
}

void SdlBackend::dropReleasedTextures() {
  for (auto it = textures.begin(); it != textures.end();) {
    auto s = it->second.sprite.lock();
    if (!s || s->generation() != it->second.generation) {
      if (it->second.tex) giveUp(it->second.tex);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

// What the last frame drew stays; everything else is made again when drawn.
void SdlBackend::dropUnusedTextures() {
  purge(0);
  dropSpare(-1);
  dropStill();
}

void SdlBackend::giveUp(SDL_Texture* tex) {
  Uint32 format = 0;
  int access = 0, tw = 0, th = 0;
  if (softwareWindow && SDL_QueryTexture(tex, &format, &access, &tw, &th) == 0 &&
      access == SDL_TEXTUREACCESS_STREAMING && (std::size_t)tw * th * SDL_BYTESPERPIXEL(format) >= kOwnMappingBytes) {
    if (spare) SDL_DestroyTexture(spare);
    spare = tex;
    spareSince = frameNo;
    return;
  }
  SDL_DestroyTexture(tex);
}

SDL_Texture* SdlBackend::reusedTexture(Uint32 format, SDL_Rect& part, int pw, int ph, const TextureEntry& forEntry) {
  if ((std::size_t)part.w * part.h * SDL_BYTESPERPIXEL(format) < kOwnMappingBytes) return nullptr;
  // How many pixels a side a part may grow by to fit a texture.
  constexpr int kGrowBy = 16;
  int tw = 0, th = 0;
  auto fits = [&](SDL_Texture* t) {
    Uint32 f = 0;
    int access = 0;
    return SDL_QueryTexture(t, &f, &access, &tw, &th) == 0 && access == SDL_TEXTUREACCESS_STREAMING && f == format &&
           tw >= part.w && th >= part.h && tw - part.w <= kGrowBy && th - part.h <= kGrowBy && tw <= pw && th <= ph;
  };
  SDL_Texture* t = nullptr;
  if (spare && fits(spare)) {
    t = spare;
    spare = nullptr;
  }
  for (auto it = textures.begin(); !t && it != textures.end(); ++it) {
    TextureEntry& other = it->second;
    if (&other == &forEntry || !other.tex || !other.readable || frameNo - other.used <= kSpareFrames ||
        !fits(other.tex))
      continue;
    t = other.tex;
    // Drawn again, it is decoded again, as after a purge.
    if (auto s = other.sprite.lock()) s->release();
    textures.erase(it);
    break;
  }
  if (t) {
    // Grown around the part as it was, kept within the picture.
    part.x = std::clamp(part.x - (tw - part.w) / 2, 0, pw - tw);
    part.y = std::clamp(part.y - (th - part.h) / 2, 0, ph - th);
    part.w = tw;
    part.h = th;
  }
  return t;
}

void SdlBackend::dropSpare(long long olderThan) {
  if (spare && frameNo - spareSince > olderThan) {
    SDL_DestroyTexture(spare);
    spare = nullptr;
  }
}

bool SdlBackend::savePng(const std::filesystem::path& file) {
  if (!ren) {
    log("RENDER: no frame to write to " + file.string());
    return false;
  }
  SDL_Surface* shot = surface;
  SDL_Surface* owned = nullptr;
  if (window) {
    if (!frame && !softwareWindow) {
      log("RENDER: this renderer cannot read frames back; no screenshot at " + file.string());
      return false;
    }
    owned = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (frame) SDL_SetRenderTarget(ren, frame);
    bool ok = owned && SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_RGBA32, owned->pixels, owned->pitch) == 0;
    if (frame) SDL_SetRenderTarget(ren, nullptr);
    if (!ok) {
      log("RENDER: cannot read the frame back for " + file.string() + ": " + SDL_GetError());
      if (owned) SDL_FreeSurface(owned);
      return false;
    }
    shot = owned;
  }
  std::string why;
  bool ok = writePng(shot, file, &why);
  if (!ok) log("RENDER: cannot write screenshot " + file.string() + ": " + why);
  if (owned) SDL_FreeSurface(owned);
  return ok;
}

std::unique_ptr<RenderBackend> makeSdlOffscreenBackend(int width, int height) {
  return std::make_unique<SdlBackend>(width, height);
}

std::unique_ptr<RenderBackend> makeSdlWindowBackend(void* window) {
  return std::make_unique<SdlBackend>(static_cast<SDL_Window*>(window));
}

}  // namespace eng
