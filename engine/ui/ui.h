#pragma once
// UI widgets, drawn above the world in reference pixels of a 2048 x 1536
// canvas that is scaled to fit the screen like the camera's reference area.
// A UI object carries a UIRect (anchored position and size in reference
// pixels); Image, Button and Text draw in it and are ignored on an object
// without one. A UIRect whose parent object also carries one hangs from the
// parent's rectangle instead of the screen.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Sprite;

class UIRect : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};      // point of the screen the rect hangs from, 0..1 (0,0 bottom-left)
  Vec2 anchoredPosition{0, 0};  // offset of the rect's centre from the anchor, reference pixels
  Vec2 sizeDelta{100, 100};     // size in reference pixels ("the size of the rectangle")
  bool stretch = false;         // fill the whole screen (sizeDelta is then added to it)
  // Rectangle on the screen in pixels: x, y (top-left, y down), w, h.
  struct ScreenRect {
    float x, y, w, h;
  };
  ScreenRect screenRect() const;                 // on the main camera's screen
  ScreenRect screenRect(Vec2 screenSize) const;  // on a screen of this size (pixels)
  bool containsScreenPoint(Vec2 p) const;
};

class Image : public Component {
 public:
  Image() : Component(DrawKind::Image) {}
  std::shared_ptr<Sprite> sprite;  // nullptr: a plain rectangle of `color`
  Color color;
  enum class Fill { None, Horizontal, Radial } fillMethod = Fill::None;
  float fillAmount = 1.0f;  // 0..1
  int order = 0;            // draw order among UI elements (then hierarchy order)
};

class Button : public Component {
 public:
  using Listener = std::function<void()>;
  // Scene-bound actions, resolved through the registry's methods when the
  // button starts: "path:Type.method(arg)", several separated by ";". An empty
  // path means the button's own object: ":LoadLevel.openScene(1)".
  std::string onClick;
  // Bindings of the same form for holding the button: onPointerDown fires when
  // the pointer is pressed inside; onPointerUp when that press ends, by a
  // release or by the pointer leaving the rect (once per press).
  std::string onPointerDown;
  std::string onPointerUp;
  bool interactable = true;
  // Where the screen's pixel density is known, the button answers presses in
  // a rectangle at least this many centimetres on each side, centred on its
  // own (a small picture, a finger-sized target); 0: its rectangle only.
  float minTouchCm = 0;
  // The rectangle that answers presses, in screen pixels.
  UIRect::ScreenRect touchRect() const;
  // Listeners added in code. The scene's onClick bindings are kept apart and
  // stay when code removes its listeners (a scene-bound click sound survives a
  // menu that re-wires its buttons).
  void removeAllListeners() { listeners_.clear(); }
  void addListener(Listener l) { listeners_.push_back(std::move(l)); }
  size_t listenerCount() const { return listeners_.size(); }
  size_t boundCount() const { return clickBindings_.size(); }  // resolved onClick bindings
  void start() override;
  // A click: pointer pressed and released inside the button's rect.
  void update() override;
  void onDisable() override { pressedInside_ = false; }
  void click();  // runs the onClick bindings, then the listeners, now
  // Held down by a press that began inside and has not left it (for a pressed look).
  bool pressed() const { return pressedInside_ && !upFired_; }

  struct Binding {
    std::string text;
    Ref<Component> target;
    std::function<void(Component&, const std::string&)> method;
    std::string arg;
  };

 private:
  void resolve(const std::string& text, std::vector<Binding>& out);
  void fire(std::vector<Binding>& bindings);
  std::vector<Listener> listeners_;
  std::vector<Binding> clickBindings_, downBindings_, upBindings_;
  bool pressedInside_ = false;
  bool upFired_ = false;
  UIRect::ScreenRect pressRect_{0, 0, 0, 0};
};

class Text : public Component {
 public:
  Text() : Component(DrawKind::Text) {}
  std::string text;
  int fontSize = 64;  // reference pixels
  Color color{0.1f, 0.1f, 0.2f, 1.0f};
  enum class Align { Left, Center, Right } align = Align::Center;
  int order = 0;  // draw order among UI elements, as Image::order

  // What is drawn: at most kMaxTextBytes of `text`, cut between characters.
  // The font library lays a whole text out on its stack, so millions of
  // characters would end the program; the first draw of a longer text says
  // so in one line.
  static constexpr size_t kMaxTextBytes = 4096;
  std::string_view shownText() const;

 private:
  mutable bool cutReported_ = false;
};

// Registers UIRect, Image, Button and Text with the scene loader.
void registerUiComponents();

}  // namespace eng
