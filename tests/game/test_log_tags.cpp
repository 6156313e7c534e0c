// The game's own warnings carry tags the log knows, so they reach the
// terminal; its trace lines, some of which look like "WORD: value", do not.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/register.h"

namespace {

TEST(GameLogTags, WarningsAreTaggedTraceLinesAreNot) {
  game::registerGameComponents(eng::Registry::instance());
  const eng::Log& log = eng::Log::instance();
  for (const char* warning :
       {"LEVEL: cannot build level 3 of game 1", "SHADOW: no active \"Shadows\"", "TUTORIAL: neither list",
        "LOADLEVEL: scene 9", "DragDrop: giftNum is 0", "MAINMENU: objectLoading carries no LoadingScript",
        "BACKKEY: no LoadLevel", "ToyController: the saved place of a_toy_3 (\"x\", \"1\") is not a number",
        "ToyController: no toy object \"a_toy_5\" in the scene; it is skipped",
        "ITEMCREATOR: no \"Item0\" for its final image; skipped",
        "PARENTSZONE: giftNum 99 is more than the 37 toys there are"})
    EXPECT_TRUE(log.isTagged(warning)) << warning;
  for (const char* trace :
       {"WAIT: 1.5", "POS: 1.2-3.4", "WON: a_toy_3", "NOT WON YET: a_toy_4", "SH1: dots", "SOUND: Audio/say_mavi 1",
        "HINT AGAIN: Item3", "GLOW: Holder2 for Item5", "ParentsZone: toy room cleared, 3 toys set to not won",
        "ItemCreator: board of 8 items laid out", "BoardEnd: board finished, scene 1 follows"})
    EXPECT_FALSE(log.isTagged(trace)) << trace;
}

}  // namespace
