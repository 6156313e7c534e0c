#pragma once
// The scenes by number, as their files are named (assets/scenes/sceneN.xml).
// These are the ones the code itself opens or tells apart; scene files bind
// any number to a button (LoadLevel.openScene(n)) without a name here.

namespace game {

enum SceneNumber : int {
  kSplashScene = 0,       // the start animation; the program opens it first
  kMenuScene = 1,         // the main menu
  kParentsScene = 2,      // the parents' zone (a shell scene, like the menu)
  kGameScene = 3,         // the sorting games
  kToyRoomScene = 4,      // the toy room
  kCustomBoardScene = 5,  // a board made in the parents' zone
};

}  // namespace game
