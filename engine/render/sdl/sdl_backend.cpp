// Drawing a draw list with SDL2's renderer: its set-up, and each frame drawn and shown.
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

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/render/dirty_regions.h"
#include "engine/render/draw_list.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/sdl/software_blend.h"
#include "engine/render/sdl/text_cache.h"
#include "engine/render/sdl/texture_cache.h"
#include "engine/render/sprite.h"

namespace eng {

namespace {

// The kept still part of a fade not drawn from for this long is freed, 2 s.
constexpr long long kStillKeepFrames = 120;

Uint8 toByte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color toSdl(const Rgba8& c) { return {c.r, c.g, c.b, c.a}; }

SDL_FRect toSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

SDL_Rect toSdl(const PixelBox& r) { return {r.x, r.y, r.w, r.h}; }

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

}  // namespace

class SdlBackend : public RenderBackend {
 public:
  SdlBackend(int width, int height);  // off-screen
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
  using TextureEntry = TextureCache::Entry;

  DrawCost cost;  // of the frame being drawn, then of the last one
  TextureSerials serials;
  TextureCache textures{cost, serials};
  TextCache texts{serials};
  // A window without a GPU falls back to the software renderer, whose smooth
  // turning of pictures costs about twice the nearest-pixel kind: enough to
  // make swinging items stutter. There turned pictures are drawn
  // nearest-pixel; off-screen frames (screenshots) stay smooth throughout.
  bool fastTurns = false;
  bool softwareWindow = false;  // SDL's software drawing into the window itself
  // Software windows send the display only what changed since the last
  // frame, and draw only that: a first pass over the list notes every draw
  // without drawing (Look), `changes` finds the regions that differ from the
  // last frame, and a second pass draws, clipped to each region, the items
  // that touch it.
  enum class Pass { Draw, Look } pass = Pass::Draw;
  DirtyRegions changes;
  std::vector<SDL_Rect> shown;  // the regions of this frame shown again
  // A frame drawn whole whose first part did not change (a fade: a cover
  // whose alpha changes over a still picture, confetti flying between) keeps
  // that part's pixels, composed, in `still`; the frames after it that begin
  // with the same draws start from a copy of it (or, when all that is left
  // is a see-through cover over the whole window, blend the cover straight
  // from it) and draw only the rest. Freed when not used for a while.
  SDL_Surface* still = nullptr;
  long long stillUsed = 0;  // frame it was last made or drawn from
  bool wholeFrame = true;   // this frame is drawn and shown whole
  std::vector<SDL_Vertex> verts;
  bool showAll = true;                            // the next frame is shown whole (first frame, resize, exposure)
  Uint32 textureFormat = SDL_PIXELFORMAT_RGBA32;  // pixel layout of picture textures
  Uint32 opaqueFormat = SDL_PIXELFORMAT_RGBA32;   // and of opaque ones
  SDL_Window* window = nullptr;                   // not owned: the platform's
  SDL_Renderer* ren = nullptr;
  SDL_Surface* surface = nullptr;  // off-screen target
  SDL_Texture* frame = nullptr;    // window target with a graphics card
  int w = 1024, h = 768;           // pixels of the render target
  long long frameNo = 0;
  SDL_Texture* disc = nullptr;  // particles without a sprite

  void updateOutputSize();
  bool ensureFrameTarget();
  SDL_Texture* discTexture();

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
  void drawItem(const DrawItem& d);
  void drawChangedRegions(const DrawList& list);
  // Draws the whole frame, from the kept still part where it serves.
  void drawWhole(const DrawList& list);
  // The number of items the kept still part holds when it is how this frame
  // begins on `target`; 0 when it is not.
  size_t itemsInStill(const SDL_Surface* target) const;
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
  textures.setRenderer(ren, false, textureFormat, opaqueFormat);
  textures.setTargetSize(w, h);
  texts.setRenderer(ren);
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
    // A choice, not a fault: a trace line (the --log file, and --verbose).
    log("no graphics card; drawing with software");
  } else {
    ren = SDL_CreateRenderer(window, -1,
                             SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (ren && !chosen && drawsOnTheProcessor(ren)) {
      log("OpenGL draws without the graphics card here; drawing with software");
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
  textures.setRenderer(ren, softwareWindow, textureFormat, opaqueFormat);
  texts.setRenderer(ren);
  updateOutputSize();
  SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
}

SdlBackend::~SdlBackend() {
  // The textures go before the renderer that made them.
  textures.clear();
  texts.clear();
  if (disc) SDL_DestroyTexture(disc);
  dropStill();
  if (frame) SDL_DestroyTexture(frame);
  if (ren) SDL_DestroyRenderer(ren);
  if (surface) SDL_FreeSurface(surface);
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
    textures.setTargetSize(w, h);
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

long long SdlBackend::makeTextureAhead(const std::shared_ptr<Sprite>& s) {
  if (!ren) return 0;
  return textures.makeAhead(s);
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
  disc = serials.stamp(SDL_CreateTextureFromSurface(ren, s));
  SDL_FreeSurface(s);
  if (disc) {
    SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(disc, SDL_ScaleModeLinear);
  }
  return disc;
}

bool SdlBackend::note(SDL_Texture* tex, const SDL_FRect& dst, double angle, int flip, SDL_Color c, float extra) {
  if (pass != Pass::Look) return true;
  DrawnQuad d;
  d.tex = tex;
  d.serial = tex ? reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(tex)) : 0;
  d.dst = {dst.x, dst.y, dst.w, dst.h};
  d.angle = angle;
  d.flip = flip;
  d.colour = Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
  d.extra = extra;
  changes.note(d);
  return false;
}

void SdlBackend::drawChangedRegions(const DrawList& list) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  for (const SDL_Rect& region : shown) {
    const PixelBox regionBox{region.x, region.y, region.w, region.h};
    SDL_RenderFlush(ren);
    SDL_RenderSetClipRect(ren, &region);
    // The blends done here (tintedCopy, blendFill) clip to the surface's own rectangle.
    if (target) SDL_SetClipRect(target, &region);
    for (size_t i = 0; i < list.items.size(); ++i) {
      const PixelBox& box = changes.itemBox(i);
      if (box.w <= 0 || !boxesMeet(box, regionBox)) continue;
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
  if (!still || still->w != target->w || still->h != target->h || still->format->format != target->format->format)
    return 0;
  return changes.itemsInStill();
}

void SdlBackend::keepStill(const SDL_Surface* target, size_t items) {
  SDL_RenderFlush(ren);
  if (still && (still->w != target->w || still->h != target->h || still->format->format != target->format->format))
    dropStill();
  if (!still) still = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, target->format->format);
  if (!still) return;  // drawn whole every frame, as before
  const auto* from = static_cast<const Uint8*>(target->pixels);
  auto* to = static_cast<Uint8*>(still->pixels);
  for (int y = 0; y < target->h; ++y)
    std::memcpy(to + y * still->pitch, from + y * target->pitch, size_t(target->w) * 4);
  changes.keepStill(items);
  stillUsed = frameNo;
}

void SdlBackend::dropStill() {
  if (still) SDL_FreeSurface(still);
  still = nullptr;
  changes.dropStill();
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
  const size_t keepAt = changes.itemsToKeep();
  if (const size_t kept = itemsInStill(target)) {
    stillUsed = frameNo;
    cost.fromStill = true;
    // Only a see-through cover over the whole window left: blended from the kept pixels.
    const std::vector<DrawnQuad>& drawn = changes.drawn();
    if (drawn.size() == changes.stillDraws().size() + 1 && drawn.back().blendedFill) {
      const DrawnQuad& cover = drawn.back();
      const SDL_Rect r{int(cover.dst.x), int(cover.dst.y), std::max(int(cover.dst.w), 1),
                       std::max(int(cover.dst.h), 1)};
      if (r.x <= 0 && r.y <= 0 && r.x + r.w >= target->w && r.y + r.h >= target->h &&
          blendFill(target, toSdl(cover.dst), toSdl(cover.fill), still))
        return;
    }
    const auto* from = static_cast<const Uint8*>(still->pixels);
    auto* to = static_cast<Uint8*>(target->pixels);
    for (int y = 0; y < target->h; ++y)
      std::memcpy(to + y * target->pitch, from + y * still->pitch, size_t(target->w) * 4);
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
    for (const SDL_Rect& r : shown) area += (long long)r.w * r.h;
  }
  cost.pixelsShown = area;
  showAll = false;
  changes.frameShown();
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
      const bool done =
          tintedCopy(SDL_GetWindowSurface(window), dst, static_cast<const Uint8*>(px), pitch, e->w, e->h, alpha, col);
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
    changes.lastNoted().blendedFill = blend && c.a != 0;
    changes.lastNoted().fill = {c.r, c.g, c.b, c.a};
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
  SDL_Texture* tex = textures.texture(*d.sprite, d.needW, d.needH, &e, plain ? &dst : nullptr);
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
  SDL_Texture* tex = d.sprite ? textures.texture(*d.sprite, d.needW, d.needH, &e) : nullptr;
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
  SDL_Texture* tex = textures.texture(*d.sprite, r.w, r.h, &entry);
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
  const TextCache::Entry* e = texts.text(d.text, d.fontPixels, d.align, frameNo);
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
  textures.setFrame(frameNo);
  bool toFrame = window && ensureFrameTarget();
  if (toFrame) SDL_SetRenderTarget(ren, frame);
  wholeFrame = true;
  if (softwareWindow) {
    // First pass: what each item draws (textures are made here), noted.
    pass = Pass::Look;
    changes.beginFrame();
    for (const DrawItem& d : list.items) {
      changes.beginItem();
      drawItem(d);
      changes.endItem();
    }
    changes.endFrame();
    pass = Pass::Draw;
    wholeFrame = changes.findChanges(w, h, showAll);
    shown.clear();
    for (const PixelBox& r : changes.regions()) shown.push_back(toSdl(r));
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
    textures.tidy();
    texts.purge(frameNo);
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

void SdlBackend::setDecodeQueue(std::shared_ptr<DecodeQueue> q) { textures.setDecodeQueue(std::move(q)); }

void SdlBackend::dropReleasedTextures() { textures.dropReleased(); }

// What the last frame drew stays; everything else is made again when drawn.
void SdlBackend::dropUnusedTextures() {
  textures.purge(0);
  texts.purge(frameNo);
  textures.dropSpare(-1);
  dropStill();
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
