#include "game/levels/game_controller.h"

#include <exception>

#include "engine/audio/audio.h"
#include "engine/core/context.h"
#include "engine/core/scene.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/core/registry.h"
#include "engine/render/sprite.h"
#include "game/levels/game_play1.h"
#include "game/levels/game_play2.h"
#include "game/levels/game_play3.h"
#include "game/playfield/drag_drop.h"
#include "game/playfield/item.h"
#include "game/playfield/particle_script.h"
#include "game/playfield/tutorial.h"
#include "game/common/audio_controller.h"
#include "game/common/saved_keys.h"

namespace game {

namespace {

std::vector<int> freshItemValues() { return {1, 2, 3, 4, 5, 6, 7, 8, 9}; }

// Puts one item object back at its start place, as "Item" + number.
void resetItem(eng::Object* item, const eng::Vec3& position, int number) {
  if (!item) return;
  item->setLocalPosition(position);
  item->setLocalRotation(eng::identityQuat());
  item->setName("Item" + std::to_string(number));
  if (auto* r = item->getComponent<eng::SpriteRenderer>()) {
    r->setEnabled(true);
    r->sortingOrder = 2;
  }
  if (auto* it = item->getComponent<Item>()) {
    it->Position = 1;
    it->TouchFlag = false;
  }
  // Builders add a fresh collider; any left from the level goes (one, unless
  // something added more).
  for (auto* box : item->getComponents<eng::BoxCollider2D>()) item->destroyComponent(box);
}

}  // namespace

GameController::GameController()
    : myItemValues(freshItemValues()),
      positionsEight{{-7.2f, -0.48f, 0}, {-4.0f, 5.74f, 0},  {-0.1f, 3.96f, 0}, {4.32f, 5.51f, 0},
                     {8.57f, 4.6f, 0},   {-2.85f, 0.97f, 0}, {1.19f, 0.17f, 0}, {5.77f, 0.79f, 0}},
      positionsNine{{-8.55f, -0.48f, 0}, {-4.0f, 5.74f, 0},  {-0.1f, 3.96f, 0}, {4.32f, 5.51f, 0}, {8.57f, 4.6f, 0},
                    {-4.56f, 0.97f, 0},  {-0.52f, 0.17f, 0}, {4.06f, 0.79f, 0}, {8.52f, -0.44f, 0}} {}

void GameController::start() {
  // The game scene is quiet: the music stops while a game is played.
  if (eng::Object* audio = scene().find("AudioController")) {
    if (auto* ac = audio->getComponent<AudioController>()) {
      if (ac->musicSource) ac->musicSource->stop();
    }
  }
  type = SavedKeys::gameType(context().prefs());
  // The store holds level orders from 1 upwards; anything else (a damaged
  // store, a --set) would build no level for the whole run, so it is taken
  // as missing.
  if (const std::string key = SavedKeys::gameOrderKey(type);
      SavedKeys::has(context().prefs(), key) &&
      !(SavedKeys::holdsInt(context().prefs(), key) && SavedKeys::getInt(context().prefs(), key) >= 1)) {
    eng::log("LEVEL: \"" + key + "\" holds no level (they count from 1); game " + std::to_string(type) +
             " starts at level 1");
    SavedKeys::remove(context().prefs(), key);
  }
  if (SavedKeys::hasGameOrder(context().prefs(), type)) {
    gameOrder = SavedKeys::gameOrder(context().prefs(), type);
  } else {
    gameOrder = 1;
    SavedKeys::setGameOrder(context().prefs(), type, 1);
  }
  if (type < 1 || type > 3)
    eng::log(type == 0 ? std::string("LEVEL: no game type saved; no level is built")
                       : "LEVEL: unknown game type " + std::to_string(type) + "; no level is built");
  createGame(type, gameOrder);
}

void GameController::createGame(int gameType, int gameOrder) {
  // A level that cannot be built (damaged catalogue, empty group, a scene
  // object missing) is reported in one line; the game goes on without it.
  built_ = false;
  const LevelObjects objects{nineObjects.get(), eightObjects.get(), nineObjectsHolder.get(), eightObjectsHolder.get()};
  try {
    switch (gameType) {
      case 3:
        xmlPath = "ShapeObjects/shapeObjects";
        built_ = GamePlay3(context(), &catalogue_).createGame(xmlPath, gameOrder, myItemValues, objects);
        break;
      case 2:
        xmlPath = "ShapeObjects/objects";
        built_ = GamePlay2(context(), &catalogue_).createGame(xmlPath, gameOrder, myItemValues, objects);
        break;
      case 1:
        xmlPath = "ShapeObjects/objects";
        built_ = GamePlay1(context(), &catalogue_).createGame(xmlPath, gameOrder, myItemValues, objects);
        break;
      default: return;
    }
  } catch (const std::exception& e) {
    eng::log("LEVEL: cannot build level " + std::to_string(gameOrder) + " of game " + std::to_string(gameType) + ": " +
             e.what());
  }
}

void GameController::setUpGameForNewLevel() {
  DragDrop* dragDrop = object().getComponent<DragDrop>();
  if (dragDrop) dragDrop->levelReset();
  myItemValues = freshItemValues();
  gameOrder = SavedKeys::gameOrder(context().prefs(), type);
  eng::log(std::to_string(gameOrder));

  eng::Object* nine = nineObjects.get();
  eng::Object* eight = eightObjects.get();
  if (nine) nine->setActive(false);
  if (eight) eight->setActive(false);
  for (size_t i = 0; i < 8; ++i) {
    if (eight && i < positionsEight.size()) resetItem(eight->child(i), positionsEight[i], int(i) + 1);
    if (nine && i < positionsNine.size()) resetItem(nine->child(i), positionsNine[i], int(i) + 1);
  }
  if (nine && positionsNine.size() > 8) resetItem(nine->child(8), positionsNine[8], 9);

  if (eng::Object* h = nineObjectsHolder.get()) h->setActive(false);
  if (eng::Object* h = eightObjectsHolder.get()) h->setActive(false);

  for (int i = 0; i < 8; ++i) scene().destroy(scene().find("Particle" + std::to_string(i)));
  scene().destroy(scene().find("ToyEffect"));

  if (eng::Object* effects = scene().find("EffectScript")) {
    if (auto* ps = effects->getComponent<ParticleScript>()) ps->i = 0;
  }
  if (eng::Object* origin = scene().find("TutorialOrigin")) {
    if (auto* t = origin->getComponent<Tutorial>()) {
      t->setEnabled(false);
      // A hint cut short by the level end leaves the hand on its way; the
      // next level takes its rest place from where the hand stands.
      origin->setPosition(t->FirstPosition);
    }
    // Child 0 is the hand itself; the rest are the previous level's hint copies.
    std::vector<eng::Object*> copies;
    for (size_t i = 1; i < origin->childCount(); ++i) copies.push_back(origin->child(i));
    for (eng::Object* o : copies) scene().destroy(o);
  }

  createGame(type, gameOrder);
  // No next level: take the white cover away so the empty board and its back
  // button stay usable.
  if (!built_ && dragDrop) dragDrop->uncover();
}

void GameController::describe(eng::TypeBuilder<GameController>& t) {
  t.field("nineObjects", &GameController::nineObjects)
      .field("eightObjects", &GameController::eightObjects)
      .field("nineObjectsHolder", &GameController::nineObjectsHolder)
      .field("eightObjectsHolder", &GameController::eightObjectsHolder)
      .field("type", &GameController::type)
      .field("gameOrder", &GameController::gameOrder)
      .field("xmlPath", &GameController::xmlPath)
      .method("setUpGameForNewLevel", &GameController::setUpGameForNewLevel);
}

}  // namespace game
