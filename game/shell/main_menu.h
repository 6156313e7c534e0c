#pragma once
// The main menu: the shown character calls out every 4 or 5 seconds, the
// toy-room entry glows when a new toy was won, and choosing one of the three
// games lets the character say its line, stores the game type and opens the
// game scene behind the loading overlay.
//
// The three characters are lumbo (0), zarvel (1) and dopsy (2). A tap on a
// character (nextCharacter, bound to a button over them) slides the next one
// forward, lumbo -> zarvel -> dopsy -> lumbo, and the newcomer calls at once.
// The one in front stands at objectStart with scale `front`; the one that
// comes next waits at objectRight, the other at objectLeft, both with scale
// `back`.

#include <memory>
#include <string>

#include "engine/animation/animation.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "game/scene_numbers.h"

namespace eng {
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class MainMenu : public eng::Component {
 public:
  eng::Ref<eng::Object> objectLoading;  // carries the LoadingScript
  std::string lastCharacter;            // "lumbo" on the first run; not read
  float randomTimer = 0;                // time since the scene loaded of the next call
  bool firstTime = true;                // until the first call has been scheduled
  int state = 0;                        // 1 from a call until 2 s before the next one
  eng::Ref<eng::Object> lumbo;          // character 0: sprite renderer and animator ("state")
  std::shared_ptr<eng::Sprite> lumboFirst, zarvelFirst, dopsyFirst;
  eng::Ref<eng::SpriteRenderer> lumboSpr, zarvelSpr, dopsySpr;  // zarvel's and dopsy's name their objects
  eng::Ref<eng::Animation> animation;
  eng::Vec3 objectStart{0, 0, 0};                       // the front character's place
  eng::Vec3 objectLeft{0, 0, 0}, objectRight{0, 0, 0};  // where the other two wait
  eng::Vec3 front{1, 1, 1};                             // the front character's scale
  eng::Vec3 back{1, 1, 1};                              // the waiting characters' scale
  std::string character = "lumbo";
  int currentCharacter = 0;                  // 0 lumbo, 1 zarvel, 2 dopsy
  bool moveRight = false, moveLeft = false;  // a slide is under way

  static constexpr float kCallVolume = 1.5f;
  static constexpr float kCallDelay = 0.5f;    // a call sounds this long after the previous one was cut
  static constexpr float kQuietBefore = 2.0f;  // the talking pose ends this long before the next call
  static constexpr float kSlideRate = 5.0f;    // easing rate of a character sliding to its place
  static constexpr int kFrontOrder = 1, kBackOrder = 0;

  void start() override;
  void update() override;

  // Bound to the three game buttons: "renk", "boyut" or "sekil".
  void openGame(std::string type);
  eng::Routine openGameAsync(std::string type);
  eng::Routine openSceneAsync(float treshold);
  eng::Routine playSoundDelay(int clipId);
  // Bound to the button over the characters: brings the next one forward.
  void nextCharacter();

  bool gameOpening() const { return gameOpening_; }
  // The character object shown as number n (nullptr when the scene has none).
  eng::Object* characterObject(int n) const;

  static void describe(eng::TypeBuilder<MainMenu>& t);

 private:
  void setTalking(int n, int value) const;
  void slide();

  bool gameOpening_ = false;
};

}  // namespace game
