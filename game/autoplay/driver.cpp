/*
 * Holds the steps shared by the parts of the autoplay driver: naming scenes, mapping world points
 * to touches, and closing a level or the whole run. Both endings change the Driver, print one line
 * and flush it, so the log is complete even if the process dies later.
 */
#include "game/autoplay/driver.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/platform/camera.h"
#include "game/scene_numbers.h"

namespace game::autoplay {

const char* sceneWord(int n) {
  switch (n) {
    case kSplashScene: return "splash";
    case kMenuScene: return "menu";
    case kParentsScene: return "parents' zone";
    case kGameScene: return "game";
    case kToyRoomScene: return "toy room";
    default: return "other";
  }
}

// Searching backwards from position 0 can only match at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

eng::Vec2 toScreen(const eng::Camera& camera, const eng::Vec3& world) {
  eng::Vec3 s = camera.worldToScreen(world);
  return {s.x, s.y};
}

// Stores the record, then resets the level and move state so that gameStep begins a new record on
// its next call.
void finishLevel(Driver& d, eng::Engine& engine) {
  d.done.push_back(d.level);
  ++d.visitDone;
  const LevelRecord& r = d.level;
  std::printf("level %zu: game %d order %d frames %lld wrong %d toy %s\n", d.done.size(), r.type, r.order, r.frames,
              r.wrong, r.toy ? "yes" : "no");
  std::fflush(stdout);
  d.levelStarted = false;
  d.finishing = false;
  d.phase = Driver::Phase::Choose;
  d.item = {};
  // A walk through the whole application ends in the menu instead.
  if (!d.wholeApp && int(d.done.size()) >= d.levels) engine.quit();
}

void giveUp(Driver& d, eng::Engine& engine, const std::string& why) {
  d.gaveUp = true;
  d.giveUpReason = why;
  // The finished levels plus one is the level under way: with 3 done it reports level 4.
  std::printf("autoplay: giving up at level %zu: %s\n", d.done.size() + 1, why.c_str());
  std::fflush(stdout);
  engine.quit();
}

}  // namespace game::autoplay
