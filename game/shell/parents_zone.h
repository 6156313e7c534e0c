#pragma once
// ParentsZone: the grown-up's screen behind the hold gate. It shows how far
// each game got in this run, its best level ever and today's time in it,
// the week's play time and how many toys are won; sets the off marks of the
// music and sound switches (the buttons themselves are bound to the audio
// controller in the scene description); offers the parents' choices (a daily
// play-time limit and more time today, keeping the levels between runs,
// the menu's music and sound buttons); and clears the toy room behind a
// second hold and an adult's step (the answer of a small sum among three
// numbers), with an undo until the zone is left, so that a child's tap can
// never wipe the toys.
//
// Texts are the scene's: each text holds "{}" where a value goes ("Colour
// game: {}"; the toys text takes two, won and of how many).

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class Image;
class Object;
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
  // A game played before: where it is in this run (levelText, or
  // notThisRunText), its best level and today's time in it.
  std::string gameText = "{}, best level {}, {} today";
  std::string notThisRunText = "not this run";
  std::string minutesText = "{} min";       // a time under an hour
  std::string hoursText = "{} h {} min";    // an hour or more
  eng::Ref<eng::Text> weekTotal;            // "This week: {}"
  eng::Ref<eng::Text> todayTotal;           // today's play time and the limit
  std::string todayText = "{}";             // no limit
  std::string todayLimitText = "{} of {}";  // with a limit

  // The play-time limit: a button per choice, named limitPrefix + minutes
  // ("Limit0" is off), bound to setPlayLimit(minutes); the chosen one shows
  // chosenColor, the others choiceColor.
  std::string limitPrefix = "Limit";
  std::vector<std::string> limitChoices;  // minutes, as the buttons are named
  eng::Color chosenColor{1, 1, 1, 1};
  eng::Color choiceColor{1, 1, 1, 1};
  int moreTimeMinutes = 0;         // what giveMoreTime adds today
  eng::Ref<eng::Object> moreTime;  // its button, shown while a limit is on

  // The two switches: a button each whose text shows onText or offText and
  // whose colour is chosenColor when on.
  eng::Ref<eng::Text> keepLevelsState;
  eng::Ref<eng::Text> menuButtonsState;
  std::string onText = "On";
  std::string offText = "Off";

  // The adult's step before a clear: "{} + {}" in `question`, the answer
  // and two others on three buttons (answer0..2, bound to answer(0..2)),
  // the addends drawn from sumLow to sumHigh.
  eng::Ref<eng::Object> clearStep;  // shown while the step waits for its answer
  eng::Ref<eng::Text> question;
  eng::Ref<eng::Text> answer0, answer1, answer2;
  int sumLow = 0, sumHigh = 0;
  eng::Ref<eng::Text> NotClearedText;  // shown after a wrong answer
  eng::Ref<eng::Object> undo;          // its button, shown after a clear until an undo

  eng::Ref<eng::Image> ClearSlider;   // fills while the clear button is held
  eng::Ref<eng::Text> ClearHoldText;  // shown while the clear counter runs
  eng::Ref<eng::Text> ClearedText;    // shown once the toy room was cleared
  bool ClearActivity = false;         // true while the clear button is held

  void start() override;
  void update() override;

  void ClearButtonDown();  // press
  void ClearButtonUp();    // release, or leaving the button
  // The hold was full: the sum is asked (new numbers each time).
  void askClear();
  // A tap on answer button `n`: the right one clears, another clears nothing.
  void answer(int n);
  // Every toy back to "not won", the toys' places and the fridge state
  // forgotten; nothing else is touched. What they held is kept for undoClear.
  void ClearToyRoom();
  // Puts back what the last clear took, exactly; only until the zone is left.
  void undoClear();
  bool canUndo() const { return snapshot_.has_value(); }
  // The numbers on the three answer buttons and which one is right.
  int shownNumber(int n) const { return n >= 0 && n < 3 ? numbers_[n] : 0; }
  int rightAnswer() const { return right_; }

  void setPlayLimit(int minutes);
  void giveMoreTime();
  void toggleKeepLevels();
  void toggleMenuSoundButtons();

  // Writes the progress and toy texts from the saved keys.
  void showProgress();
  // Writes the choices' looks from the saved keys.
  void showChoices();

  float clearCounter() const { return clearCounter_; }

  static void describe(eng::TypeBuilder<ParentsZone>& t);

 private:
  struct Template {
    eng::Ref<eng::Text> text;
    std::string format;
  };
  std::string duration(int seconds) const;
  void showSwitch(eng::Text* state, bool on) const;

  Template progress_[3];
  Template toys_, week_, question_;
  float clearCounter_ = 0;
  bool clearWasHeld_ = false;  // the last frame was a held one
  int numbers_[3] = {0, 0, 0};
  int right_ = -1;  // the button with the answer; -1: no step asked
  using Saved = std::vector<std::pair<std::string, std::optional<std::variant<int, std::string>>>>;
  std::optional<Saved> snapshot_;
};

}  // namespace game
