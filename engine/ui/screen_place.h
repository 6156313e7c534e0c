#pragma once
// ScreenPlace moves its object with the screen's shape. The scene gives the
// object's place for the 4:3 reference; `wide` and `tall` give the place it
// takes on a screen as wide as `wideAspect` (width / height) and on one as
// upright as `tallAspect`. Between 4:3 and those shapes the values are mixed
// in proportion; beyond them they are taken whole; at 4:3 nothing is touched.
// A place is a list of "name x y [z]" entries separated by ";":
//   position x y z          local position (world objects)
//   scale x y z             local scale
//   anchor x y              UIRect anchor
//   anchoredPosition x y    UIRect offset, reference pixels
//   sizeDelta x y           UIRect size, reference pixels
// e.g. tall="anchoredPosition 0 -300; sizeDelta 460 460". The place is taken
// as the object wakes (before any start step reads it) and, unless `once`,
// again whenever the screen's size changes.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class ScreenPlace : public Component {
 public:
  float wideAspect = 0;  // 0: no wide place
  float tallAspect = 0;  // 0: no tall place
  std::string wide;
  std::string tall;
  bool once = false;  // take the place only as the object wakes (something else moves it later)

  void awake() override;
  void update() override;
  // Takes the place for the camera's screen now.
  void apply();

 private:
  struct Place {
    std::optional<Vec3> position, scale;
    std::optional<Vec2> anchor, anchoredPosition, sizeDelta;
  };
  static std::optional<Place> parse(const std::string& text, std::string& why);
  bool read_ = false;
  bool placed_ = false;  // the last apply moved the object
  Place base_, wide_, tall_;
  int seenW_ = -1, seenH_ = -1;
};

}  // namespace eng
