#include "game/toyroom/set_gift_image.h"

#include "engine/platform/camera.h"
#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/core/registry.h"

namespace game {

void SetGiftImage::start() {
  const eng::Camera& cam = context().camera();
  screen_width = float(cam.screenWidth());
  screen_height = float(cam.screenHeight());
  setImage();
}

void SetGiftImage::setImage() {
  const eng::Camera& cam = context().camera();
  // The top-right corner of the screen. Screen y runs downwards here, so
  // that corner is (width, 0); `screen_height` is kept with the width as the
  // screen size taken at start.
  const eng::Vec3 c = cam.screenToWorld({screen_width, 0, cam.nearClipPlane()});
  eng::Vec3 e{0, 0, 0};
  if (auto* sr = object().getComponent<eng::SpriteRenderer>()) e = sr->bounds().extents;
  object().setPosition({c.x - e.x, -c.y - e.y, c.z});
}

void SetGiftImage::describe(eng::TypeBuilder<SetGiftImage>&) {}

}  // namespace game
