// UI widgets: rectangles on the reference canvas, images, texts and buttons
// with their scene-bound click actions. Also registers the render room's
// component types with the scene loader.

#include "engine/ui/ui.h"

#include <algorithm>
#include <typeindex>

#include "engine/platform/camera.h"
#include "engine/platform/input.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/services.h"
#include "engine/ui/screen_place.h"

namespace eng {

// --- scene-file text of the enums --------------------------------------------

template <>
struct FieldCodec<Image::Fill> {
  // Takes the capitalised or the all-lowercase word, with blanks around it trimmed; "NONE" throws
  // a FieldError and leaves v as it was.
  static void parse(Image::Fill& v, std::string_view text, LoadContext&) {
    std::string t = trimmed(text);
    if (t == "None" || t == "none")
      v = Image::Fill::None;
    else if (t == "Horizontal" || t == "horizontal")
      v = Image::Fill::Horizontal;
    else if (t == "Radial" || t == "radial")
      v = Image::Fill::Radial;
    else
      throw FieldError("fill method \"" + t + "\" is not None, Horizontal or Radial");
  }
  // Gives the capitalised spelling, which parse() reads back to the same value.
  static FieldValue value(const Image::Fill& v) {
    return v == Image::Fill::None ? "None" : v == Image::Fill::Horizontal ? "Horizontal" : "Radial";
  }
};

template <>
struct FieldCodec<Text::Align> {
  static void parse(Text::Align& v, std::string_view text, LoadContext&) {
    std::string t = trimmed(text);
    if (t == "Left" || t == "left")
      v = Text::Align::Left;
    else if (t == "Center" || t == "center")
      v = Text::Align::Center;
    else if (t == "Right" || t == "right")
      v = Text::Align::Right;
    else
      throw FieldError("text alignment \"" + t + "\" is not Left, Center or Right");
  }
  static FieldValue value(const Text::Align& v) {
    return v == Text::Align::Left ? "Left" : v == Text::Align::Center ? "Center" : "Right";
  }
};

// Returns a view into `text`, so it must not be kept across a change of that string. A text of
// exactly kMaxTextBytes is returned whole.
std::string_view Text::shownText() const {
  std::string_view shown = text;
  if (shown.size() <= kMaxTextBytes) return shown;
  // In UTF-8 a byte of the form 10xxxxxx continues a character. If a three-byte character fills
  // bytes 4094 to 4096, the cut steps back from 4096 to 4094 and drops that character whole.
  size_t cut = kMaxTextBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;  // not inside a character
  // Reported once per component, even if `text` is later replaced by another long one; the flag is
  // mutable because drawing only needs a const Text.
  if (!cutReported_) {
    cutReported_ = true;
    log("UI: the text of " + object().path() + " is " + std::to_string(text.size()) + " bytes long; only its first " +
        std::to_string(cut) + " are drawn");
  }
  return shown.substr(0, cut);
}

void registerUiComponents() {
  Registry& r = Registry::instance();
  r.add<UIRect>("UIRect", [](TypeBuilder<UIRect>& t) {
    t.field("anchor", &UIRect::anchor)
        .field("anchoredPosition", &UIRect::anchoredPosition)
        .field("sizeDelta", &UIRect::sizeDelta)
        .field("stretch", &UIRect::stretch);
  });
  r.add<Image>("Image", [](TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("order", &Image::order);
  });
  // Button::resolve looks methods up in this registry, so registering click lets one button's
  // binding name another's: "path:Button.click".
  r.add<Button>("Button", [](TypeBuilder<Button>& t) {
    t.field("onClick", &Button::onClick)
        .field("onPointerDown", &Button::onPointerDown)
        .field("onPointerUp", &Button::onPointerUp)
        .field("interactable", &Button::interactable)
        .field("minTouchCm", &Button::minTouchCm)
        .method("click", &Button::click);
  });
  r.add<ScreenPlace>("ScreenPlace", [](TypeBuilder<ScreenPlace>& t) {
    t.field("wideAspect", &ScreenPlace::wideAspect)
        .field("tallAspect", &ScreenPlace::tallAspect)
        .field("wide", &ScreenPlace::wide)
        .field("tall", &ScreenPlace::tall)
        .field("once", &ScreenPlace::once);
  });
  r.add<Text>("Text", [](TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("align", &Text::align)
        .field("order", &Text::order);
  });
}

// --- UIRect ------------------------------------------------------------------

namespace {

// Screen size of the main camera (the render target), or the default target
// size when no engine runs.
Vec2 screenSize() {
  if (services().camera) {
    const Camera& c = *services().camera;
    return {float(c.screenWidth()), float(c.screenHeight())};
  }
  Camera c;
  return {float(c.screenWidth()), float(c.screenHeight())};
}

// Screen pixels per reference pixel: the 2048 x 1536 canvas fits the screen
// the way the camera fits the reference area.
float canvasScale(Vec2 screen) { return std::min(screen.x / kCanvasWidth, screen.y / kCanvasHeight); }

}  // namespace

UIRect::ScreenRect UIRect::screenRect() const { return screenRect(screenSize()); }

// Works down from the parent's rectangle and flips y, since anchors count upwards and screen
// pixels downwards. On a 1024 x 768 screen s is 0.5: anchor (0.5, 1), offset (0, -100) and size
// (200, 100) put the centre at (512, 50) and give the rectangle 462, 25, 100, 50.
UIRect::ScreenRect UIRect::screenRect(Vec2 screen) const {
  float s = canvasScale(screen);
  ScreenRect parent{0, 0, screen.x, screen.y};
  // Nested rects hang from their parent's rectangle.
  if (Object* p = object().parent()) {
    // Only the direct parent is asked. If it carries no UIRect, the rect hangs from the screen,
    // whatever sits higher up.
    if (auto* pr = p->getComponent<UIRect>()) parent = pr->screenRect(screen);
  }
  float w = sizeDelta.x * s, h = sizeDelta.y * s;
  float cx, cy;
  // Stretching ignores the anchor and adds sizeDelta to the parent's size, so the default of 100
  // makes the rect 100 reference pixels larger each way; 0 gives an exact fit.
  if (stretch) {
    w += parent.w;
    h += parent.h;
    cx = parent.x + parent.w * 0.5f + anchoredPosition.x * s;
    cy = parent.y + parent.h * 0.5f - anchoredPosition.y * s;
  } else {
    cx = parent.x + anchor.x * parent.w + anchoredPosition.x * s;
    cy = parent.y + (1.0f - anchor.y) * parent.h - anchoredPosition.y * s;
  }
  return {cx - w * 0.5f, cy - h * 0.5f, w, h};
}

bool UIRect::containsScreenPoint(Vec2 p) const {
  ScreenRect r = screenRect();
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

// --- Button ------------------------------------------------------------------

void Button::resolve(const std::string& text, std::vector<Binding>& out) {
  // Cleared first, so that resolving again replaces the bindings instead of doubling them. A part
  // that fails below is logged and skipped, and the others still bind.
  out.clear();
  const std::string where = "UI: button " + object().path() + ": ";
  for (const std::string& part : splitList(text)) {
    // "path:Type.method(arg)"; the path may itself not hold ':' so split at the last one.
    size_t colon = part.rfind(':');
    std::string path = colon == std::string::npos ? std::string() : trimmed(part.substr(0, colon));
    std::string call = trimmed(colon == std::string::npos ? part : part.substr(colon + 1));
    std::string arg;
    size_t open = call.find('(');
    if (open != std::string::npos) {
      if (call.back() != ')') {
        log(where + "binding \"" + part + "\" has no closing parenthesis");
        continue;
      }
      // For "openScene(1)" the size is 12 and `open` is 9, so one character is taken: "1". The
      // check for the closing parenthesis keeps this count from going below zero.
      arg = trimmed(call.substr(open + 1, call.size() - open - 2));
      call = trimmed(call.substr(0, open));
    }
    size_t dot = call.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size()) {
      log(where + "binding \"" + part + "\" is not of the form path:Type.method(arg)");
      continue;
    }
    std::string typeName = call.substr(0, dot), methodName = call.substr(dot + 1);
    Object* target = path.empty() ? &object() : object().scene().findPath(path);
    if (!target) {
      log(where + "binding \"" + part + "\" names no object \"" + path + "\"");
      continue;
    }
    const TypeInfo* info = Registry::instance().find(typeName);
    if (!info) {
      log(where + "binding \"" + part + "\" names no component type \"" + typeName + "\"");
      continue;
    }
    auto m = info->methods.find(methodName);
    if (m == info->methods.end()) {
      log(where + "binding \"" + part + "\": " + typeName + " has no method \"" + methodName + "\"");
      continue;
    }
    Component* comp = nullptr;
    for (const auto& c : target->components()) {
      Component& candidate = *c;
      // The type must match exactly; a component of a derived class is passed over. The first live
      // match is bound, even if the object carries several.
      if (!candidate.isDestroyed() && std::type_index(typeid(candidate)) == info->type) {
        comp = &candidate;
        break;
      }
    }
    if (!comp) {
      log(where + "binding \"" + part + "\": object \"" + target->path() + "\" has no " + typeName);
      continue;
    }
    out.push_back(Binding{part, comp->ref(), m->second, arg});
  }
}

// The strings are read only here, so changing onClick, onPointerDown or onPointerUp afterwards
// does nothing until start() runs again. Targets have to exist by then.
void Button::start() {
  resolve(onClick, clickBindings_);
  resolve(onPointerDown, downBindings_);
  resolve(onPointerUp, upBindings_);
}

void Button::fire(std::vector<Binding>& bindings) {
  // Copied: an action may load a scene or re-wire this very button.
  std::vector<Binding> now = bindings;
  // Each target is looked up just before its call, because an earlier action in the same list may
  // have destroyed it. A std::exception from one action is logged and the rest still run.
  for (auto& b : now) {
    Component* c = b.target.get();
    if (!c) continue;  // its object was destroyed since
    try {
      b.method(*c, b.arg);
    } catch (const std::exception& e) {
      log("UI: button " + object().path() + ": binding \"" + b.text + "\" failed: " + e.what());
    }
  }
}

// Does not look at `interactable`; update() tests that before calling, so a direct call or a
// binding clicks a disabled button too.
void Button::click() {
  fire(clickBindings_);
  // Copied after the bindings have run, so listeners they add or remove count for this click.
  // Changes made by a listener itself take effect from the next one.
  std::vector<Listener> now = listeners_;
  for (auto& l : now) {
    try {
      l();
    } catch (const std::exception& e) {
      log("UI: button " + object().path() + ": click listener failed: " + e.what());
    }
  }
}

UIRect::ScreenRect Button::touchRect() const {
  auto* rect = object().getComponent<UIRect>();
  if (!rect) return {0, 0, 0, 0};
  UIRect::ScreenRect r = rect->screenRect();
  const float ppi = services().camera ? services().camera->pixelsPerInch() : 0;
  if (minTouchCm <= 0 || ppi <= 0) return r;
  // Centimetres to pixels: 1.27 cm at 200 pixels per inch is 100 pixels. A rect at x 300 that is
  // 60 wide then becomes x 280, width 100. In the lines below x must move before the width is
  // overwritten, as the shift uses the old width.
  const float least = minTouchCm / 2.54f * ppi;
  if (r.w < least) r.x -= (least - r.w) * 0.5f, r.w = least;
  if (r.h < least) r.y -= (least - r.h) * 0.5f, r.h = least;
  return r;
}

void Button::update() {
  if (!services().input) return;
  auto* rect = object().getComponent<UIRect>();
  if (!rect) return;
  Input& in = *services().input;
  // While pressed, the rectangle of the press counts: a button that dips or
  // shrinks under the finger keeps its press.
  auto within = [&](const UIRect::ScreenRect& r) {
    Vec2 p = in.pointerPosition();
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
  };
  const UIRect::ScreenRect target = touchRect();
  bool inside = within(pressedInside_ ? pressRect_ : target);
  // A new press is tested against the current rectangle, not pressRect_. The press state is stored
  // before the down actions run, so they see the button as pressed, and one that leads to
  // onDisable() can end the press.
  if (in.pointerDown() && interactable && within(target)) {
    pressedInside_ = true;
    upFired_ = false;
    pressRect_ = target;
    inside = true;
    fire(downBindings_);
  }
  if (!pressedInside_) return;
  // upFired_ limits this to one firing per press: after the pointer has left, neither coming back
  // nor releasing fires it again. A release inside after coming back still clicks.
  if (!upFired_ && (!inside || in.pointerUp())) {
    upFired_ = true;
    fire(upBindings_);
  }
  // A press and release in the same frame pass through all three steps here: down actions, up
  // actions, click.
  if (in.pointerUp() || !in.pointerHeld()) {
    pressedInside_ = false;
    // A canceled touch ends the press without a click, though its up actions may already have run
    // above.
    bool canceled = in.touchCount() > 0 && in.touch(0).phase == TouchPhase::Canceled;
    if (in.pointerUp() && inside && interactable && !canceled) click();
  }
}

}  // namespace eng
