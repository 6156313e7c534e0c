#pragma once
// The pacing of textures made ahead: after a window frame is shown, the
// textures of pictures whose decode ahead has finished are made while the
// frame leaves time for them, a few a frame, so that the frame that first
// shows them (a level change, a new scene) only draws.

#include <functional>
#include <memory>

namespace eng {

class Renderer;
class Sprite;

class TexturePacing {
 public:
  // Takes the next finished decode whose texture is expected to take at
  // most `maxPixels` (-1: any size); null when there is none, and then
  // `*leftWaiting` tells whether one was left for being too big.
  using NextDecoded = std::function<std::shared_ptr<Sprite>(long long maxPixels, bool* leftWaiting)>;

  // Makes textures through `renderer` from `next` for the frame begun at
  // `frameStart`, from `aheadStart` on (both clock seconds), as long as the
  // frame has room for them.
  void makeAhead(Renderer& renderer, double frameStart, double aheadStart, const NextDecoded& next);

 private:
  double secondsPerPixel_ = 0;  // time a texture made ahead takes per pixel, as last seen (0: none yet)
  int waited_ = 0;              // frames a finished decode has waited for room for its texture
};

}  // namespace eng
