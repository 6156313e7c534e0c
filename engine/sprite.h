#pragma once
// Sprites (pictures at 100 pixels per world unit) and the sprite renderer.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

constexpr float kPixelsPerUnit = 100.0f;

// A loaded picture. An empty sprite (missing file) has size 0 and draws nothing.
class Sprite {
 public:
  Sprite(std::string path, int width, int height, void* texture);
  ~Sprite();
  const std::string& path() const { return path_; }  // resource path without extension
  int width() const { return width_; }                // pixels
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  Vec2 worldSize() const { return {width_ / kPixelsPerUnit, height_ / kPixelsPerUnit}; }
  void* texture() const { return texture_; }  // backend handle (SDL_Surface*); engine internal

 private:
  std::string path_;
  int width_, height_;
  void* texture_;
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

// Loads a PNG file as a sprite named `path` (resources.cpp calls this). A file
// that cannot be decoded gives an empty sprite and one log line.
std::shared_ptr<Sprite> loadSpriteFile(const std::filesystem::path& file, const std::string& path);
std::shared_ptr<Sprite> emptySprite(const std::string& path);

class SpriteRenderer : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color;        // tint with alpha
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

}  // namespace eng
