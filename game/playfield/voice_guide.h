#pragma once
// VoiceGuide: what lumbo says during play, and the glow that shows a child
// stuck on one item where it goes. It sits on "GamePlay" beside DragDrop;
// the play field tells it what happens and it picks the line:
// - at each level's start (after `promptDelay`), the task in words, chosen
//   by the level's holders: the entry of `promptKeys` naming all the
//   holder keys (the size game: "g s"), else the one naming the key of the
//   item the first hint will carry; said once, and again with that hint;
// - every `praiseEvery`-th right drop a praise line, taking turns;
// - every level end one of `levelEndClips`, taking turns;
// - every `oopsEvery`-th wrong drop a kind "try again", taking turns;
// - the reward line when lumbo shows the won toy.
// After `glowAfter` wrong drops of the same item its right holder plays its
// animation state `glowState` (a pulse) until that item is placed.
// Clip numbers are the audio controller's; every number comes from the scene.

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {
class Object;
class Scene;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class Item;

class VoiceGuide : public eng::Component {
 public:
  std::vector<std::string> promptKeys;  // a holder key, or every holder key of a level, space-separated
  std::vector<int> promptClips;         // the line of each entry of promptKeys
  float promptDelay = 0;                // seconds from the level's layout to its task line
  std::vector<int> praiseClips;
  int praiseEvery = 0;  // 0: no praise on right drops
  std::vector<int> levelEndClips;
  std::vector<int> oopsClips;
  int oopsEvery = 0;  // 0: nothing said on wrong drops
  int rewardClip = -1;
  float volume = 1;   // volume scale of every line
  int glowAfter = 0;  // 0: no glow
  std::string glowState = "glow";

  void update() override;

  // The guide on "GamePlay" of `scene`, or nullptr (a scene without one says nothing).
  static VoiceGuide* find(const eng::Scene& scene);

  // A level was laid out with these holders (in holder order) under `holders`.
  void levelStarted(const std::vector<std::string>& holderKeys, eng::Object* holders);
  void firstHint();            // the first hint of the level starts
  void rightDrop(Item& item);  // `item` came to rest in its holder
  void wrongDrop(Item& item);  // a holder refused `item`
  void levelEnd();
  void reward();

  // The clip of the level's task line, or -1.
  int promptClip() const;
  // The holder glowing for `item`, or nullptr.
  eng::Object* glowingHolder(const Item& item) const;

  static void describe(eng::TypeBuilder<VoiceGuide>& t);

 private:
  void say(int clip);
  void sayInTurn(const std::vector<int>& clips, int& turn);
  eng::Routine promptLater(unsigned level);
  void stopGlow(eng::Object* holder);

  std::vector<std::string> holderKeys_;
  eng::Ref<eng::Object> holders_;
  unsigned level_ = 0;  // counts level starts, so a late prompt knows its level
  bool prompted_ = false;
  bool hinted_ = false;
  int rights_ = 0, wrongs_ = 0;
  int praiseTurn_ = 0, endTurn_ = 0, oopsTurn_ = 0;
  std::map<const Item*, int> wrongByItem_;
  std::map<const Item*, eng::Ref<eng::Object>> glowing_;
};

}  // namespace game
