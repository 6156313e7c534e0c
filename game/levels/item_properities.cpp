/*
 * Builds one item description, storing the points unconverted and moving both strings into place.
 */
#include "game/levels/item_properities.h"

#include <utility>

namespace game {

ItemProperities::ItemProperities(float x1, float y1, float x2, float y2, std::string n, std::string g)
    : PositionX1(x1), PositionY1(y1), PositionX2(x2), PositionY2(y2), name(std::move(n)), group(std::move(g)) {}

}  // namespace game
