/*
 * Turns a hold counter into a slider fill, the "Hold" text and, once full, a scene change. The
 * press and release handlers only flip ParentZoneActivity; each frame update hands that flag to
 * holdStep, which does all the counting, and acts on the HoldFrame it returns.
 */
#include "game/shell/slider_button.h"

#include <string>

#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/ui.h"
#include "game/shell/loading_script.h"

namespace game {

namespace {
constexpr float kPressStart = 0.2f;  // a press starts the slider at one tenth
constexpr int kFullWholePart = 2;    // 0.2 + 1.8 s of holding
constexpr float kSlowDrain = 3.0f;   // below 0.2 the slider drains at a third of the speed
constexpr float kFillPerSecond = 0.5f;

void showHoldText(const eng::Scene& scene, bool on) {
  if (eng::Object* o = scene.find("Hold"))
    if (auto* text = o->getComponent<eng::Text>()) text->setEnabled(on);
}
}  // namespace

HoldFrame holdStep(float& c, bool& wasHeld, float dt, bool held) {
  HoldFrame f;
  // Taken before c changes, so the frame that fills up still shows a nearly full slider although c
  // is already 0.
  f.fill = c * kFillPerSecond;
  f.held = held;
  const bool newPress = held && !wasHeld;
  wasHeld = held;
  if (held) {
    // The c <= 0 case covers a finger still down after a full hold: counting restarts at 0.2
    // without a new press.
    if (newPress || c <= 0) c = kPressStart;
    c += dt;
    f.text = HoldFrame::Text::Show;
    f.whole = int(c);
    // Only a whole part of exactly 2: a frame that carries c past 3 opens nothing.
    if (f.whole == kFullWholePart) {
      c = 0;
      f.full = true;
    }
  } else if (c >= kPressStart) {
    f.text = HoldFrame::Text::Show;
    c -= dt;
  } else if (c > 0) {
    // Text stays at Keep here, so "Hold" remains visible until c runs out. Let go at c = 1.0, the
    // slider takes about 0.8 s to reach 0.2 and 0.6 s more to empty.
    c -= dt / kSlowDrain;
  } else {
    f.text = HoldFrame::Text::Hide;
  }
  return f;
}

void SliderButton::start() {
  ParentZoneCounter = 0;
  ParentZoneActivity = false;
  wasHeld_ = false;
}

void SliderButton::update() {
  HoldFrame f = holdStep(ParentZoneCounter, wasHeld_, context().deltaTime(), ParentZoneActivity);
  if (eng::Image* slider = ParentSlider.get()) slider->fillAmount = f.fill;
  if (f.text != HoldFrame::Text::Keep) showHoldText(object().scene(), f.text == HoldFrame::Text::Show);
  if (f.held) eng::log(std::to_string(f.whole));
  if (f.full) openScene(scene);
}

void SliderButton::ParentZoneButtonDrag() { ParentZoneActivity = true; }

void SliderButton::ParentZoneDragButtonExit() { ParentZoneActivity = false; }

void SliderButton::ExitToParentZone() {}

// With no LoadingScript in the scene the load goes ahead. A refused claim drops the request, and
// as c is already 0 the button must be held through again.
void SliderButton::openScene(int number) {
  // Not while another button of the scene is changing it.
  if (LoadingScript* overlay = LoadingScript::ofScene(object().scene()); overlay && !overlay->claim()) return;
  context().loadScene(number);
}

void SliderButton::describe(eng::TypeBuilder<SliderButton>& t) {
  t.field("ParentSlider", &SliderButton::ParentSlider)
      .field("ParentZoneButton", &SliderButton::ParentZoneButton)
      .field("ParentZoneActivity", &SliderButton::ParentZoneActivity)
      .field("scene", &SliderButton::scene)
      .method("ParentZoneButtonDrag", &SliderButton::ParentZoneButtonDrag)
      .method("ParentZoneDragButtonExit", &SliderButton::ParentZoneDragButtonExit)
      .method("ExitToParentZone", &SliderButton::ExitToParentZone)
      .method("openScene", &SliderButton::openScene);
}

}  // namespace game
