// Texts as textures, and the fonts they are rendered with.

#include "engine/render/sdl/text_cache.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/asset_files.h"
#include "engine/render/sdl/texture_cache.h"

namespace eng {

namespace {

// The system's font folder, and the fonts tried in it in order. A build for
// a host without one (the web page) packs the font with its assets and says
// where (KIDSORT_FONT_FOLDER).
#ifdef KIDSORT_FONT_FOLDER
constexpr const char* kFontFolder = KIDSORT_FONT_FOLDER;
#else
constexpr const char* kFontFolder = "/usr/share/fonts";
#endif
constexpr const char* kFontFiles[] = {"truetype/dejavu/DejaVuSans-Bold.ttf", "truetype/dejavu/DejaVuSans.ttf"};
constexpr long long kTextCacheFrames = 120;  // a text not drawn for this long is freed

}  // namespace

TTF_Font* TextCache::font(int px) {
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  if (!ttfInit_) {
    if (TTF_Init() != 0) {
      if (!fontMissingLogged_) log(std::string("RENDER: cannot start the font library: ") + TTF_GetError());
      fontMissingLogged_ = true;
      fonts_[px] = nullptr;
      return nullptr;
    }
    ttfInit_ = true;
  }
  TTF_Font* f = nullptr;
  for (const char* file : kFontFiles)
    if (SDL_RWops* in = openAsset(AssetFile(kFontFolder, file)))
      if ((f = TTF_OpenFontRW(in, 1, px))) break;
  if (!f && !fontMissingLogged_) {
    log("RENDER: no font found (install fonts-dejavu-core); texts are not drawn");
    fontMissingLogged_ = true;
  }
  fonts_[px] = f;
  return f;
}

const TextCache::Entry* TextCache::text(std::string_view s, int px, DrawItem::Align align, long long frame) {
  textKey_.assign(s);
  auto key = std::make_pair(std::move(textKey_), px * 4 + int(align));
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    Entry e;
    if (TTF_Font* f = font(px)) {
      TTF_SetFontWrappedAlign(f, align == DrawItem::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                 : align == DrawItem::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
      // Rendered white and tinted when drawn, so a fading text is not rendered again.
      SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, key.first.c_str(), SDL_Color{255, 255, 255, 255}, 0);
      if (!surf) {
        log("RENDER: cannot draw the text " + quoteForLog(key.first) + ": " + TTF_GetError());
      } else {
        e.tex = serials_.stamp(SDL_CreateTextureFromSurface(ren_, surf));
        e.w = surf->w;
        e.h = surf->h;
        SDL_FreeSurface(surf);
        if (e.tex) SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
      }
    }
    it = texts_.emplace(std::move(key), e).first;
  } else {
    textKey_ = std::move(key.first);  // keeps its buffer for the next lookup
  }
  it->second.used = frame;
  return &it->second;
}

void TextCache::purge(long long frame) {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame - it->second.used > kTextCacheFrames) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextCache::clear() {
  for (auto& [k, e] : texts_)
    if (e.tex) SDL_DestroyTexture(e.tex);
  texts_.clear();
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  if (ttfInit_) TTF_Quit();
  ttfInit_ = false;
}

}  // namespace eng
