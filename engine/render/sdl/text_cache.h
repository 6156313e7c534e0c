#pragma once
// Texts as textures: fonts opened by pixel size through SDL2_ttf, each text
// rendered once (white, tinted when drawn) and kept while it is drawn.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/draw_list.h"

namespace eng {

class TextureSerials;

class TextCache {
 public:
  struct Entry {
    SDL_Texture* tex = nullptr;  // nullptr: the text cannot be drawn (logged once)
    int w = 0, h = 0;
    long long used = 0;
  };

  // Stamps the textures it makes with `serials`.
  explicit TextCache(TextureSerials& serials) : serials_(serials) {}
  ~TextCache() { clear(); }
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Texts are made by `renderer`.
  void setRenderer(SDL_Renderer* renderer) { ren_ = renderer; }
  // The texture of `s` at `px` pixels a line, lines aligned by `align`,
  // made on first use; drawn in frame `frame`.
  const Entry* text(std::string_view s, int px, DrawItem::Align align, long long frame);
  // Frees the texts not drawn for a while, as of frame `frame`.
  void purge(long long frame);
  // Destroys every text and closes the fonts (before the renderer goes).
  void clear();

 private:
  TTF_Font* font(int px);

  TextureSerials& serials_;
  SDL_Renderer* ren_ = nullptr;
  bool ttfInit_ = false;
  bool fontMissingLogged_ = false;
  std::map<int, TTF_Font*> fonts_;  // by pixel size
  std::map<std::pair<std::string, int>, Entry> texts_;
  std::string textKey_;  // reused for lookups
};

}  // namespace eng
