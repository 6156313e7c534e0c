// Pictures and the sprite renderer. A sprite keeps its decoded pixels as an
// SDL surface in RGBA; textures are made later by whichever renderer draws it,
// so pictures load with no video subsystem at all (logic tests, benchmarks).

#include "engine/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/object.h"

namespace eng {

Sprite::Sprite(std::string path, int width, int height, void* texture)
    : path_(std::move(path)), width_(width), height_(height), texture_(texture) {}

Sprite::~Sprite() {
  if (texture_) SDL_FreeSurface(static_cast<SDL_Surface*>(texture_));
}

std::shared_ptr<Sprite> emptySprite(const std::string& path) { return std::make_shared<Sprite>(path, 0, 0, nullptr); }

std::shared_ptr<Sprite> loadSpriteFile(const std::filesystem::path& file, const std::string& path) {
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) {
    log("RENDER: cannot decode picture " + path + " (" + file.string() + "): " + IMG_GetError());
    return emptySprite(path);
  }
  // One pixel layout for every picture keeps blending and read-back simple.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) {
    log("RENDER: cannot convert picture " + path + ": " + SDL_GetError());
    return emptySprite(path);
  }
  if (rgba->w <= 0 || rgba->h <= 0) {
    SDL_FreeSurface(rgba);
    log("RENDER: picture " + path + " has no pixels");
    return emptySprite(path);
  }
  SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_BLEND);
  return std::make_shared<Sprite>(path, rgba->w, rgba->h, rgba);
}

Bounds SpriteRenderer::bounds() const {
  Bounds b;
  const Object& o = object();
  b.center = o.position();
  if (!sprite || sprite->empty()) return b;
  Vec3 scale = o.lossyScale();
  float w = std::fabs(sprite->worldSize().x * scale.x);
  float h = std::fabs(sprite->worldSize().y * scale.y);
  float angle = glm::radians(o.eulerAngles().z);
  float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
  b.extents = Vec3((w * c + h * s) * 0.5f, (w * s + h * c) * 0.5f, 0.0f);
  return b;
}

}  // namespace eng
