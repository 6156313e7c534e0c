// Building one frame's draw list from the active scene: the walk, the sort
// and the culling. Nothing here touches pixels or a drawing library.

#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/platform/camera.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"

namespace eng {

namespace {

// Turns the active scene into a flat, ordered list of draws in target pixels. build walks the
// objects once, gathering sprites and emitters in world_ and images and texts in ui_, and sorts
// each stably. It then searches from the top down for an opaque picture that hides the target, and
// emits only from there on, world entries before UI ones. The add functions make the items and
// drop those that would show nothing. world_ and ui_ hold plain pointers into the scene's
// components, refilled by each build, so the scene must not change while it runs.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Rgba8 toRgba8(const Color& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The smaller ratio wins, so the reference canvas fits both ways: a target twice as wide as the
// reference but just as high still has scale 1.
float canvasScale(int w, int h) {
  return std::min(float(w) / (kReferenceWidth * kPixelsPerUnit), float(h) / (kReferenceHeight * kPixelsPerUnit));
}

// Comparisons with NaN are false, so a NaN box would slip through edge tests written as "is it
// outside"; this check stops it.
bool finite(const PixelRect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// False for a box (turned any way: the half diagonal covers every turn)
// wholly off the target.
bool onTarget(float cx, float cy, float w, float h, int tw, int th) {
  // A 30 x 40 box has r = 25: centred at x = -20 it may still reach the target and is kept, at x =
  // -26 it is dropped.
  float r = 0.5f * std::sqrt(w * w + h * h);
  return std::isfinite(cx) && std::isfinite(cy) &&
         !(cx + r < 0 || cy + r < 0 || cx - r > float(tw) || cy - r > float(th));
}

}  // namespace

DrawListBuilder::Placement DrawListBuilder::place(const SpriteRenderer& r, const Vec3& position, const Camera& cam,
                                                  int w, int h) {
  Placement p;
  const Object& o = r.object();
  Vec3 scale = o.lossyScale();
  float upp = cam.unitsPerPixel();
  Vec3 c = cam.worldToScreen(position + Vec3(r.drawOffset, 0.0f));
  // Sizes are made positive here, and mirroring travels separately in the flip flags, taken from
  // the sign of the object's scale. At 0.01 units per pixel, a sprite 2 units wide at scale -1
  // becomes 200 pixels wide with flipX set.
  float pw = r.sprite->worldSize().x * std::fabs(scale.x * r.drawScale) / upp;
  float ph = r.sprite->worldSize().y * std::fabs(scale.y * r.drawScale) / upp;
  // Written as a negation so that NaN is refused too. The placement returned has visible still
  // false, which keeps the sprite out of both the cover test and the list.
  if (!(pw > 0) || !(ph > 0)) return p;
  p.flipX = scale.x < 0;
  p.flipY = scale.y < 0;
  // World angles turn counter-clockwise with y up; the target turns clockwise with y down.
  p.angle = -double(o.eulerAngles().z);
  p.dst = PixelRect{c.x - pw * 0.5f, c.y - ph * 0.5f, pw, ph};
  p.visible = onTarget(c.x, c.y, pw, ph, w, h);
  return p;
}

namespace {

// True when the picture, unturned and at full alpha, hides the whole target.
bool coversTarget(const DrawListBuilder::Placement& p, const Sprite& s, const Color& c, int w, int h) {
  // Alpha is compared as the byte that is drawn: 0.999 rounds to 255 and counts as full, 0.99
  // gives 252 and does not.
  if (!p.visible || !s.opaque() || s.broken() || toByte(c.a) != 255) return false;
  // Whole turns such as 360 or -720 degrees count as unturned. Other angles, even 180, are not
  // treated as covering, which only costs drawing what lies below.
  if (std::fabs(std::fmod(p.angle, 360.0)) > 1e-3) return false;
  return p.dst.x <= 0 && p.dst.y <= 0 && p.dst.x + p.dst.w >= float(w) && p.dst.y + p.dst.h >= float(h);
}

void addSprite(const SpriteRenderer& r, const DrawListBuilder::Placement& p, DrawList& out) {
  if (!p.visible || !finite(p.dst) || !std::isfinite(p.angle)) return;
  DrawItem d;
  d.kind = DrawItem::Kind::Picture;
  d.sprite = &r.sprite;
  d.dst = p.dst;
  d.angle = p.angle;
  d.flipX = p.flipX;
  d.flipY = p.flipY;
  d.colour = toRgba8(r.color);
  d.opaque = r.sprite->opaque();
  d.needW = p.dst.w;
  d.needH = p.dst.h;
  out.items.push_back(d);
}

void addParticles(const ParticleEmitter& e, const Camera& cam, int w, int h, DrawList& out) {
  float upp = cam.unitsPerPixel();
  // A lifetime of zero or less would make the age fraction below divide by zero or run backwards.
  float life = e.lifetime > 0 ? e.lifetime : 1.0f;
  float aspect = 1.0f, needW = 0, needH = 0;
  const bool withSprite = e.sprite && !e.sprite->empty();
  if (withSprite) {
    aspect = float(e.sprite->width()) / float(e.sprite->height());
    // Taken from the emitter's settings and not from the live particles, so every particle of a
    // burst asks for the same picture size, however far it has shrunk.
    float most = std::max(e.startSize, e.endSize) / upp;  // the larger side of the largest particle
    // The larger side gets the full size: at 80 pixels, a 200 x 100 picture needs 80 x 40 and a
    // 100 x 200 one needs 40 x 80.
    needW = aspect >= 1 ? most : most * aspect;
    needH = aspect >= 1 ? most / aspect : most;
  }
  for (const auto& p : e.particles()) {
    float t = std::clamp(p.age / life, 0.0f, 1.0f);
    float size = (e.startSize + (e.endSize - e.startSize) * t) / upp;
    if (size <= 0) continue;
    // The size is the particle's larger side.
    float pw = aspect >= 1 ? size : size * aspect, ph = aspect >= 1 ? size / aspect : size;
    Vec3 c = cam.worldToScreen(Vec3(p.pos, 0.0f));
    DrawItem d;
    d.kind = DrawItem::Kind::Particle;
    d.sprite = withSprite ? &e.sprite : nullptr;
    d.dst = PixelRect{c.x - pw * 0.5f, c.y - ph * 0.5f, pw, ph};
    d.colour = toRgba8(lerp(e.startColor, e.endColor, t));
    // Unlike a sprite, a particle whose alpha rounds to 0 is dropped.
    if (d.colour.a == 0 || !finite(d.dst) || !onTarget(c.x, c.y, pw, ph, w, h)) continue;
    d.needW = needW;
    d.needH = needH;
    out.items.push_back(d);
  }
}

void addImage(const Image& img, const UIRect& rect, int w, int h, DrawList& out) {
  // Without a fill method the amount is ignored, so an image whose fillAmount is 0 is still drawn
  // whole.
  float fill = img.fillMethod == Image::Fill::None ? 1.0f : std::clamp(img.fillAmount, 0.0f, 1.0f);
  if (!(fill > 0.0f)) return;  // also refuses NaN
  UIRect::ScreenRect r = rect.screenRect({float(w), float(h)});
  if (!(r.w > 0) || !(r.h > 0)) return;
  DrawItem d;
  d.kind = DrawItem::Kind::Image;
  d.colour = toRgba8(img.color);
  d.dst = PixelRect{r.x, r.y, r.w, r.h};
  if (d.colour.a == 0 || !finite(d.dst)) return;
  // UI boxes are never turned, so their plain edges are enough here, without the half diagonal
  // used for world draws.
  if (r.x + r.w < 0 || r.y + r.h < 0 || r.x > float(w) || r.y > float(h)) return;
  // Set even when the image has no sprite, so whoever draws the item must also test the shared
  // pointer behind it. Particles without a usable sprite carry null here instead.
  d.sprite = &img.sprite;
  d.opaque = img.sprite && img.sprite->opaque();
  d.needW = r.w;
  d.needH = r.h;
  d.fill = img.fillMethod == Image::Fill::Radial       ? DrawItem::Fill::Radial
           : img.fillMethod == Image::Fill::Horizontal ? DrawItem::Fill::Horizontal
                                                       : DrawItem::Fill::None;
  d.fillAmount = fill;
  out.items.push_back(d);
}

void addText(const Text& t, const UIRect& rect, int w, int h, DrawList& out) {
  if (t.text.empty() || t.fontSize <= 0) return;
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.colour = toRgba8(t.color);
  if (d.colour.a == 0) return;
  // Text follows the canvas scale: size 24 at scale 1.5 is 36 pixels. The lower bound keeps tiny
  // targets from rounding to 0, as size 20 at scale 0.02 would (0.4).
  d.fontPixels = std::clamp(int(std::lround(float(t.fontSize) * canvasScale(w, h))), 1, 1000);
  UIRect::ScreenRect r = rect.screenRect({float(w), float(h)});
  d.dst = PixelRect{r.x, r.y, r.w, r.h};
  d.text = t.shownText();
  d.align = t.align == Text::Align::Left    ? DrawItem::Align::Left
            : t.align == Text::Align::Right ? DrawItem::Align::Right
                                            : DrawItem::Align::Center;
  out.items.push_back(d);
}

}  // namespace

void DrawListBuilder::build(Scene& scene, const Camera& camera, int w, int h, DrawList& out) {
  out.clear();
  out.width = w;
  out.height = h;
  world_.clear();
  ui_.clear();
  scene.forEach([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    const UIRect* rect = nullptr;
    for (const auto& c : o.components()) {
      // Destroyed or disabled components are skipped before their kind is acted on. The
      // static_casts below have no run-time check: they rely on each component's drawKind()
      // matching its real class.
      if (c->drawKind() == Component::DrawKind::None || c->isDestroyed() || !c->enabled()) continue;
      Component* p = c.get();
      switch (p->drawKind()) {
        case Component::DrawKind::None: break;
        case Component::DrawKind::Sprite: {
          auto* s = static_cast<SpriteRenderer*>(p);
          if (!s->sprite || s->sprite->empty()) break;
          // Where it lands is worked out once: for the sort, the cover test and the list.
          const Vec3 at = o.position();
          world_.push_back({s->sortingOrder, at.z, s, nullptr, place(*s, at, camera, w, h)});
          break;
        }
        case Component::DrawKind::Particles: {
          auto* e = static_cast<ParticleEmitter*>(p);
          if (!e->particles().empty()) world_.push_back({e->sortingOrder, o.position().z, nullptr, e, {}});
          break;
        }
        case Component::DrawKind::Image: {
          auto* img = static_cast<Image*>(p);
          // Looked up at the object's first image or text and reused for its others. Without a
          // UIRect there is no place on the target, and nothing is listed.
          if (!rect) rect = o.getComponent<UIRect>();
          if (rect) ui_.push_back({img->order, img, nullptr, rect});
          break;
        }
        case Component::DrawKind::Text: {
          auto* t = static_cast<Text*>(p);
          if (!rect) rect = o.getComponent<UIRect>();
          if (rect) ui_.push_back({t->order, nullptr, t, rect});
          break;
        }
      }
    }
  });
  // Stable sorts keep hierarchy order among equals.
  std::stable_sort(world_.begin(), world_.end(), [](const WorldEntry& a, const WorldEntry& b) {
    // The sorting order outranks depth: a sprite of order 1 is drawn over one of order 0 even when
    // it lies farther away.
    if (a.order != b.order) return a.order < b.order;
    return a.z > b.z;  // farther from the camera (at z = -10, looking to +z) first
  });
  std::stable_sort(ui_.begin(), ui_.end(), [](const UiEntry& a, const UiEntry& b) { return a.order < b.order; });

  // What lies under an opaque picture that hides the whole target is left
  // out (and so never decoded), the background colour included: the topmost
  // such world sprite or UI image is where drawing starts.
  size_t firstWorld = 0, firstUi = 0;
  bool covered = false;
  // Runs from the topmost entry down, so the first hit leaves out the most. The decrement sits in
  // the condition because an unsigned index cannot go below 0.
  for (size_t i = ui_.size(); i-- > 0 && !covered;) {
    const Image* img = ui_[i].image;
    if (!img || !img->sprite || img->sprite->empty() || !img->sprite->opaque() || toByte(img->color.a) != 255) continue;
    // A partly filled image leaves some of the target open, so it hides nothing for certain. The
    // negated comparison refuses a NaN amount as well.
    if (img->fillMethod != Image::Fill::None && !(img->fillAmount >= 1.0f)) continue;
    UIRect::ScreenRect r = ui_[i].rect->screenRect({float(w), float(h)});
    if (r.x <= 0 && r.y <= 0 && r.x + r.w >= float(w) && r.y + r.h >= float(h)) {
      covered = true;
      // UI lies over the whole world, so every world entry is skipped, along with the UI entries
      // below i. With 40 world entries and a cover at index 2 of 5 UI entries, only UI entries 2,
      // 3 and 4 are drawn.
      firstWorld = world_.size();
      firstUi = i;
    }
  }
  // Reached with work to do only when no UI image covers. firstUi then stays 0, since all UI is
  // drawn over the world. Emitters have a null sprite and never count as a cover.
  for (size_t i = world_.size(); i-- > 0 && !covered;) {
    const SpriteRenderer* sr = world_[i].sprite;
    if (sr && coversTarget(world_[i].placement, *sr->sprite, sr->color, w, h)) {
      covered = true;
      firstWorld = i;
    }
  }
  // A covering picture overwrites every pixel, so the clear is needed only without one. It has to
  // be the first item, or it would wipe out earlier draws.
  if (!covered) {
    DrawItem clear;
    clear.kind = DrawItem::Kind::Clear;
    clear.colour = toRgba8(scene.background());
    clear.dst = PixelRect{0, 0, float(w), float(h)};
    out.items.push_back(clear);
  }
  for (size_t i = firstWorld; i < world_.size(); ++i) {
    if (world_[i].sprite)
      addSprite(*world_[i].sprite, world_[i].placement, out);
    else
      addParticles(*world_[i].emitter, camera, w, h, out);
  }
  for (size_t i = firstUi; i < ui_.size(); ++i) {
    if (ui_[i].image)
      addImage(*ui_[i].image, *ui_[i].rect, w, h, out);
    else
      addText(*ui_[i].text, *ui_[i].rect, w, h, out);
  }
}

}  // namespace eng
