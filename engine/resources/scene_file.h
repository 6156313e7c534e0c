#pragma once
// Scene descriptions: XML files "assets/scenes/scene<N>.xml".
//
//   <scene number="3" name="Game" background="#8fd3f4" preload="Backgrounds/a_orman;ShapeObjects/">
//     <object name="GamePlay" active="true" position="0 0 0" rotation="0 0 0" scale="1 1 1"
//             persistent="false">
//       <SpriteRenderer sprite="Backgrounds/a_orman" sortingOrder="-10" color="1 1 1 1"/>
//       <DragDrop gift="2" fade="fade" giftNamePattern="a_toy_"/>
//       <object name="child"> ... </object>
//     </object>
//   </scene>
//
// Every child element of <object> other than <object> is a component, named
// by its registered type; its attributes are field values ("enabled" is the
// component's enabled flag). Object references are paths from a root
// ("NineObjects/Item1") or a bare name of any object in the file, first as a
// path, then as a name (first in hierarchy order). position is local ("x y" or
// "x y z"), rotation is Euler degrees (one number = z, or "x y z"), scale is
// one number (uniform) or "x y z"; persistent="true" (root objects only)
// keeps the object across scene loads. Errors (malformed
// markup, unknown component or field, bad value, dangling reference) name the
// file, the line and the problem; nothing of a refused file is kept.
// `preload` lists pictures (or folders ending in "/") decoded while the scene
// is entered, so that play never waits for a first-time picture load.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/asset_files.h"

namespace eng {

class Scene;
class Object;

struct SceneLoadError {
  std::string file;
  int line = 0;
  std::string message;
  std::string text() const;  // "scenes/scene3.xml:12: unknown component \"Foo\""
};

// A file built aside: objects made for `scene` but not yet in it, fields and
// references set, no lifecycle call made. Dropping it drops everything.
struct PreparedScene {
  std::vector<std::shared_ptr<Object>> roots;
  std::optional<int> number;
  std::optional<Color> background;
};

// Reads and builds a scene file without touching the scene. On error returns
// false and fills `error`; `out` is then empty.
bool prepareSceneText(const std::string& text, const std::string& fileName, Scene& scene, PreparedScene& out,
                      SceneLoadError* error);
// Moves a prepared file's roots into the scene (after the objects already
// there) and takes its number and background. Awake calls are the caller's
// (Object::runPendingAwakes on each root).
void commitPreparedScene(PreparedScene& prepared, Scene& scene);

// Scene files are text resources and share their size bound.
constexpr std::size_t kMaxSceneFileBytes = 64u << 20;
// Reads a whole scene file; refuses one that cannot be read or is larger than
// the bound. On error returns false and fills `error`.
bool readSceneFile(const AssetFile& file, const std::string& fileName, std::string& text, SceneLoadError* error);

// Builds the file's objects into `scene` (after the objects already there) and
// runs their awake calls.
// On error returns false, fills `error`, and leaves `scene` as it was.
bool loadSceneFile(const std::filesystem::path& file, Scene& scene, SceneLoadError* error);
bool loadSceneText(const std::string& text, const std::string& fileName, Scene& scene, SceneLoadError* error);

}  // namespace eng
