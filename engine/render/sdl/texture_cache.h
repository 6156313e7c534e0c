#pragma once
// The textures of pictures: made from decoded pixels on first use or ahead
// of it, kept while drawn now and then, freed when not, with big ones given
// up kept as a spare for the next picture of their size.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace eng {

struct DrawCost;
class DecodeQueue;
class Sprite;

// Texture addresses are reused: a serial set on each new texture (its user
// data) tells it from an old one at the same address.
class TextureSerials {
 public:
  // Returns `tex` (which may be null) stamped with the next serial.
  SDL_Texture* stamp(SDL_Texture* tex);

 private:
  uintptr_t last_ = 0;
};

class TextureCache {
 public:
  // A picture's texture not drawn for this long is freed, 30 s at 60 frames a second.
  static constexpr long long kKeepFrames = 1800;
  // A big texture given up is kept this long for a picture of its size (see
  // spare), and a big texture not drawn for this long may be taken for one.
  static constexpr long long kSpareFrames = 600;

  struct Entry {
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

  // Counts what it makes into `cost` (the frame's); stamps textures with `serials`.
  TextureCache(DrawCost& cost, TextureSerials& serials) : cost(cost), serials(serials) {}
  ~TextureCache() { clear(); }
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Textures are made by `renderer` in `textureFormat` (`opaqueFormat` for
  // opaque pictures); `softwareWindow`: drawn by software into a window's
  // image, where textures are kept readable and big ones reused.
  void setRenderer(SDL_Renderer* renderer, bool softwareWindow, Uint32 textureFormat, Uint32 opaqueFormat);
  // Pixels of the render target (for the part of a big picture it shows).
  void setTargetSize(int width, int height) {
    w = width;
    h = height;
  }
  // The frame being drawn (textures note when they were last drawn).
  void setFrame(long long frame) { frameNo = frame; }
  // Window runs: bigger decodes happen on this queue's worker, off the frame.
  void setDecodeQueue(std::shared_ptr<DecodeQueue> q);

  // The texture of `s` for drawing it over `needW` x `needH` pixels, made
  // (decoding at once if need be) on its first use; null when it has none.
  // `at` is where an unturned, unflipped picture is drawn, for keeping only
  // the part the window shows; null when the whole picture may be needed.
  SDL_Texture* texture(const std::shared_ptr<Sprite>& s, float needW, float needH, const Entry** info = nullptr,
                       const SDL_FRect* at = nullptr);
  // Makes the texture of `s`, whose decode ahead has finished, before its
  // first draw. Returns the pixels made (0: nothing made).
  long long makeAhead(const std::shared_ptr<Sprite>& s);
  // Frees the textures of pictures not drawn for `keepFrames` frames (0:
  // every one the last frame did not draw, those the scene names too).
  void purge(long long keepFrames);
  // Frees the textures of pictures released or gone.
  void dropReleased();
  // Destroys the spare when it was given up more than `olderThan` frames ago.
  void dropSpare(long long olderThan);
  // Now and then: frees the textures not drawn for kKeepFrames (those the
  // scene names wait for its end), and a spare older than kSpareFrames.
  void tidy() {
    purge(kKeepFrames);
    dropSpare(kSpareFrames);
  }
  // Destroys every texture (before the renderer that made them goes).
  void clear();

 private:
  // Keeps the part of the picture around `at` (see shownPart) with a margin
  // of keptMargin(): the same whether it is made ahead or where it is drawn,
  // so the backgrounds' textures all come out one size (see spare).
  bool makeTexture(Sprite& s, Entry& e, const SDL_FRect* at = nullptr);
  // The part of a pw x ph picture drawn over `at` that lies on the target,
  // with a margin; the whole picture when that is most of it.
  SDL_Rect shownPart(const SDL_FRect& at, int pw, int ph, int margin = 2) const;
  // Destroys a picture texture, or keeps it as the spare.
  void giveUp(SDL_Texture* tex);
  // A texture in `format` for the `part` of a pw x ph picture whose pixels
  // are already in memory (the spare, or one of a picture not drawn for a
  // while, which then gives it up); null when there is none. One a few
  // pixels bigger serves too: the part grows to its size, within the
  // picture (a part made where it is drawn and one made ahead differ by
  // the rounding of where it lies).
  SDL_Texture* reusedTexture(Uint32 format, SDL_Rect& part, int pw, int ph, const Entry& forEntry);

  DrawCost& cost;
  TextureSerials& serials;
  SDL_Renderer* ren = nullptr;
  bool softwareWindow = false;
  Uint32 textureFormat = SDL_PIXELFORMAT_RGBA32;  // pixel layout of picture textures
  Uint32 opaqueFormat = SDL_PIXELFORMAT_RGBA32;   // and of opaque ones
  int w = 1024, h = 768;                          // pixels of the render target
  long long frameNo = 0;
  std::shared_ptr<DecodeQueue> queue;  // window runs: bigger decodes happen off the frame
  std::unordered_map<const Sprite*, Entry> textures;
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
};

}  // namespace eng
