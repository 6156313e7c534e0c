#pragma once
// What the toy room's components share: the toys that belong in the fridge
// and on the bookshelf, showing and hiding a free toy, the put-away pictures
// ("_yer") of the toys that are put away, and keeping a toy in view.

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class Camera;
class Object;
class Prefs;
class Resources;
class Scene;
}  // namespace eng

namespace game::toyroom {

// Scene objects and pictures the room addresses by name.
inline constexpr const char* kFridge = "refr";
inline constexpr const char* kBookshelf = "lib";
inline constexpr const char* kPutAwaySuffix = "_yer";
inline constexpr const char* kFridgeOpenPicture = "ToyRoom/ref_open";
inline constexpr const char* kFridgeClosedPicture = "ToyRoom/ref_close";
inline constexpr const char* kFridgeOpen = "ref_open";  // saved under "ref"
inline constexpr const char* kFridgeClosed = "ref_close";

// The toys that belong in the fridge (food and drink) and on the bookshelf
// (books): the default lists of the controller and the holders.
std::vector<std::string> fridgeToys();
std::vector<std::string> shelfToys();

bool listed(const std::vector<std::string>& list, const std::string& name);

// The toy count a room component may walk: `giftNum`, but no further than the
// highest toy the scene holds (objects named `pattern` and a number), so a
// damaged count neither writes keys for toys that do not exist nor makes a
// loop run billions of times. When the count is cut and `who` is not empty,
// `who` logs one line.
int toysInScene(const eng::Scene& scene, const std::string& who, const std::string& pattern, int giftNum);

// Shows (or hides) the free toy: its sprite renderer and its box collider.
void showToy(eng::Object& toy, bool shown);
// Enables or disables the sprite renderer of the scene object `name`;
// nothing when there is no such object.
void showPicture(eng::Scene& scene, const std::string& name, bool shown);
// Sets the picture of the object `o`.
void setPicture(eng::Resources& resources, eng::Object& o, const std::string& picture);

// Which put-away pictures show for the toys that are put away (key 2).
enum class PutAway {
  All,                   // the fridge is open: every put-away toy shows
  ShelfOnly,             // the fridge is shut: only the bookshelf toys show, the others are hidden
  ShelfOnlyLeaveOthers,  // the bookshelf toys show; the others stay as they are
};
void showPutAwayPictures(eng::Scene& scene, const eng::Prefs& prefs, const std::string& pattern, int count,
                         const std::vector<std::string>& shelf, PutAway which);

// `p` moved as little as needed for the whole of `toy` (its picture's bounds)
// to be seen on the screen as it is now shaped.
eng::Vec3 keepInView(const eng::Camera& camera, const eng::Object& toy, eng::Vec3 p);

}  // namespace game::toyroom
