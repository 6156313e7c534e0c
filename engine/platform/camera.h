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

class Camera {
 public:
  Camera() = default;
  void setScreenSize(int w, int h) { width_ = w; height_ = h; }
  int screenWidth() const { return width_; }   // pixels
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

 private:
  int width_ = 1024, height_ = 768;
  float nearClip_ = 0.3f;
  Vec3 position_{0, 0, -10};
};

}  // namespace eng
