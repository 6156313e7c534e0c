#pragma once
// The main camera: orthographic, showing the 20.48 x 15.36 world-unit
// reference area (2048 x 1536 reference pixels) whole on any window shape,
// centred on the world origin; the margins show more of the world.

#include "engine/core/math.h"

namespace eng {

constexpr float kReferenceWidth = 20.48f;
constexpr float kReferenceHeight = 15.36f;
// The UI's canvas: the reference area in reference pixels. UI rectangles are
// laid out on it and scaled with the camera's fit.
constexpr float kCanvasWidth = 2048.0f;
constexpr float kCanvasHeight = 1536.0f;

// A world rectangle: its left, bottom, right and top edges.
struct ViewRect {
  float left = 0, bottom = 0, right = 0, top = 0;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
};

class Camera {
 public:
  Camera() = default;
  void setScreenSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  int screenWidth() const { return width_; }  // pixels
  int screenHeight() const { return height_; }
  float nearClipPlane() const { return nearClip_; }
  void setPosition(const Vec3& p) { position_ = p; }
  Vec3 position() const { return position_; }  // z is the camera's depth (-10)
  // World units per screen pixel (the same on both axes).
  float unitsPerPixel() const;
  // Screen pixels (0,0 top-left, y down; z = distance from the camera) to world.
  // Mind the y axis: the top-right corner of the screen is (screenWidth(), 0),
  // and (screenWidth(), screenHeight()) is the bottom-right one.
  Vec3 screenToWorld(const Vec3& screen) const;
  // World to screen pixels (y down); z = distance from the camera.
  Vec3 worldToScreen(const Vec3& world) const;
  // World rectangle that the screen shows: half width and half height.
  Vec2 halfExtents() const;
  // Screen pixels per world unit (1 / unitsPerPixel()).
  float pixelsPerUnit() const { return 1.0f / unitsPerPixel(); }
  // The world rectangle shown: left, bottom, right, top.
  ViewRect view() const;

  // How far the screen's shape has gone from the 4:3 reference toward a wide
  // shape of `wideAspect` (width / height; result 0 to 1) or an upright one
  // of `tallAspect` (result 0 to -1); 0 at 4:3 (within a pixel or so) and for
  // a limit of 0. Beyond the limits the result stays at 1 or -1.
  float shapeTowards(float wideAspect, float tallAspect) const;

  // The screen's physical size, where the platform knows it: pixels per inch
  // of the frame (0: unknown, as on a desktop that does not say) and the
  // diagonal of the whole display in inches (0: the frame is the whole
  // display, as on a phone, a tablet or a browser page full screen).
  void setPixelsPerInch(float ppi) { ppi_ = ppi > 0 ? ppi : 0; }
  float pixelsPerInch() const { return ppi_; }
  void setDisplayInches(float d) { displayInches_ = d > 0 ? d : 0; }
  // The display's diagonal in inches; 0 when the pixel density is unknown.
  float displayInches() const;
  // World units per centimetre on the glass; 0 when the density is unknown.
  float unitsPerCentimetre() const;

 private:
  int width_ = 1024, height_ = 768;
  float nearClip_ = 0.3f;
  Vec3 position_{0, 0, -10};
  float ppi_ = 0;
  float displayInches_ = 0;
};

}  // namespace eng
