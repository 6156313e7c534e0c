#pragma once
// What turns a draw list into pixels. The renderer builds the list from the
// scene; a backend only draws lists, keeps the textures and fonts it makes
// for them, and shows the result. Backends live in their own folders
// (engine/render/sdl, engine/render/null); adding one never touches the
// scene or the list's builder.

#include <filesystem>
#include <memory>

namespace eng {

struct DrawList;
class DecodeQueue;
class Sprite;

// What the last draw() spent, for the frame trace of slow frames.
struct DrawCost {
  double pictures = 0;        // seconds spent on pictures: decodes on this thread, textures made
  int decodedHere = 0;        // pictures decoded on this thread (their decode was not done in time)
  int texturesMade = 0;       // textures made from decoded pixels
  int texturesReused = 0;     // of those and those made ahead, filled into a texture already in memory
  long long pixelsMade = 0;   // pixels of those textures
  double draw = 0;            // seconds of the whole draw, pictures included, present excluded
  double present = 0;         // seconds showing the frame (sending it to the display)
  long long pixelsShown = 0;  // pixels sent to the display
  int madeAhead = 0;          // textures made after the frame, ahead of their first draw
                              // (not counted in texturesMade and pixelsMade)
  bool fromStill = false;     // drawn whole from the kept still part of the last frames (a fade)
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // False when the backend could not start (logged); the renderer then
  // draws off-screen instead.
  virtual bool ready() const = 0;
  // Pixels of the target now. A window's may change between frames (a
  // resize, full screen); the next list is built for the new size.
  virtual void targetSize(int& width, int& height) = 0;
  // Draws `list` and shows it (a window's frame is presented).
  virtual void draw(const DrawList& list) = 0;
  // Writes the last drawn frame as PNG. False (and one log line) on failure.
  virtual bool savePng(const std::filesystem::path& file) = 0;
  // The next frame must be shown whole: the window was resized, exposed or restored.
  virtual void showWholeNextFrame() {}
  // Window runs: pictures shown bigger than their pixels are decoded again
  // on this queue's worker, and drawn as they are meanwhile.
  virtual void setDecodeQueue(std::shared_ptr<DecodeQueue> queue) { (void)queue; }
  // Frees what was made for pictures released or gone (after a scene change).
  virtual void dropReleasedTextures() {}
  // Frees what was made for pictures not drawn in the last frame (low memory).
  virtual void dropUnusedTextures() {}
  // Window runs: makes the texture of `s`, whose decode ahead has finished,
  // before it is first drawn. Returns the pixels made (0: nothing made).
  virtual long long makeTextureAhead(const std::shared_ptr<Sprite>& s) {
    (void)s;
    return 0;
  }
  // The last draw's costs (zeros when the backend does not count them).
  virtual const DrawCost& lastCost() const {
    static const DrawCost none;
    return none;
  }
};

}  // namespace eng
