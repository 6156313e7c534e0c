// Pictures and the sprite renderer. A sprite reads its size from the file's
// header and decodes its pixels (as an RGBA SDL surface) only when asked;
// textures are made later by whichever renderer draws it, so pictures load
// with no video subsystem at all (logic tests, benchmarks).

#include "engine/render/sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace eng {

// A density of zero, below zero or NaN fails the `> 0` test and becomes kPixelsPerUnit, since
// worldSize() divides by it.
Sprite::Sprite(std::string path, int width, int height, AssetFile file, bool opaque, float pixelsPerUnit)
    : path_(std::move(path)),
      width_(width),
      height_(height),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : kPixelsPerUnit),
      file_(std::move(file)),
      opaque_(opaque) {}

Sprite::~Sprite() {
  if (job_ && queue_) queue_->cancel(*job_);
}

// Size 0 x 0 makes empty() true, which turns away requestDecode() and decodeNow() before they
// touch the file.
std::shared_ptr<Sprite> emptySprite(const std::string& path) { return std::make_shared<Sprite>(path, 0, 0); }

std::shared_ptr<Sprite> loadSpriteFile(const AssetFile& file, const std::string& path) {
  PictureHeader h = readPictureHeader(file);
  if (!h.error.empty()) {
    log("RESOURCES: cannot use picture " + path + " (" + file.path().string() + "): " + h.error);
    return emptySprite(path);
  }
  auto s = std::make_shared<Sprite>(path, h.width, h.height, file, h.opaque, h.pixelsPerUnit);
  // Unusable copies do not spoil the picture: with no divisors set, its decodes read the full
  // file.
  if (!h.copiesError.empty())
    log("RESOURCES: picture " + path + " (" + file.path().string() + "): " + h.copiesError +
        "; its copies are not used");
  else
    s->setCopies(h.family, h.copies);
  return s;
}

// The order matters to sourceFor(), which takes the first copy that is big enough: biggest divisor
// first means smallest copy first.
void Sprite::setCopies(uint32_t family, std::vector<int> divisors) {
  family_ = family;
  copies_ = std::move(divisors);
  std::sort(copies_.begin(), copies_.end(), std::greater<>());
}

void Sprite::fitSize(float w, float h, int& outW, int& outH) const {
  auto fit = [](float v, int most) {
    if (!(v < float(most))) return most;  // also NaN
    return std::clamp(int(std::lround(v)), 1, most);
  };
  outW = fit(w, width_);
  outH = fit(h, height_);
  // As far off as the drawing still copies a picture at its own size
  // (a share of the size, and a pixel).
  auto near = [](int v, int side) { return std::abs(v - side) <= std::max(1.0f, 0.003f * float(side)); };
  // Both sides must be near the same copy's. For a copy side of 500 the tolerance is 1.5 pixels,
  // so 499 and 501 become 500 while 502 stays; below about 333 it is one pixel. The result may
  // thus be slightly under the size asked for.
  for (int d : copies_) {
    const int cw = copySide(width_, d), ch = copySide(height_, d);
    if (near(outW, cw) && near(outH, ch)) {
      outW = cw;
      outH = ch;
      return;
    }
  }
}

int Sprite::sourceFor(int w, int h) const {
  for (int d : copies_)
    if (copySide(width_, d) >= w && copySide(height_, d) >= h) return d;
  return 1;
}

AssetFile Sprite::sourceFile(int divisor) const { return divisor > 1 ? copyFile(file_, divisor) : file_; }

CopyCheck Sprite::sourceCheck(int divisor) const {
  return divisor > 1 ? copyCheck(width_, height_, pixelsPerUnit_, family_, divisor) : CopyCheck{};
}

// The return value means "decode again from the full picture", not success. A failed copy empties
// copies_, so sourceFor() then gives 1 and the repeat cannot fail as a copy again. A failure of
// the full picture sets broken_, which stops later decodes.
bool Sprite::adopt(DecodeResult r, const CopyCheck& from) {
  if (!r.pixels && from.divisor > 1) {
    log("RESOURCES: cannot use the copies of picture " + path_ + " (" + sourceFile(from.divisor).path().string() +
        "): " + r.error + "; decoding the full picture");
    copies_.clear();
    return true;
  }
  if (!r.pixels) {
    if (!broken_) log("RESOURCES: cannot decode picture " + path_ + " (" + file_.path().string() + "): " + r.error);
    broken_ = true;
    return false;
  }
  pixels_ = std::move(r.pixels);
  // Once known to be opaque the picture stays so, whatever a later decode reports.
  opaque_ = opaque_ || r.opaque;
  return false;
}

void Sprite::submit(int w, int h) {
  const int d = sourceFor(w, h);
  job_ = queue_->submit(sourceFile(d), w, h, sourceCheck(d));
}

void Sprite::requestDecode(const std::shared_ptr<DecodeQueue>& queue, int w, int h) {
  if (!queue || empty() || broken_ || file_.empty()) return;
  if (shownWidth >= w && shownHeight >= h) return;
  if (pixels_ && pixels_.width() >= w && pixels_.height() >= h) return;
  if (job_ && job_->width >= w && job_->height >= h) return;
  // One decode is pending at a time: a request the pending one does not cover replaces it.
  if (job_) queue_->cancel(*job_);
  queue_ = queue;
  submit(w, h);
}

bool Sprite::pollDecode() {
  if (!job_ || !queue_->done(*job_)) return false;
  // Moving the job out clears job_, so no decode is pending unless submit() starts another; the
  // local copy still holds the size for that.
  auto job = std::move(job_);
  if (adopt(queue_->take(*job), job->copy)) submit(job->width, job->height);  // again, from the full picture
  return bool(pixels_);
}

bool Sprite::decodeReady() const { return job_ && queue_->done(*job_); }

long long Sprite::pendingPixels() const { return job_ ? (long long)job_->width * job_->height : 0; }

bool Sprite::decodeNow(int w, int h, unsigned alphaFormat, unsigned opaqueFormat) {
  if (empty() || broken_ || file_.empty()) return false;
  if (job_ && job_->width >= w && job_->height >= h) {
    auto job = std::move(job_);
    // The result of adopt() can be ignored here: after a failed copy with no pixels held, control
    // falls through to the decode below, which finds copies_ empty and reads the full file.
    adopt(queue_->take(*job), job->copy);
    if (pixels_ || broken_) return bool(pixels_);
  }
  if (pixels_ && pixels_.width() >= w && pixels_.height() >= h) return true;
  // A smaller decode still pending is dropped, or pollDecode() could later put its pixels in place
  // of the bigger ones made here.
  if (job_) {
    queue_->cancel(*job_);
    job_.reset();
  }
  const int d = sourceFor(w, h);
  if (adopt(decodePicture(sourceFile(d), w, h, alphaFormat, opaqueFormat, sourceCheck(d)), sourceCheck(d)))
    adopt(decodePicture(file_, w, h, alphaFormat, opaqueFormat), CopyCheck{});
  return bool(pixels_);
}

void Sprite::release() {
  if (job_) queue_->cancel(*job_);
  job_.reset();
  pixels_.reset();
  // With these left set, requestDecode() would take the old texture as big enough and ask for
  // nothing. broken_ and copies_ are not reset, so a picture that failed stays failed.
  shownWidth = shownHeight = 0;
  ++generation_;
}

Bounds SpriteRenderer::bounds() const {
  Bounds b;
  const Object& o = object();
  b.center = o.position();
  if (!sprite || sprite->empty()) return b;
  Vec3 scale = o.lossyScale();
  // A mirrored object has a negative scale; the absolute value keeps the extents from going
  // negative, which Bounds::contains() relies on.
  float w = std::fabs(sprite->worldSize().x * scale.x);
  float h = std::fabs(sprite->worldSize().y * scale.y);
  float angle = glm::radians(o.eulerAngles().z);
  float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
  // Each half extent sums what both turned sides cover on that axis. A 2 x 1 picture turned 90
  // degrees has c = 0 and s = 1, giving extents of 0.5 and 1.
  b.extents = Vec3((w * c + h * s) * 0.5f, (w * s + h * c) * 0.5f, 0.0f);
  return b;
}

FieldValue spriteValue(const Sprite* s) {
  if (!s) return nullptr;
  return s->path();
}

void registerSpriteComponents() {
  Registry::instance().add<SpriteRenderer>("SpriteRenderer", [](TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
  });
}

}  // namespace eng
