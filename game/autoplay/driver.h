#pragma once
// The autoplay driver's state and the few steps its parts share: the level
// player (level_player.*) makes the moves of a level, the scene walk
// (scene_walk.*) goes through the menu, the toy room and the parents' zone,
// and the frame statistics (frame_stats.*) keep the run's frame times.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "game/autoplay/frame_stats.h"

namespace eng {
class Camera;
class Engine;
class Object;
}  // namespace eng

namespace game::autoplay {

// A level that has not ended after this many frames means the driver or the
// game is stuck: give up rather than hang.
constexpr long long kMaxFramesPerLevel = 15000;
// A shell scene whose visit plan is over without a scene change is stuck too.
constexpr long long kSceneChangeFrames = 600;
// Share of moves (in percent) that first go to a wrong holder or to empty ground.
constexpr int kWrongMovePercent = 20;
// Every this many levels the driver sits still long enough for the hint hand
// (the first hint comes after 7 idle seconds), and now and then also before
// the last item (the last-item hint, also after 7 seconds).
constexpr int kIdleEvery = 4;
constexpr int kLastIdleEvery = 5;
constexpr float kIdleSeconds = 8.0f;
// A drag takes this many frames, like a child's slide of the finger.
constexpr int kMinDragFrames = 12;
constexpr int kMaxDragFrames = 20;
// Frames to wait for a drop to be judged before choosing again anyway.
constexpr long long kJudgeTimeout = 600;
// Empty ground between the items and the holders.
constexpr float kGroundY = -2.3f;
// Levels played in one visit of a game: 1 to this many.
constexpr int kMaxVisitLevels = 3;
// Share (in percent) of menu visits in which the character is tapped first.
constexpr int kCharacterTapPercent = 60;

struct LevelRecord {
  int type = 0, order = 0;
  long long frames = 0;
  int wrong = 0;
  bool toy = false;
};

// One step of a visit to a shell scene: wait, tap a UI object by name, press
// the back key, or quit.
struct Action {
  enum Kind { Wait, Tap, Back, Quit, Press, Move, Release, ToyPlay } kind = Wait;
  std::string target;        // Tap: the object's name
  long long frames = 0;      // Wait: how many frames
  eng::Vec3 point{0, 0, 0};  // Press, Move, Release: the finger's world point
  // ToyPlay: the toy room's play, planned when it is reached (the room has
  // set itself up by then).
};

struct Driver {
  enum class Phase { Choose, Pause, Pressed, Drag, Judge };

  int levels = 0;
  bool wholeApp = false;  // started at the splash: walks through the menu
  // The walk through the scenes.
  int scene = -1;             // the scene of the last frame
  long long sceneFrames = 0;  // frames spent in it
  std::vector<Action> plan;   // what to do in it, in order
  size_t planStep = 0;
  long long waitLeft = 0;
  bool released = true;  // the finger of the last tap has been lifted
  eng::Vec2 tapAt{0, 0};
  bool backHeld = false;  // the back key is down and must be let go
  int gamesChosen = 0;    // game buttons tapped so far
  int toyRoomRound = 0;   // the round of three games whose toy-room look is done
  int characterTaps = 0;
  int visitLevels = 0;          // levels to play in this visit of the game
  int visitDone = 0;            // levels finished in it
  bool leaving = false;         // the visit is over: on the way back to the menu
  std::vector<int> scenesSeen;  // in order of entry
  eng::Generator gen{0};
  FrameStats stats;
  bool gaveUp = false;
  std::string giveUpReason;
  bool goodbye = false;  // the day's play time ran out: the run ends in the menu's goodbye
  std::vector<LevelRecord> done;
  int hintsWaited = 0;

  // The level being played.
  LevelRecord level;
  bool levelStarted = false;
  bool finishing = false;
  bool idleDone = false, lastIdleDone = false;

  // The move being made.
  Phase phase = Phase::Choose;
  long long pauseLeft = 0;
  eng::Ref<eng::Object> item;
  std::vector<eng::Vec3> path;
  size_t pathStep = 0;
  bool wrongMove = false;
  long long judgeFrames = 0;

  int pick(int n) { return n <= 0 ? 0 : gen.next() % n; }
  bool chance(int percent) { return pick(100) < percent; }
};

const char* sceneWord(int n);
bool startsWith(const std::string& s, const char* prefix);
// Where `world` shows on the screen, as the input layer takes touches.
eng::Vec2 toScreen(const eng::Camera& camera, const eng::Vec3& world);
// One line for the finished level; a run of the game scene alone quits after its last.
void finishLevel(Driver& d, eng::Engine& engine);
// One line saying why, and the run ends (with a failing exit status).
void giveUp(Driver& d, eng::Engine& engine, const std::string& why);

}  // namespace game::autoplay
