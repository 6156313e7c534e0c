/*
 * Formats a load error as file, line and message joined by colons, with the line printed even when
 * it is 0.
 */
#include "engine/scene_file.h"

#include "engine/scene.h"

namespace eng {

std::string SceneLoadError::text() const { return file + ":" + std::to_string(line) + ": " + message; }
bool loadSceneFile(const std::filesystem::path& file, Scene& scene, SceneLoadError* error) { return false; }
bool loadSceneText(const std::string& text, const std::string& fileName, Scene& scene, SceneLoadError* error) {
  return false;
}

}  // namespace eng
