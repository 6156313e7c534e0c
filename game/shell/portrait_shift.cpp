#include "game/shell/portrait_shift.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/platform/camera.h"
#include "engine/ui/ui.h"

namespace game {

namespace {
eng::Vec2 screenSize(const eng::Camera& c) { return {float(c.screenWidth()), float(c.screenHeight())}; }
}  // namespace

void PortraitShift::start() {
  portrait_ = false;
  scale_ = {1, 1};
  remember();
  screen_ = screenSize(context().camera());
  if (screen_.y > screen_.x) place(true);
}

void PortraitShift::update() {
  const eng::Vec2 s = screenSize(context().camera());
  const bool p = s.y > s.x;
  if (p != portrait_ || (p && (s.x != screen_.x || s.y != screen_.y))) {
    screen_ = s;
    place(p);
  } else if (p) {
    sizeTexts();  // a text set since (a progress line) may have grown longer
  }
}

// The landscape rectangles and font sizes, which every portrait layout is
// worked out from (so turning the screen back and forth never drifts).
void PortraitShift::remember() {
  rects_.clear();
  texts_.clear();
  for (const std::string& name : objects) {
    eng::Object* o = object().scene().findAny(name);
    if (!o) continue;
    std::vector<eng::Object*> todo{o};
    while (!todo.empty()) {
      eng::Object* cur = todo.back();
      todo.pop_back();
      if (auto* r = cur->getComponent<eng::UIRect>())
        rects_.push_back({r, r->anchoredPosition, r->sizeDelta, cur == o});
      if (auto* t = cur->getComponent<eng::Text>()) texts_.push_back({t, t->fontSize});
      for (const auto& c : cur->children()) todo.push_back(c.get());
    }
  }
}

eng::Vec2 PortraitShift::fitScale() const {
  // The screen in reference pixels of the canvas, fitted as the UI fits it.
  const float px = std::min(screen_.x / eng::kCanvasWidth, screen_.y / eng::kCanvasHeight);
  if (!(px > 0)) return {1, 1};
  float sy = portraitScale;
  if (portraitFit.y > 0) sy = std::min(sy, screen_.y / px / portraitFit.y);
  float sx = std::min(portraitScale, sy * portraitStretch);
  if (portraitFit.x > 0) sx = std::min(sx, screen_.x / px / portraitFit.x);
  if (!std::isfinite(sx) || !(sx > 0)) sx = 1;
  if (!std::isfinite(sy) || !(sy > 0)) sy = 1;
  return {sx, sy};
}

void PortraitShift::place(bool p) {
  scale_ = p ? fitScale() : eng::Vec2{1, 1};
  textScale_ = p ? std::min(scale_.x * portraitTextScale.x, scale_.y * portraitTextScale.y) : 1.0f;
  for (const SavedRect& r : rects_) {
    eng::Vec2 pos = r.position;
    if (p && r.named) {
      pos.x += portraitShift.x;
      pos.y += portraitShift.y;
    }
    r.rect->anchoredPosition = {pos.x * scale_.x, pos.y * scale_.y};
    // A picture keeps its shape (a round button stays round); a plain
    // rectangle (a panel, a choice box) takes the width it is given.
    const eng::Image* img = r.rect->object().getComponent<eng::Image>();
    const float keep = std::min(scale_.x, scale_.y);
    r.rect->sizeDelta = img && img->sprite ? eng::Vec2{r.size.x * keep, r.size.y * keep}
                                           : eng::Vec2{r.size.x * scale_.x, r.size.y * scale_.y};
  }
  portrait_ = p;
  sizeTexts();
}

void PortraitShift::sizeTexts() {
  const float px = std::min(screen_.x / eng::kCanvasWidth, screen_.y / eng::kCanvasHeight);
  const float lineWidth = px > 0 ? portraitLineWidth * screen_.x / px : 0.0f;
  for (const SavedText& s : texts_) {
    int size = int(std::lround(float(s.fontSize) * textScale_));
    if (portrait_ && portraitCharWidth > 0 && lineWidth > 0) {
      // Characters, not bytes: continuation bytes of UTF-8 are not counted.
      size_t chars = 0;
      for (unsigned char c : s.text->shownText()) chars += (c & 0xC0) != 0x80;
      if (chars > 0) {
        const float widest = std::floor(lineWidth / (float(chars) * portraitCharWidth));
        if (float(size) > widest) size = std::max(s.fontSize, int(widest));
      }
    }
    s.text->fontSize = size;
  }
}

void PortraitShift::describe(eng::TypeBuilder<PortraitShift>& t) {
  t.field("objects", &PortraitShift::objects)
      .field("portraitShift", &PortraitShift::portraitShift)
      .field("portraitScale", &PortraitShift::portraitScale)
      .field("portraitFit", &PortraitShift::portraitFit)
      .field("portraitStretch", &PortraitShift::portraitStretch)
      .field("portraitLineWidth", &PortraitShift::portraitLineWidth)
      .field("portraitCharWidth", &PortraitShift::portraitCharWidth)
      .field("portraitTextScale", &PortraitShift::portraitTextScale);
}

}  // namespace game
