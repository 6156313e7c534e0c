#pragma once
// PortraitShift: lays a group of UI objects out again on a portrait screen
// (taller than wide). The scene places them for a landscape screen; on a
// portrait one each named object's rectangle moves by `portraitShift`
// (reference pixels), so that, say, a right-hand column goes below the left
// one. The moved group may then grow to use the tall screen: positions (from
// the rect's anchor) and sizes of the named objects and of the UI objects
// below them scale, on each axis, by the largest factor up to `portraitScale`
// that keeps `portraitFit` (the reference-pixel width and height the stacked
// layout takes from its anchor at factor 1) on the screen, the width growing
// at most `portraitStretch` times the height; a picture's size grows by the
// smaller factor, keeping its shape. A portrait screen's width bounds
// the rectangles before text is easy to read, so font sizes grow by the
// smaller of the width factor times `portraitTextScale.x` and the height
// factor times `portraitTextScale.y`, but a long line grows no wider than
// `portraitLineWidth` of the screen's width, reckoning `portraitCharWidth`
// font sizes a character (the font's mean advance). It follows the screen as
// it turns or is resized, and long lines follow their text as it changes.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
template <class C>
class TypeBuilder;
class UIRect;
class Text;
}  // namespace eng

namespace game {

class PortraitShift : public eng::Component {
 public:
  std::vector<std::string> objects;   // names of the UI objects that move together
  eng::Vec2 portraitShift{0, 0};      // added to their anchored positions on a portrait screen
  float portraitScale = 1.0f;         // the most the group grows on a portrait screen
  eng::Vec2 portraitFit{0, 0};        // the stacked layout's extent at factor 1 (0: no bound)
  float portraitStretch = 1.0f;       // the width factor is at most this times the height's
  eng::Vec2 portraitTextScale{1, 1};  // text grows this much more than the rects, per axis
  float portraitLineWidth = 1.0f;     // share of the screen's width a line may take
  float portraitCharWidth = 0.0f;     // mean advance of a character in font sizes (0: no bound)

  void start() override;
  void update() override;

  bool portrait() const { return portrait_; }
  eng::Vec2 scale() const { return scale_; }  // the factors in use (1 on a landscape screen)

  static void describe(eng::TypeBuilder<PortraitShift>& t);

 private:
  struct SavedRect {
    eng::UIRect* rect;
    eng::Vec2 position, size;
    bool named;  // one of `objects` (moved), not a child hanging from one
  };
  struct SavedText {
    eng::Text* text;
    int fontSize;
  };
  void remember();
  eng::Vec2 fitScale() const;
  void place(bool portrait);
  void sizeTexts();
  bool portrait_ = false;
  eng::Vec2 scale_{1, 1};
  float textScale_ = 1.0f;
  eng::Vec2 screen_{0, 0};
  std::vector<SavedRect> rects_;
  std::vector<SavedText> texts_;
};

}  // namespace game
