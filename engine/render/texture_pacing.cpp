// The pacing of textures made ahead: how many a frame has room for.

#include "engine/render/texture_pacing.h"

#include <algorithm>

#include "engine/platform/clock.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {

// Textures of pictures decoded ahead are made after a frame is shown while
// the frame has taken less than this...
constexpr double kAheadUntil = 0.008;
// ...and for at most about this long a frame. A texture begun is finished,
// so after the frame's first one only those expected to fit in what is left
// are begun (a background's takes several ms, and would go first in a
// later frame).
constexpr double kAheadFor = 0.002;
// The frame's first one, too, is begun only when it is expected to be done
// this long after the frame began: a background's (5 to 12 ms) waits for a
// frame that drew little rather than join a fade's...
constexpr double kAheadDoneBy = 0.0145;
// ...but for no more than this many frames, so that one which never seems to
// fit is still made ahead rather than when first drawn.
constexpr int kAheadWaitFrames = 30;
// First guess of the time a texture takes per pixel, until one is timed.
constexpr double kAheadSecondsPerPixel = 4e-9;

}  // namespace

void TexturePacing::makeAhead(Renderer& renderer, double frameStart, double aheadStart, const NextDecoded& next) {
  if (secondsPerPixel_ <= 0) secondsPerPixel_ = kAheadSecondsPerPixel;
  for (int made = 0;; ++made) {
    const double now = clockSeconds();
    if (now - frameStart >= kAheadUntil || now - aheadStart >= kAheadFor) break;
    const double left = made == 0 ? kAheadDoneBy - (now - frameStart) : kAheadFor - (now - aheadStart);
    long long fits = std::max(0LL, (long long)(left / secondsPerPixel_));
    if (made == 0 && waited_ >= kAheadWaitFrames) fits = -1;
    bool leftWaiting = false;
    auto s = next(fits, &leftWaiting);
    if (!s) {
      if (made == 0) waited_ = leftWaiting ? waited_ + 1 : 0;
      break;
    }
    waited_ = 0;
    const long long pixels = renderer.makeTextureAhead(s);
    // Small textures cost mostly their call; the estimate follows the big ones.
    if (pixels >= 100000) secondsPerPixel_ = 0.7 * secondsPerPixel_ + 0.3 * (clockSeconds() - now) / double(pixels);
  }
}

}  // namespace eng
