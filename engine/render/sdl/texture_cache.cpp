// The textures of pictures: made, kept, reused and freed.

#include "engine/render/sdl/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/heap.h"
#include "engine/render/decode_queue.h"
#include "engine/render/render_backend.h"
#include "engine/render/sdl/software_blend.h"
#include "engine/render/sprite.h"

namespace eng {

namespace {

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

SDL_Texture* TextureSerials::stamp(SDL_Texture* tex) {
  if (tex) SDL_SetTextureUserData(tex, reinterpret_cast<void*>(++last_));
  return tex;
}

void TextureCache::setRenderer(SDL_Renderer* renderer, bool software, Uint32 format, Uint32 opaque) {
  ren = renderer;
  softwareWindow = software;
  textureFormat = format;
  opaqueFormat = opaque;
}

void TextureCache::setDecodeQueue(std::shared_ptr<DecodeQueue> q) {
  queue = std::move(q);
  if (queue) queue->setFormats(textureFormat, opaqueFormat);
}

void TextureCache::clear() {
  for (auto& [k, e] : textures)
    if (e.tex) SDL_DestroyTexture(e.tex);
  textures.clear();
  if (spare) SDL_DestroyTexture(spare);
  spare = nullptr;
}

bool TextureCache::makeTexture(Sprite& s, Entry& e, const SDL_FRect* at) {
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
  tex = serials.stamp(tex);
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

SDL_Rect TextureCache::shownPart(const SDL_FRect& at, int pw, int ph, int kMargin) const {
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

long long TextureCache::makeAhead(const std::shared_ptr<Sprite>& s) {
  if (!s || s->empty() || s->broken()) return 0;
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
  Entry fresh;
  Entry& e = it != textures.end() ? it->second : fresh;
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

SDL_Texture* TextureCache::texture(const std::shared_ptr<Sprite>& s, float needW, float needH, const Entry** info,
                                   const SDL_FRect* at) {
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
    Entry e;
    e.sprite = s;
    e.generation = s->generation();
    if (!makeTexture(*s, e, at)) return nullptr;
    it = textures.emplace(s.get(), e).first;
  }
  Entry& e = it->second;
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

void TextureCache::purge(long long keepFrames) {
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
}

void TextureCache::dropReleased() {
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

void TextureCache::giveUp(SDL_Texture* tex) {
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

SDL_Texture* TextureCache::reusedTexture(Uint32 format, SDL_Rect& part, int pw, int ph, const Entry& forEntry) {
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
    Entry& other = it->second;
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

void TextureCache::dropSpare(long long olderThan) {
  if (spare && frameNo - spareSince > olderThan) {
    SDL_DestroyTexture(spare);
    spare = nullptr;
  }
}

}  // namespace eng
