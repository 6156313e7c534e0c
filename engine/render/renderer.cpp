// Drawing the active scene with SDL2's renderer, and the window's events.
//
// Window mode draws each frame into a target texture and copies it to the
// window, so the last frame can be read back for a screenshot at any time.
// Headless mode draws with the software renderer into an RGBA surface and
// needs no video subsystem at all.

#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/camera.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/render/particles.h"
#include "engine/core/scene.h"
#include "engine/data/asset_files.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace eng {

namespace {

constexpr int kMaxTargetSide = 8192;
// The system's font folder, and the fonts tried in it in order.
constexpr const char* kFontFolder = "/usr/share/fonts";
constexpr const char* kFontFiles[] = {"truetype/dejavu/DejaVuSans-Bold.ttf", "truetype/dejavu/DejaVuSans.ttf"};
constexpr long long kTextCacheFrames = 120;  // a text not drawn for this long is freed
constexpr long long kTextureKeepFrames = 1800;  // nor a picture's texture, 30 s at 60 frames a second

Uint8 toByte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color toSdl(const Color& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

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

float canvasScale(int w, int h) {
  return std::min(float(w) / (kReferenceWidth * kPixelsPerUnit), float(h) / (kReferenceHeight * kPixelsPerUnit));
}

}  // namespace

struct Renderer::Impl {
  bool headless = true;
  bool videoInit = false, ttfInit = false;
  bool windowFailed = false;  // the window could not open: drawing goes off-screen, the run ends
  bool fullscreen = false;
  // A window without a GPU falls back to the software renderer, whose smooth
  // turning of pictures costs about twice the nearest-pixel kind: enough to
  // make swinging items stutter. There turned pictures are drawn
  // nearest-pixel; headless frames (screenshots) stay smooth throughout.
  bool fastTurns = false;
  bool softwareWindow = false;  // SDL's software drawing into the window itself
  // Software windows send the X server only what changed since the last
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
    bool operator==(const Drawn& o) const {
      return tex == o.tex && serial == o.serial && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w &&
             dst.h == o.dst.h && angle == o.angle && flip == o.flip && colour == o.colour && extra == o.extra;
    }
  };
  std::vector<Drawn> drawn, lastDrawn;
  bool showAll = true;  // the next frame is shown whole (first frame, resize, exposure)
  uintptr_t textureSerial = 0;
  Uint32 textureFormat = SDL_PIXELFORMAT_RGBA32;  // pixel layout of picture textures
  Uint32 opaqueFormat = SDL_PIXELFORMAT_RGBA32;   // and of opaque ones
  SDL_Window* window = nullptr;
  SDL_Renderer* ren = nullptr;
  SDL_Surface* surface = nullptr;     // headless target
  SDL_Texture* frame = nullptr;       // window mode target
  int w = 1024, h = 768;              // pixels of the render target
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  PointerVisibility pointer;
  bool cursorShown = true;
  int windowedW = 1024, windowedH = 768;  // the window's size when last not full screen
  // Size changes right after a switch to or from full screen are the switch
  // itself arriving late, not the size someone gave the window.
  Uint32 switchedAt = 0;
  static constexpr Uint32 kSwitchSettleMs = 300;
  long long frameNo = 0;

  struct TextureEntry {
    std::weak_ptr<Sprite> sprite;
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;          // pixels of the texture
    unsigned generation = 0;   // the sprite's, when the texture was made
    long long used = 0;        // frame last drawn
    int lastW = 0, lastH = 0;  // size wanted in the previous frame that asked for more
  };
  std::unordered_map<const Sprite*, TextureEntry> textures;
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

  ~Impl();
  bool openWindow(const WindowOptions& options);
  void setFullscreen(bool on);
  void showCursor();
  bool openOffscreen(int width, int height);
  void updateOutputSize();
  bool ensureFrameTarget();
  // The texture of `s` for drawing it over `needW` x `needH` pixels, made
  // (decoding at once if need be) on its first use; null when it has none.
  SDL_Texture* texture(const std::shared_ptr<Sprite>& s, float needW, float needH, const TextureEntry** info = nullptr);
  bool makeTexture(Sprite& s, TextureEntry& e);
  SDL_Texture* discTexture();
  TTF_Font* font(int px);
  const TextEntry* text(const std::string& s, int px, Text::Align align);
  void purge();

  void drawSprite(const SpriteRenderer& r, const Camera& cam);
  void drawParticles(const ParticleEmitter& e, const Camera& cam);
  void drawImage(const Image& img, const UIRect& rect);
  void drawText(const Text& t, const UIRect& rect);
  void drawQuad(SDL_Texture* tex, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, const Color& c,
                bool opaque = false, int texW = 0, int texH = 0);
  void note(SDL_Texture* tex, const SDL_FRect& dst, double angle, int flip, SDL_Color c, float extra = 0);
  SDL_Texture* stamped(SDL_Texture* tex);
  void showChanges();
};

Renderer::Impl::~Impl() {
  for (auto& [k, e] : textures)
    if (e.tex) SDL_DestroyTexture(e.tex);
  for (auto& [k, e] : texts)
    if (e.tex) SDL_DestroyTexture(e.tex);
  if (disc) SDL_DestroyTexture(disc);
  for (auto& [k, f] : fonts) TTF_CloseFont(f);
  if (frame) SDL_DestroyTexture(frame);
  if (ren) SDL_DestroyRenderer(ren);
  if (surface) SDL_FreeSurface(surface);
  if (window) SDL_DestroyWindow(window);
  if (ttfInit) TTF_Quit();
  if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Renderer::Impl::openOffscreen(int width, int height) {
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log(std::string("RENDER: cannot make an off-screen target: ") + SDL_GetError());
    return false;
  }
  ren = SDL_CreateSoftwareRenderer(surface);
  if (!ren) {
    log(std::string("RENDER: cannot make the software renderer: ") + SDL_GetError());
    return false;
  }
  w = width;
  h = height;
  return true;
}

bool Renderer::Impl::openWindow(const WindowOptions& options) {
  // Mouse and touch are read separately (see pumpEvents); SDL must not
  // synthesise one from the other or a tap would arrive twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log(std::string("RENDER: cannot start video: ") + SDL_GetError());
    return false;
  }
  videoInit = true;
  windowedW = options.width;
  windowedH = options.height;
  fullscreen = options.fullscreen;
  switchedAt = SDL_GetTicks();
  // Full screen keeps the desktop's mode: no mode switch, and the window
  // comes back at its own size when it leaves full screen.
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedW,
                            windowedH,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window) {
    log(std::string("RENDER: cannot open a window: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window, 320, 240);
  if (!options.icon.empty()) {
    std::string why;
    SDL_RWops* in = openAsset(options.icon, &why);
    if (SDL_Surface* icon = in ? IMG_Load_RW(in, 1) : nullptr) {
      SDL_SetWindowIcon(window, icon);
      SDL_FreeSurface(icon);
    } else {
      log("RENDER: cannot read the window icon " + options.icon.string() + ": " + (in ? IMG_GetError() : why));
    }
  }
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
    return false;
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
  return true;
}

void Renderer::Impl::setFullscreen(bool on) {
  if (!window || on == fullscreen) return;
  if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log(std::string("RENDER: cannot ") + (on ? "enter" : "leave") + " full screen: " + SDL_GetError());
    return;
  }
  fullscreen = on;
  switchedAt = SDL_GetTicks();
  if (!on) SDL_SetWindowSize(window, windowedW, windowedH);
  showCursor();
}

void Renderer::Impl::showCursor() {
  bool shown = pointer.visible(fullscreen);
  if (shown == cursorShown) return;
  cursorShown = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void Renderer::Impl::updateOutputSize() {
  if (!window || !ren) return;
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(ren, &ow, &oh) == 0 && ow > 0 && oh > 0) {
    w = ow;
    h = oh;
  }
}

bool Renderer::Impl::ensureFrameTarget() {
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

bool Renderer::Impl::makeTexture(Sprite& s, TextureEntry& e) {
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
  SDL_Texture* tex = stamped(SDL_CreateTextureFromSurface(ren, surface));
  if (!tex) {
    log("RENDER: cannot make a texture for " + s.path() + ": " + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(tex, s.opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  if (e.tex) SDL_DestroyTexture(e.tex);
  e.tex = tex;
  e.w = px.width();
  e.h = px.height();
  s.shownWidth = e.w;
  s.shownHeight = e.h;
  // The texture holds its own copy: the decoded pixels are not needed any more.
  px.reset();
  return true;
}

SDL_Texture* Renderer::Impl::texture(const std::shared_ptr<Sprite>& s, float needW, float needH,
                                     const TextureEntry** info) {
  if (!s || s->empty()) return nullptr;
  auto it = textures.find(s.get());
  // The address of a freed sprite may come back for a new one: the weak
  // handle tells the two apart. A released sprite's texture goes too.
  if (it != textures.end() && (it->second.sprite.lock() != s || it->second.generation != s->generation())) {
    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
    textures.erase(it);
    it = textures.end();
  }
  int w = 0, h = 0;
  s->fitSize(needW, needH, w, h);
  if (it == textures.end()) {
    if (s->broken()) return nullptr;
    // First use: pixels decoded ahead (at any size) serve at once; without
    // them the picture is decoded now rather than drawn empty.
    if (!s->pixels()) s->pollDecode();
    if (!s->pixels() && !s->decodeNow(w, h, textureFormat, opaqueFormat)) return nullptr;
    TextureEntry e;
    e.sprite = s;
    e.generation = s->generation();
    if (!makeTexture(*s, e)) return nullptr;
    it = textures.emplace(s.get(), e).first;
  }
  TextureEntry& e = it->second;
  e.used = frameNo;
  if (s->pollDecode() && s->pixels().width() > e.w) {
    makeTexture(*s, e);
  } else if (w > e.w + 1 || h > e.h + 1) {
    // Shown bigger than its pixels (a larger window, a growing picture).
    // With a worker the bigger decode is asked for once the size holds still
    // for a frame, and the present texture is drawn meanwhile.
    if (!queue) {
      if (s->decodeNow(w, h, textureFormat, opaqueFormat)) makeTexture(*s, e);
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

SDL_Texture* Renderer::Impl::discTexture() {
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

TTF_Font* Renderer::Impl::font(int px) {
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

const Renderer::Impl::TextEntry* Renderer::Impl::text(const std::string& s, int px, Text::Align align) {
  auto key = std::make_pair(s, px * 4 + int(align));
  auto it = texts.find(key);
  if (it == texts.end()) {
    TextEntry e;
    if (TTF_Font* f = font(px)) {
      TTF_SetFontWrappedAlign(f, align == Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                 : align == Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
      // Rendered white and tinted when drawn, so a fading text is not rendered again.
      SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255}, 0);
      if (!surf) {
        log("RENDER: cannot draw the text \"" + s + "\": " + TTF_GetError());
      } else {
        e.tex = stamped(SDL_CreateTextureFromSurface(ren, surf));
        e.w = surf->w;
        e.h = surf->h;
        SDL_FreeSurface(surf);
        if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
      }
    }
    it = texts.emplace(key, e).first;
  }
  it->second.used = frameNo;
  return &it->second;
}

void Renderer::Impl::purge() {
  for (auto it = textures.begin(); it != textures.end();) {
    auto s = it->second.sprite.lock();
    bool stale = !s || s->generation() != it->second.generation;
    // A picture not drawn for a while gives its texture back; drawn again,
    // it is decoded again.
    if (!stale && frameNo - it->second.used > kTextureKeepFrames) {
      s->release();
      stale = true;
    }
    if (stale) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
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

void Renderer::Impl::drawQuad(SDL_Texture* tex, const SDL_FRect& dst, double angle, SDL_RendererFlip flip,
                              const Color& c, bool opaque, int texW, int texH) {
  SDL_Color col = toSdl(c);
  if (col.a == 0) return;
  if (!std::isfinite(dst.x) || !std::isfinite(dst.y) || !std::isfinite(dst.w) || !std::isfinite(dst.h) ||
      !std::isfinite(angle))
    return;
  // Skip what lies wholly off the target (the half diagonal covers any rotation).
  float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
  float r = 0.5f * std::sqrt(dst.w * dst.w + dst.h * dst.h);
  if (cx + r < 0 || cy + r < 0 || cx - r > float(w) || cy - r > float(h)) return;
  note(tex, dst, angle, flip, col);
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  // An opaque picture drawn at full alpha needs no blending.
  SDL_SetTextureBlendMode(tex, opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (std::fabs(angle) < 1e-3 && flip == SDL_FLIP_NONE) {
    if (fastTurns) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (texW > 0 && std::fabs(dst.w - float(texW)) <= 1.0f && std::fabs(dst.h - float(texH)) <= 1.0f) {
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

namespace {

// Where a sprite lands on the target, its turn and flip.
struct Placement {
  SDL_FRect dst{};
  double angle = 0;
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  bool visible = false;
};

Placement place(const SpriteRenderer& r, const Camera& cam, int w, int h) {
  Placement p;
  const Object& o = r.object();
  Vec3 scale = o.lossyScale();
  float upp = cam.unitsPerPixel();
  Vec3 c = cam.worldToScreen(o.position() + Vec3(r.drawOffset, 0.0f));
  float pw = r.sprite->worldSize().x * std::fabs(scale.x * r.drawScale) / upp;
  float ph = r.sprite->worldSize().y * std::fabs(scale.y * r.drawScale) / upp;
  if (!(pw > 0) || !(ph > 0)) return p;
  int flip = SDL_FLIP_NONE;
  if (scale.x < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
  p.flip = SDL_RendererFlip(flip);
  // World angles turn counter-clockwise with y up; SDL turns clockwise with y down.
  p.angle = -double(o.eulerAngles().z);
  p.dst = SDL_FRect{c.x - pw * 0.5f, c.y - ph * 0.5f, pw, ph};
  float cx = c.x, cy = c.y, rad = 0.5f * std::sqrt(pw * pw + ph * ph);
  p.visible = std::isfinite(cx) && std::isfinite(cy) && !(cx + rad < 0 || cy + rad < 0 || cx - rad > float(w) ||
                                                          cy - rad > float(h));
  return p;
}

// True when the picture, unturned and at full alpha, hides the whole target.
bool coversTarget(const Placement& p, const Sprite& s, const Color& c, int w, int h) {
  if (!p.visible || !s.opaque() || s.broken() || toByte(c.a) != 255) return false;
  if (std::fabs(std::fmod(p.angle, 360.0)) > 1e-3) return false;
  return p.dst.x <= 0 && p.dst.y <= 0 && p.dst.x + p.dst.w >= float(w) && p.dst.y + p.dst.h >= float(h);
}

}  // namespace

SDL_Texture* Renderer::Impl::stamped(SDL_Texture* tex) {
  // Texture addresses are reused; the serial tells a new texture from an old one.
  if (tex) SDL_SetTextureUserData(tex, reinterpret_cast<void*>(++textureSerial));
  return tex;
}

void Renderer::Impl::note(SDL_Texture* tex, const SDL_FRect& dst, double angle, int flip, SDL_Color c, float extra) {
  if (!softwareWindow) return;
  Drawn d;
  d.tex = tex;
  d.serial = tex ? reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(tex)) : 0;
  d.dst = dst;
  d.angle = angle;
  d.flip = flip;
  d.colour = Uint32(c.r) << 24 | Uint32(c.g) << 16 | Uint32(c.b) << 8 | c.a;
  d.extra = extra;
  drawn.push_back(d);
}

void Renderer::Impl::showChanges() {
  SDL_RenderFlush(ren);
  // The box a draw can have touched: its turned rectangle, grown by two
  // pixels for smoothing and rounding.
  auto box = [](const Drawn& d) {
    double a = d.angle * 3.14159265358979 / 180.0;
    double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    double bw = d.dst.w * c + d.dst.h * s, bh = d.dst.w * s + d.dst.h * c;
    double cx = d.dst.x + d.dst.w * 0.5, cy = d.dst.y + d.dst.h * 0.5;
    return SDL_Rect{int(std::floor(cx - bw * 0.5)) - 2, int(std::floor(cy - bh * 0.5)) - 2, int(std::ceil(bw)) + 5,
                    int(std::ceil(bh)) + 5};
  };
  std::vector<SDL_Rect> rects;
  const size_t common = std::min(drawn.size(), lastDrawn.size());
  size_t i = 0;
  for (; i < common && !showAll; ++i)
    if (!(drawn[i] == lastDrawn[i])) {
      rects.push_back(box(drawn[i]));
      rects.push_back(box(lastDrawn[i]));
    }
  for (size_t k = i; k < drawn.size(); ++k) rects.push_back(box(drawn[k]));
  for (size_t k = i; k < lastDrawn.size(); ++k) rects.push_back(box(lastDrawn[k]));
  long long area = 0;
  const SDL_Rect screen{0, 0, w, h};
  std::vector<SDL_Rect> shown;
  for (const SDL_Rect& r : rects) {
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&r, &screen, &clipped)) continue;
    area += (long long)clipped.w * clipped.h;
    shown.push_back(clipped);
  }
  if (showAll || area * 2 > (long long)w * h || shown.size() > 64) {
    SDL_UpdateWindowSurface(window);
  } else if (!shown.empty()) {
    SDL_UpdateWindowSurfaceRects(window, shown.data(), int(shown.size()));
  }
  showAll = false;
  lastDrawn.swap(drawn);
  drawn.clear();
}

void Renderer::Impl::drawSprite(const SpriteRenderer& r, const Camera& cam) {
  Placement p = place(r, cam, w, h);
  // Nothing off the target is decoded or drawn.
  if (!p.visible) return;
  const TextureEntry* e = nullptr;
  SDL_Texture* tex = texture(r.sprite, p.dst.w, p.dst.h, &e);
  if (!tex) return;
  drawQuad(tex, p.dst, p.angle, p.flip, r.color, r.sprite->opaque(), e->w, e->h);
}

void Renderer::Impl::drawParticles(const ParticleEmitter& e, const Camera& cam) {
  float upp = cam.unitsPerPixel();
  float life = e.lifetime > 0 ? e.lifetime : 1.0f;
  SDL_Texture* tex = nullptr;
  float aspect = 1.0f;
  if (e.sprite && !e.sprite->empty()) {
    aspect = float(e.sprite->width()) / float(e.sprite->height());
    float most = std::max(e.startSize, e.endSize) / upp;  // the larger side of the largest particle
    tex = texture(e.sprite, aspect >= 1 ? most : most * aspect, aspect >= 1 ? most / aspect : most);
  }
  if (!tex) tex = discTexture();
  if (!tex) return;
  for (const auto& p : e.particles()) {
    float t = std::clamp(p.age / life, 0.0f, 1.0f);
    float size = (e.startSize + (e.endSize - e.startSize) * t) / upp;
    if (size <= 0) continue;
    // The size is the particle's larger side.
    float pw = aspect >= 1 ? size : size * aspect, ph = aspect >= 1 ? size / aspect : size;
    Vec3 c = cam.worldToScreen(Vec3(p.pos, 0.0f));
    drawQuad(tex, SDL_FRect{c.x - pw * 0.5f, c.y - ph * 0.5f, pw, ph}, 0.0, SDL_FLIP_NONE,
             lerp(e.startColor, e.endColor, t));
  }
}

void Renderer::Impl::drawImage(const Image& img, const UIRect& rect) {
  float fill = img.fillMethod == Image::Fill::None ? 1.0f : std::clamp(img.fillAmount, 0.0f, 1.0f);
  if (!(fill > 0.0f)) return;  // also refuses NaN
  UIRect::ScreenRect r = rect.screenRect({float(w), float(h)});
  if (r.w <= 0 || r.h <= 0) return;
  SDL_Color col = toSdl(img.color);
  if (col.a == 0) return;
  const TextureEntry* entry = nullptr;
  SDL_Texture* tex = texture(img.sprite, r.w, r.h, &entry);
  if (img.sprite && !tex) return;  // a missing picture draws nothing

  if (img.fillMethod == Image::Fill::Radial && fill < 1.0f) {
    // A pie from twelve o'clock, clockwise. The rim points are the sweep's two
    // ends and every corner between them, so each edge piece is straight.
    const float pi = 3.14159265358979f;
    float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f, hw = r.w * 0.5f, hh = r.h * 0.5f;
    float sweep = fill * 2 * pi;
    float corner = std::atan2(hw, hh);  // angle of the top-right corner from straight up
    std::vector<float> angles{0.0f};
    for (float a : {corner, pi - corner, pi + corner, 2 * pi - corner})
      if (a < sweep) angles.push_back(a);
    angles.push_back(sweep);
    auto vertex = [&](float x, float y) {
      SDL_Vertex v;
      v.position = {x, y};
      v.color = col;
      v.tex_coord = {(x - r.x) / r.w, (y - r.y) / r.h};
      return v;
    };
    std::vector<SDL_Vertex> verts;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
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
    note(tex, SDL_FRect{r.x, r.y, r.w, r.h}, 0, 0, col, fill);
    SDL_RenderGeometry(ren, tex, verts.data(), int(verts.size()), nullptr, 0);
    return;
  }

  SDL_FRect dst{r.x, r.y, r.w, r.h};
  SDL_Rect src{0, 0, entry ? entry->w : 0, entry ? entry->h : 0};
  if (img.fillMethod == Image::Fill::Horizontal && fill < 1.0f) {
    // Shows the left part, as a bar filling towards the right.
    dst.w = r.w * fill;
    src.w = std::max(1, int(std::lround(float(src.w) * fill)));
  }
  if (!tex) {
    note(nullptr, dst, 0, 0, col);
    SDL_SetRenderDrawColor(ren, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(ren, &dst);
    return;
  }
  if (src.w == entry->w) {
    drawQuad(tex, dst, 0.0, SDL_FLIP_NONE, img.color, img.sprite->opaque(), entry->w, entry->h);
    return;
  }
  SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(tex, col.a);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  note(tex, dst, 0, 0, col, float(src.w));
  SDL_RenderCopyF(ren, tex, &src, &dst);
}

void Renderer::Impl::drawText(const Text& t, const UIRect& rect) {
  if (t.text.empty() || t.fontSize <= 0) return;
  SDL_Color col = toSdl(t.color);
  if (col.a == 0) return;
  int px = std::clamp(int(std::lround(float(t.fontSize) * canvasScale(w, h))), 1, 1000);
  const TextEntry* e = text(t.text, px, t.align);
  if (!e || !e->tex) return;
  UIRect::ScreenRect r = rect.screenRect({float(w), float(h)});
  float x = t.align == Text::Align::Left    ? r.x
            : t.align == Text::Align::Right ? r.x + r.w - float(e->w)
                                            : r.x + (r.w - float(e->w)) * 0.5f;
  SDL_FRect dst{x, r.y + (r.h - float(e->h)) * 0.5f, float(e->w), float(e->h)};
  note(e->tex, dst, 0, 0, col);
  SDL_SetTextureColorMod(e->tex, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(e->tex, col.a);
  SDL_RenderCopyF(ren, e->tex, nullptr, &dst);
}

// --- Renderer ------------------------------------------------------------------

Renderer::Renderer(bool headless, int width, int height, const WindowOptions& window)
    : impl_(std::make_unique<Impl>()) {
  if (width <= 0 || height <= 0 || width > kMaxTargetSide || height > kMaxTargetSide) {
    log("RENDER: screen size " + std::to_string(width) + " x " + std::to_string(height) +
        " is out of range, using 1024 x 768");
    width = 1024;
    height = 768;
  }
  impl_->headless = headless;
  impl_->w = width;
  impl_->h = height;
  if (!headless && !impl_->openWindow(window)) {
    // Nothing on screen: keep drawing off-screen so the frame goes on, and let
    // the window loop end at its next event pump.
    impl_->windowFailed = true;
    if (impl_->ren) SDL_DestroyRenderer(impl_->ren);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->ren = nullptr;
    impl_->window = nullptr;
  }
  if (!impl_->ren) impl_->openOffscreen(width, height);
  if (impl_->ren) SDL_SetRenderDrawBlendMode(impl_->ren, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() = default;

std::optional<WindowState> Renderer::windowState() const {
  const Impl& m = *impl_;
  if (!m.window) return std::nullopt;
  return WindowState{m.fullscreen, m.windowedW, m.windowedH};
}

void Renderer::setFullscreen(bool on) { impl_->setFullscreen(on); }

int Renderer::width() const { return impl_->w; }
int Renderer::height() const { return impl_->h; }

void Renderer::render(Scene& scene, Camera& camera) {
  Impl& m = *impl_;
  if (!m.ren) return;
  m.updateOutputSize();
  camera.setScreenSize(m.w, m.h);
  ++m.frameNo;
  bool toFrame = m.window && m.ensureFrameTarget();
  if (toFrame) SDL_SetRenderTarget(m.ren, m.frame);

  struct WorldItem {
    int order;
    float z;
    const SpriteRenderer* sprite;
    const ParticleEmitter* emitter;
  };
  struct UiItem {
    int order;
    const Image* image;
    const Text* text;
    const UIRect* rect;
  };
  std::vector<WorldItem> world;
  std::vector<UiItem> ui;
  scene.forEach([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    const UIRect* rect = nullptr;
    for (const auto& c : o.components()) {
      if (c->isDestroyed() || !c->enabled()) continue;
      Component* p = c.get();
      if (auto* s = dynamic_cast<SpriteRenderer*>(p)) {
        if (s->sprite && !s->sprite->empty()) world.push_back({s->sortingOrder, o.position().z, s, nullptr});
      } else if (auto* e = dynamic_cast<ParticleEmitter*>(p)) {
        if (!e->particles().empty()) world.push_back({e->sortingOrder, o.position().z, nullptr, e});
      } else if (auto* img = dynamic_cast<Image*>(p)) {
        if (!rect) rect = o.getComponent<UIRect>();
        if (rect) ui.push_back({img->order, img, nullptr, rect});
      } else if (auto* t = dynamic_cast<Text*>(p)) {
        if (!rect) rect = o.getComponent<UIRect>();
        if (rect) ui.push_back({t->order, nullptr, t, rect});
      }
    }
  });
  // Stable sorts keep hierarchy order among equals.
  std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.z > b.z;  // farther from the camera (at z = -10, looking to +z) first
  });
  std::stable_sort(ui.begin(), ui.end(), [](const UiItem& a, const UiItem& b) { return a.order < b.order; });

  // What lies under an opaque picture that hides the whole target is not
  // drawn (nor decoded), the background colour included: the topmost such
  // world sprite or UI image is where drawing starts.
  size_t firstWorld = 0, firstUi = 0;
  bool covered = false;
  for (size_t i = ui.size(); i-- > 0 && !covered;) {
    const Image* img = ui[i].image;
    if (!img || !img->sprite || img->sprite->empty() || !img->sprite->opaque() || toByte(img->color.a) != 255) continue;
    if (img->fillMethod != Image::Fill::None && !(img->fillAmount >= 1.0f)) continue;
    UIRect::ScreenRect r = ui[i].rect->screenRect({float(m.w), float(m.h)});
    if (r.x <= 0 && r.y <= 0 && r.x + r.w >= float(m.w) && r.y + r.h >= float(m.h)) {
      covered = true;
      firstWorld = world.size();
      firstUi = i;
    }
  }
  for (size_t i = world.size(); i-- > 0 && !covered;) {
    const SpriteRenderer* sr = world[i].sprite;
    if (sr && coversTarget(place(*sr, camera, m.w, m.h), *sr->sprite, sr->color, m.w, m.h)) {
      covered = true;
      firstWorld = i;
    }
  }
  if (!covered) {
    SDL_Color bg = toSdl(scene.background());
    SDL_SetRenderDrawColor(m.ren, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(m.ren);
    m.note(nullptr, SDL_FRect{0, 0, float(m.w), float(m.h)}, 0, 0, bg);
  }
  for (size_t i = firstWorld; i < world.size(); ++i) {
    if (world[i].sprite) m.drawSprite(*world[i].sprite, camera);
    else m.drawParticles(*world[i].emitter, camera);
  }
  for (size_t i = firstUi; i < ui.size(); ++i) {
    if (ui[i].image) m.drawImage(*ui[i].image, *ui[i].rect);
    else m.drawText(*ui[i].text, *ui[i].rect);
  }

  if (toFrame) {
    SDL_SetRenderTarget(m.ren, nullptr);
    SDL_RenderCopy(m.ren, m.frame, nullptr, nullptr);
  }
  if (m.softwareWindow) m.showChanges();
  else if (m.window) SDL_RenderPresent(m.ren);
  if (m.frameNo % 300 == 0) m.purge();
}

void Renderer::setDecodeQueue(std::shared_ptr<DecodeQueue> queue) {
  impl_->queue = std::move(queue);
  if (impl_->queue) impl_->queue->setFormats(impl_->textureFormat, impl_->opaqueFormat);
}

void Renderer::dropReleasedTextures() {
  Impl& m = *impl_;
  for (auto it = m.textures.begin(); it != m.textures.end();) {
    auto s = it->second.sprite.lock();
    if (!s || s->generation() != it->second.generation) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = m.textures.erase(it);
    } else {
      ++it;
    }
  }
}

bool Renderer::pumpEvents(Input& input, Camera& camera) {
  Impl& m = *impl_;
  if (m.windowFailed) return false;
  if (!m.window) return true;
  m.updateOutputSize();
  camera.setScreenSize(m.w, m.h);
  // Mouse coordinates come in window points; the frame is in output pixels.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(m.window, &ww, &wh);
  float sx = float(m.w) / float(std::max(ww, 1)), sy = float(m.h) / float(std::max(wh, 1));
  bool open = true;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_KEYDOWN:
        if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) m.setFullscreen(!m.fullscreen);
        if ((ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) && !ev.key.repeat)
          input.backPress();
        break;
      case SDL_WINDOWEVENT:
        m.showAll = true;  // resized, exposed, restored: the window's image must be sent whole
        // The size a window is left at is the size it opens at next time.
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !m.fullscreen &&
            ev.window.timestamp - m.switchedAt >= Impl::kSwitchSettleMs &&
            !(SDL_GetWindowFlags(m.window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) {
          m.windowedW = ev.window.data1;
          m.windowedH = ev.window.data2;
        }
        break;
      case SDL_KEYUP:
        if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) input.backRelease();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which != SDL_TOUCH_MOUSEID) m.pointer.mouseUsed(ev.button.timestamp / 1000.0);
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
          input.press({float(ev.button.x) * sx, float(ev.button.y) * sy});
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID) {
          m.pointer.mouseUsed(ev.motion.timestamp / 1000.0);
          input.move({float(ev.motion.x) * sx, float(ev.motion.y) * sy});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
          input.release({float(ev.button.x) * sx, float(ev.button.y) * sy});
        break;
      // Real touch screens: the first finger down is touch 0; others are ignored.
      case SDL_FINGERDOWN:
        m.pointer.touched(ev.tfinger.timestamp / 1000.0);
        if (!m.fingerDown) {
          m.fingerDown = true;
          m.finger = ev.tfinger.fingerId;
          input.press({ev.tfinger.x * float(m.w), ev.tfinger.y * float(m.h)});
        }
        break;
      case SDL_FINGERMOTION:
        if (m.fingerDown && ev.tfinger.fingerId == m.finger)
          input.move({ev.tfinger.x * float(m.w), ev.tfinger.y * float(m.h)});
        break;
      case SDL_FINGERUP:
        if (m.fingerDown && ev.tfinger.fingerId == m.finger) {
          m.fingerDown = false;
          input.release({ev.tfinger.x * float(m.w), ev.tfinger.y * float(m.h)});
        }
        break;
      default:
        break;
    }
  }
  m.showCursor();
  return open;
}

bool Renderer::savePng(const std::filesystem::path& file) {
  Impl& m = *impl_;
  if (!m.ren) {
    log("RENDER: no frame to write to " + file.string());
    return false;
  }
  SDL_Surface* shot = m.surface;
  SDL_Surface* owned = nullptr;
  if (m.window) {
    if (!m.frame && !m.softwareWindow) {
      log("RENDER: this renderer cannot read frames back; no screenshot at " + file.string());
      return false;
    }
    owned = SDL_CreateRGBSurfaceWithFormat(0, m.w, m.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (m.frame) SDL_SetRenderTarget(m.ren, m.frame);
    bool ok = owned && SDL_RenderReadPixels(m.ren, nullptr, SDL_PIXELFORMAT_RGBA32, owned->pixels, owned->pitch) == 0;
    if (m.frame) SDL_SetRenderTarget(m.ren, nullptr);
    if (!ok) {
      log("RENDER: cannot read the frame back for " + file.string() + ": " + SDL_GetError());
      if (owned) SDL_FreeSurface(owned);
      return false;
    }
    shot = owned;
  }
  bool ok = IMG_SavePNG(shot, file.string().c_str()) == 0;
  if (!ok) log("RENDER: cannot write screenshot " + file.string() + ": " + IMG_GetError());
  if (owned) SDL_FreeSurface(owned);
  return ok;
}

}  // namespace eng
