#include "engine/resources/resources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/data/asset_files.h"
#include "engine/render/decode_queue.h"
#include "engine/render/sprite.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Text resources are small data files; anything bigger is not one of ours.
constexpr std::size_t kMaxTextBytes = 64u << 20;

}  // namespace

fs::path Resources::defaultAssetDir() {
  if (const char* env = std::getenv("KIDSORT_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Beside the program, or one folder up: the build tree keeps the program
    // in build/app/ and the assets in build/assets/.
    for (const fs::path& dir : {exe.parent_path(), exe.parent_path().parent_path()})
      if (fs::is_directory(dir / "assets", ec)) return dir / "assets";
    // Installed: PREFIX/bin/kidsort and PREFIX/share/kidsort (as the build's
    // install folders name them), wherever PREFIX is.
    fs::path installed = (exe.parent_path() / KIDSORT_ASSETS_FROM_BIN).lexically_normal();
    if (fs::is_directory(installed / "scenes", ec)) return installed;
  }
  return fs::path("assets");
}

Resources::Resources(fs::path assetDir) : root_(assetDir.empty() ? defaultAssetDir() : std::move(assetDir)) {}

bool Resources::isSafePath(const std::string& path) { return isSafeAssetPath(path); }

std::optional<AssetFile> Resources::file(const std::string& path, std::initializer_list<const char*> exts) const {
  return findAsset(root_, path, exts);
}

std::optional<fs::path> Resources::locate(const std::string& path, std::initializer_list<const char*> exts) const {
  if (auto f = file(path, exts)) return f->path();
  return std::nullopt;
}

std::optional<std::string> Resources::text(const std::string& path) {
  bool refused = false;
  auto file = findAsset(root_, path, {".xml", ".txt", ".json"}, &refused);
  if (!file) {
    if (!refused) log("RESOURCES: no text at " + path);
    return std::nullopt;
  }
  std::string why;
  auto data = readAsset(*file, kMaxTextBytes, &why);
  if (!data) log("RESOURCES: cannot read text at " + path + ": " + why);
  return data;
}

void Resources::startBackgroundDecoding() {
  if (!queue_) queue_ = std::make_shared<DecodeQueue>();
}

void Resources::setShownScale(float s) {
  if (std::isfinite(s) && s > 0) shownScale_ = s;
}

void Resources::requestAhead(Sprite& s, float scaleX, float scaleY) {
  if (!queue_ || s.empty()) return;
  int w = 0, h = 0;
  // On screen a picture covers its world size in reference pixels, scaled;
  // never more than its own pixels (fitSize). A hair over, so the
  // renderer's own rounding never finds a big picture one pixel short.
  constexpr float kOver = 1.002f;
  s.fitSize(s.worldSize().x * kPixelsPerUnit * shownScale_ * scaleX * kOver,
            s.worldSize().y * kPixelsPerUnit * shownScale_ * scaleY * kOver, w, h);
  const bool before = s.decodePending();
  s.requestDecode(queue_, w, h);
  if (!before && s.decodePending()) asked_.push_back(s.weak_from_this());
}

std::shared_ptr<Sprite> Resources::nextDecoded(long long maxPixels, bool* leftWaiting) {
  if (leftWaiting) *leftWaiting = false;
  for (size_t i = 0; i < asked_.size();) {
    auto s = asked_[i].lock();
    if (!s || !s->decodePending()) {
      // Gone, released, or its decode taken by a draw.
      asked_.erase(asked_.begin() + std::ptrdiff_t(i));
      continue;
    }
    if (s->decodeReady()) {
      if (maxPixels < 0 || s->pendingPixels() <= maxPixels) {
        asked_.erase(asked_.begin() + std::ptrdiff_t(i));
        return s;
      }
      if (leftWaiting) *leftWaiting = true;
    }
    ++i;
  }
  return nullptr;
}

void Resources::ask(const std::shared_ptr<Sprite>& s) {
  if (!queue_ || s->empty()) return;
  if (holding_) {
    held_.push_back(s);
    return;
  }
  requestAhead(*s);
}

void Resources::holdRequests() { holding_ = true; }

void Resources::releaseRequests() {
  holding_ = false;
  // A picture already asked for at its drawn size keeps that request.
  for (const auto& s : held_) requestAhead(*s);
  held_.clear();
}

void Resources::beginSceneNames() {
  naming_ = true;
  named_.clear();
  objectNamed_.clear();
}

void Resources::endObjectNames() { objectNamed_ = named_; }

void Resources::endSceneNames(bool loaded) {
  naming_ = false;
  if (loaded)
    for (auto& [path, s] : sprites_) {
      if (!named_.count(path)) s->release();
      s->keptByScene = objectNamed_.count(path) > 0;
    }
  named_.clear();
  objectNamed_.clear();
}

std::shared_ptr<Sprite> Resources::sprite(const std::string& path) {
  if (naming_) named_.insert(path);
  if (auto it = sprites_.find(path); it != sprites_.end()) {
    ask(it->second);
    return it->second;
  }
  std::shared_ptr<Sprite> s;
  bool refused = false;
  if (auto file = findAsset(root_, path, {".png"}, &refused))
    s = loadSpriteFile(*file, path);
  else if (!refused)
    log("RESOURCES: no picture at " + path);
  if (!s) s = emptySprite(path);
  sprites_[path] = s;  // a missing picture is logged once, then served from here
  ask(s);
  return s;
}

std::shared_ptr<Sprite> Resources::cachedSprite(const std::string& path) const {
  auto it = sprites_.find(path);
  return it == sprites_.end() ? nullptr : it->second;
}

int Resources::preload(const std::string& entry) {
  if (entry.empty() || entry.back() != '/') return sprite(entry)->empty() ? 0 : 1;
  bool refused = false;
  auto names = listAssets(root_, entry.substr(0, entry.size() - 1), ".png", &refused);
  if (!names) {
    if (!refused) log("RESOURCES: no picture folder at " + entry);
    return 0;
  }
  int loaded = 0;
  for (const auto& n : *names)
    if (!sprite(entry + n)->empty()) ++loaded;
  return loaded;
}

std::shared_ptr<AudioClip> Resources::audioClip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::shared_ptr<AudioClip> c;
  bool refused = false;
  if (auto file = findAsset(root_, path, {".wav", ".ogg"}, &refused))
    c = loadAudioClipFile(*file, path, services().audio);
  else if (!refused)
    log("RESOURCES: no sound at " + path);
  if (!c) c = emptyAudioClip(path);
  clips_[path] = c;
  return c;
}

void Resources::clearCache() {
  named_.clear();
  sprites_.clear();
  clips_.clear();
}

}  // namespace eng
