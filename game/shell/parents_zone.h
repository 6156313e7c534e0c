#pragma once
// ParentsZone: the grown-up's screen behind the hold gate. It shows how far
// each game got in this run and how many toys are won, sets the off marks of
// the music and sound switches (the buttons themselves are bound to the audio
// controller in the scene description), and clears the toy room behind a
// second hold, so that a child's tap can never wipe the toys.
//
// Texts are the scene's: each progress text holds "{}" where the value goes
// ("Colour game: {}"; the toys text takes two, won and of how many).

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Image;
class Text;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class ParentsZone : public eng::Component {
 public:
  int giftNum = 0;              // number of toys (as in the game scene and the toy room)
  std::string giftNamePattern;  // toy-name prefix ("a_toy_")

  eng::Ref<eng::Text> colourProgress;  // game type 1
  eng::Ref<eng::Text> sizeProgress;    // game type 2
  eng::Ref<eng::Text> shapeProgress;   // game type 3
  eng::Ref<eng::Text> toysWon;
  std::string levelText = "level {}";            // a game played in this run
  std::string notPlayedText = "not played yet";  // no level order this run

  eng::Ref<eng::Image> ClearSlider;    // fills while the clear button is held
  eng::Ref<eng::Text> ClearHoldText;   // shown while the clear counter runs
  eng::Ref<eng::Text> ClearedText;     // shown once the toy room was cleared
  bool ClearActivity = false;          // true while the clear button is held

  void start() override;
  void update() override;

  void ClearButtonDown();  // press
  void ClearButtonUp();    // release, or leaving the button
  // Every toy back to "not won", the toys' places and the fridge state
  // forgotten; nothing else is touched.
  void ClearToyRoom();
  // Writes the progress and toy texts from the saved keys.
  void showProgress();

  float clearCounter() const { return clearCounter_; }

  static void describe(eng::TypeBuilder<ParentsZone>& t);

 private:
  struct Template {
    eng::Ref<eng::Text> text;
    std::string format;
  };
  Template progress_[3];
  Template toys_;
  float clearCounter_ = 0;
  bool clearWasHeld_ = false;  // the last frame was a held one
};

}  // namespace game
