#pragma once
// Sprites and the sprite renderer. A picture's world size is its pixel size
// over its own density (pixels per world unit, from the file; 100 when the
// file does not say), so the art can be drawn finer without moving anything.
//
// A sprite knows its size from its file's header as soon as it is loaded;
// its pixels are decoded only when something draws it (or asks for them
// ahead, see Resources), at no more pixels than it is shown at. Headless
// runs that draw nothing never decode a pixel.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/decode_queue.h"

namespace eng {

// Pixels of the reference screen per world unit: the layout unit (the 4:3
// reference area is 2048 x 1536 of them), and the density of a picture that
// does not give its own.
constexpr float kPixelsPerUnit = kDefaultPixelsPerUnit;

// A picture. An empty sprite (missing or unusable file) has size 0 and draws nothing.
class Sprite : public std::enable_shared_from_this<Sprite> {
 public:
  // A picture of `width` x `height` pixels decoded from `file` when needed,
  // `pixelsPerUnit` of them to a world unit.
  Sprite(std::string path, int width, int height, AssetFile file = {}, bool opaque = false,
         float pixelsPerUnit = kPixelsPerUnit);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  const std::string& path() const { return path_; }  // resource path without extension
  int width() const { return width_; }               // pixels of the picture itself
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vec2 worldSize() const { return {width_ / pixelsPerUnit_, height_ / pixelsPerUnit_}; }

  // --- pixels (engine internal: resources and drawing) -----------------------
  const AssetFile& file() const { return file_; }
  // Every pixel fully opaque: known from the header, or learned at a decode.
  bool opaque() const { return opaque_; }
  // A decode failed (logged once); the picture keeps its size and draws nothing.
  bool broken() const { return broken_; }
  // Pixels decoded and not yet turned into a texture (may be empty).
  Pixels& pixels() { return pixels_; }
  // The pixel size that covers `w` x `h` shown pixels: never more than the
  // picture's own, never less than one. A size within a hair of a smaller
  // copy's (see kCopiesChunk) is that copy's own, so it decodes without
  // scaling and is drawn as a plain copy.
  void fitSize(float w, float h, int& outW, int& outH) const;
  // The smaller copies, from the full picture's header (no file is read
  // here). Decodes then read the smallest copy that has the pixels asked
  // for; a copy that turns out missing or damaged is one log line, and the
  // picture's decodes go to the full file from then on.
  void setCopies(uint32_t family, std::vector<int> divisors);
  // The divisor of the file a decode of w x h pixels reads (1: the full picture).
  int sourceFor(int w, int h) const;
  // Asks `queue` to decode at w x h ahead of use, unless pixels, a texture or
  // a pending decode of at least that size exist already.
  void requestDecode(const std::shared_ptr<DecodeQueue>& queue, int w, int h);
  // Pixels of at least w x h now: a pending decode that big is finished (or
  // waited for), otherwise the file is decoded on this thread. False when
  // the picture cannot be decoded.
  // The pixels come in the given SDL layouts (see decodePicture).
  bool decodeNow(int w, int h, unsigned alphaFormat = kRgba32, unsigned opaqueFormat = kRgba32);
  // Takes a finished pending decode, if any; true when new pixels arrived.
  bool pollDecode();
  bool decodePending() const { return job_ != nullptr; }
  // Pixels of the pending decode as asked for (0: none).
  long long pendingPixels() const;
  // A pending decode has finished (pollDecode() takes it without waiting).
  bool decodeReady() const;
  // Size of the texture last made from these pixels (0 x 0: none). Kept by the renderer.
  int shownWidth = 0, shownHeight = 0;
  // Named by an object of the scene shown now: it may appear at any moment
  // (a loading overlay, a reward), so its texture is kept while the scene
  // lasts even when it has not been drawn for a while. Set at each scene change.
  bool keptByScene = false;
  // Drops pixels, pending decode and (through the generation) the texture;
  // the next draw decodes again.
  void release();
  unsigned generation() const { return generation_; }

 private:
  // Takes a decode's result; true when it came from a copy that failed, so
  // the caller decodes the full picture instead.
  bool adopt(DecodeResult r, const CopyCheck& from);
  AssetFile sourceFile(int divisor) const;
  CopyCheck sourceCheck(int divisor) const;
  void submit(int w, int h);

  std::string path_;
  int width_, height_;
  float pixelsPerUnit_;
  AssetFile file_;
  bool opaque_ = false;
  bool broken_ = false;
  uint32_t family_ = 0;
  std::vector<int> copies_;  // divisors of the copies, biggest (smallest copy) first; emptied when one fails
  Pixels pixels_;
  std::shared_ptr<DecodeQueue> queue_;
  std::shared_ptr<DecodeQueue::Job> job_;
  unsigned generation_ = 0;
};

// Axis-aligned box in world units.
struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};  // half size
  Vec3 size() const { return extents * 2.0f; }
  bool contains(const Vec2& p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
};

// A sprite named `path` for a PNG file (resources.cpp calls this). Only the
// header is read. A file that is not a usable picture (not a PNG, a damaged
// header, over the size limit) gives an empty sprite and one log line.
std::shared_ptr<Sprite> loadSpriteFile(const AssetFile& file, const std::string& path);
std::shared_ptr<Sprite> emptySprite(const std::string& path);

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() : Component(DrawKind::Sprite) {}
  std::shared_ptr<Sprite> sprite;
  Color color;  // tint with alpha
  int sortingOrder = 0;
  // Drawing only: the picture is drawn this much larger and this far (world
  // units) from the object's place. Nothing but the renderer reads these, so
  // a bounce or a shake (animation keys drawScale / drawOffset) never moves
  // what the game measures: the transform, the bounds, the colliders.
  float drawScale = 1.0f;
  Vec2 drawOffset{0, 0};

  // World bounds: the picture's size times the world scale, rotated, as an
  // axis-aligned box around the object's world position.
  Bounds bounds() const;
  void setSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
  std::string spritePath() const { return sprite ? sprite->path() : std::string(); }
};

// Registers SpriteRenderer with the scene loader.
void registerSpriteComponents();

}  // namespace eng
