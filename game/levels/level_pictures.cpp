/*
 * Preloads the pictures listed for the saved game type, once when asked and again each time
 * FinishFlag of the DragDrop on the same object turns true.
 */
#include "game/levels/level_pictures.h"

#include "engine/core/context.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/resources/resources.h"
#include "game/playfield/drag_drop.h"
#include "game/common/saved_keys.h"

namespace game {

void LevelPictures::askForPictures() { requestFor(SavedKeys::gameType(context().prefs())); }

void LevelPictures::update() {
  const DragDrop* dd = object().getComponent<DragDrop>();
  const bool finishing = dd && dd->FinishFlag;
  // Acts only on the change from false to true, so a level end lasting many frames makes one
  // request.
  if (finishing && !finishing_) requestFor(SavedKeys::gameType(context().prefs()));
  finishing_ = finishing;
}

void LevelPictures::requestFor(int gameType) {
  const std::string& list = gameType == 1 ? colour : gameType == 2 ? size : gameType == 3 ? shape : std::string();
  size_t start = 0;
  // Entries are trimmed and blank ones skipped: "A/; b;" asks for A/ and b, and an empty list asks
  // for nothing.
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(start, end - start);
    const size_t first = entry.find_first_not_of(" \t\n"), last = entry.find_last_not_of(" \t\n");
    if (first != std::string::npos) context().resources().preload(entry.substr(first, last - first + 1));
    start = end + 1;
  }
}

void LevelPictures::describe(eng::TypeBuilder<LevelPictures>& t) {
  t.field("colour", &LevelPictures::colour).field("size", &LevelPictures::size).field("shape", &LevelPictures::shape);
}

}  // namespace game
