#pragma once
// Goodbye: the menu's calm end of play once the day's play-time limit is
// reached. lumbo stands in front, waves and says goodbye; the game tiles and
// the toy-room button rest (tinted, and they open nothing); a tap on one
// gets a gentle "that's all for today" instead. It lasts until a parent
// gives more time in the parents' zone or the next calendar day begins; a
// new day while the menu is shown opens the menu afresh, with its games.
//
// The two lines are clips of their own (not in the audio controller's
// numbered list); they play on its sound source when sounds are on.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {
class AudioClip;
class Text;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class MainMenu;

class Goodbye : public eng::Component {
 public:
  eng::Ref<MainMenu> menu;                       // the menu whose characters and calls rest
  eng::Ref<eng::Object> shownObjects;            // the goodbye's pictures and words; active only while it shows
  std::vector<std::string> tiles;                // the buttons that rest (by object name)
  eng::Color restColor{1, 1, 1, 1};              // the tiles' colour while they rest
  std::shared_ptr<eng::AudioClip> goodbyeClip;   // "Bye-bye! See you tomorrow!"
  std::shared_ptr<eng::AudioClip> thatsAllClip;  // "That's all for today."
  float volume = 1;
  float sayAfter = 0;              // seconds from the menu's start to the goodbye line
  eng::Ref<eng::Object> thatsAll;  // shown for `thatsAllSeconds` after a tap on a tile
  float thatsAllSeconds = 0;

  void start() override;
  void update() override;

  bool showing() const { return showing_; }
  int thatsAllCount() const { return thatsAll_; }  // taps answered so far
  bool saidGoodbye() const { return saidGoodbye_; }

  static void describe(eng::TypeBuilder<Goodbye>& t);

 private:
  void show();
  void tileTapped();
  eng::Routine sayGoodbye();
  eng::Routine say(std::shared_ptr<eng::AudioClip> clip);
  bool showing_ = false;
  bool saidGoodbye_ = false;
  int thatsAll_ = 0;
  float textLeft_ = 0;
};

}  // namespace game
