#pragma once
// One frame's drawing as plain data: what is drawn, where on the target (in
// pixels, y down), in which order, already culled to the target. The engine
// builds it from the scene (buildDrawList); a backend turns it into pixels
// and knows nothing of scenes, objects or components.
//
// Order is the list's order: world sprites and particles (sorting order,
// then depth farther first, then hierarchy order), then UI images and texts
// (their order, then hierarchy order). What lies wholly off the target, or
// under an opaque picture that hides the whole target, is not in the list.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Scene;
class Camera;
class Sprite;
class SpriteRenderer;
class ParticleEmitter;
class Image;
class Text;
class UIRect;

struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Rgba8&) const = default;
};

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;  // top-left, y down
};

struct DrawItem {
  enum class Kind : uint8_t {
    Clear,     // the whole target in `colour` (opaque)
    Picture,   // `sprite` over `dst`, turned by `angle`, flipped, tinted by `colour`
    Particle,  // as Picture; without a sprite (or one that cannot be drawn) a soft disc
    Image,     // a UI image: `sprite` (or, without one, a plain rectangle) filled by `fill`
    Text,      // `text` in `fontPixels`, aligned inside `dst`
  };
  enum class Fill : uint8_t { None, Horizontal, Radial };
  enum class Align : uint8_t { Left, Center, Right };

  Kind kind = Kind::Picture;
  // The picture (Picture, Particle, Image). Points into the component that
  // asked for the draw; valid while the frame is drawn.
  const std::shared_ptr<Sprite>* sprite = nullptr;
  PixelRect dst;
  double angle = 0;  // degrees, clockwise on the target
  bool flipX = false, flipY = false;
  Rgba8 colour;         // tint with alpha. A fully transparent picture stays
                        // in the list: its texture is made before it fades in.
  bool opaque = false;  // the picture has no transparent pixel
  // Pixels the picture is shown over at its largest (a particle burst's
  // biggest particle): the size its pixels are kept at.
  float needW = 0, needH = 0;
  Fill fill = Fill::None;  // Image
  float fillAmount = 1;    // Image: 0..1 of the picture shown
  std::string_view text;   // Text; points into the component
  int fontPixels = 0;      // Text
  Align align = Align::Center;
};

struct DrawList {
  int width = 0, height = 0;  // pixels of the target the list was built for
  std::vector<DrawItem> items;
  void clear() { items.clear(); }
};

// Fills `out` with the active scene's drawing for a `width` x `height`
// target seen through `camera`. The containers are kept from frame to
// frame (a steady frame allocates nothing once they have grown).
class DrawListBuilder {
 public:
  void build(Scene& scene, const Camera& camera, int width, int height, DrawList& out);

  // Where a sprite lands on the target, its turn and flip.
  struct Placement {
    PixelRect dst;
    double angle = 0;
    bool flipX = false, flipY = false;
    bool visible = false;
  };

 private:
  static Placement place(const SpriteRenderer& r, const Vec3& position, const Camera& cam, int w, int h);
  struct WorldEntry {
    int order;
    float z;
    const SpriteRenderer* sprite;
    const ParticleEmitter* emitter;
    Placement placement;  // sprites only
  };
  struct UiEntry {
    int order;
    const Image* image;
    const Text* text;
    const UIRect* rect;
  };
  std::vector<WorldEntry> world_;
  std::vector<UiEntry> ui_;
};

}  // namespace eng
