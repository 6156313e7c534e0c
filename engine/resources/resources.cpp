#include "engine/resources/resources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/sprite.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Text resources are small data files; anything bigger is not one of ours.
constexpr std::uintmax_t kMaxTextBytes = 64u << 20;

// Why `path` is not a plain relative resource path, or nullptr when it is.
const char* unsafeReason(const std::string& path) {
  if (path.empty()) return "empty path";
  if (path.find('\0') != std::string::npos) return "NUL character";
  if (path.find('\\') != std::string::npos) return "backslash";
  if (path.front() == '/') return "absolute path";
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    std::string_view part = std::string_view(path).substr(start, end == std::string::npos ? end : end - start);
    if (part.empty()) return "empty part";
    if (part == "..") return "\"..\" part";
    if (part == ".") return "\".\" part";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return nullptr;
}

// True when a part of `rel` below `root` is a symbolic link.
bool hasLink(const fs::path& root, const std::string& rel) {
  std::error_code ec;
  fs::path at = root;
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    at /= rel.substr(start, end - start);
    if (fs::is_symlink(fs::symlink_status(at, ec)) || ec) return true;
    start = end + 1;
  }
  return false;
}

void logRefused(const std::string& path, const char* reason) {
  log("RESOURCES: refused path \"" + path + "\" (" + reason + ")");
}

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
    // Installed: PREFIX/bin/kidsort and PREFIX/share/kidsort, wherever PREFIX is.
    fs::path installed = exe.parent_path().parent_path() / "share" / "kidsort";
    if (fs::is_directory(installed / "scenes", ec)) return installed;
  }
  return fs::path("assets");
}

Resources::Resources(fs::path assetDir) : root_(assetDir.empty() ? defaultAssetDir() : std::move(assetDir)) {}

bool Resources::isSafePath(const std::string& path) { return unsafeReason(path) == nullptr; }

// The file for `path`, trying the extensions in order. A refused path is
// logged here and sets *refused, so callers don't also call it missing.
static std::optional<fs::path> findFile(const fs::path& root, const std::string& path,
                                        std::initializer_list<const char*> exts, bool* refused) {
  if (const char* why = unsafeReason(path)) {
    logRefused(path, why);
    if (refused) *refused = true;
    return std::nullopt;
  }
  std::error_code ec;
  for (const char* ext : exts) {
    fs::path file = root / (path + ext);
    if (!fs::is_regular_file(file, ec)) continue;
    // A symbolic link inside the asset folder may not lead out of it. The
    // path has no "." or ".." parts, so without a link among its own parts
    // it stays inside (the cheap answer for nearly every file).
    if (!hasLink(root, path + ext)) return file;
    fs::path real = fs::canonical(file, ec);
    fs::path realRoot = ec ? fs::path() : fs::canonical(root, ec);
    if (ec) continue;
    fs::path rel = real.lexically_relative(realRoot);
    if (rel.empty() || *rel.begin() == "..") {
      logRefused(path, "leads out of the asset folder");
      if (refused) *refused = true;
      return std::nullopt;
    }
    return file;
  }
  return std::nullopt;
}

std::optional<fs::path> Resources::locate(const std::string& path, std::initializer_list<const char*> exts) const {
  return findFile(root_, path, exts, nullptr);
}

std::optional<std::string> Resources::text(const std::string& path) {
  bool refused = false;
  auto file = findFile(root_, path, {".xml", ".txt", ".json"}, &refused);
  if (!file) {
    if (!refused) log("RESOURCES: no text at " + path);
    return std::nullopt;
  }
  std::error_code ec;
  auto size = fs::file_size(*file, ec);
  if (ec || size > kMaxTextBytes) {
    log("RESOURCES: cannot read text at " + path + (ec ? ": " + ec.message() : std::string(": file too large")));
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::string data(size, '\0');
  if (!in.read(data.data(), std::streamsize(size))) {
    log("RESOURCES: cannot read text at " + path);
    return std::nullopt;
  }
  return data;
}

void Resources::startBackgroundDecoding() {
  if (!queue_) queue_ = std::make_shared<DecodeQueue>();
}

void Resources::setShownScale(float s) {
  if (std::isfinite(s) && s > 0) shownScale_ = std::min(s, 1.0f);
}

void Resources::requestAhead(Sprite& s) {
  if (!queue_ || s.empty()) return;
  int w = 0, h = 0;
  s.fitSize(float(s.width()) * shownScale_, float(s.height()) * shownScale_, w, h);
  s.requestDecode(queue_, w, h);
}

void Resources::beginSceneNames() {
  naming_ = true;
  named_.clear();
}

void Resources::endSceneNames(bool loaded) {
  naming_ = false;
  if (loaded)
    for (auto& [path, s] : sprites_)
      if (!named_.count(path)) s->release();
  named_.clear();
}

std::shared_ptr<Sprite> Resources::sprite(const std::string& path) {
  if (naming_) named_.insert(path);
  if (auto it = sprites_.find(path); it != sprites_.end()) {
    requestAhead(*it->second);
    return it->second;
  }
  std::shared_ptr<Sprite> s;
  bool refused = false;
  if (auto file = findFile(root_, path, {".png"}, &refused))
    s = loadSpriteFile(*file, path);
  else if (!refused)
    log("RESOURCES: no picture at " + path);
  if (!s) s = emptySprite(path);
  sprites_[path] = s;  // a missing picture is logged once, then served from here
  requestAhead(*s);
  return s;
}

std::shared_ptr<Sprite> Resources::cachedSprite(const std::string& path) const {
  auto it = sprites_.find(path);
  return it == sprites_.end() ? nullptr : it->second;
}

int Resources::preload(const std::string& entry) {
  if (entry.empty() || entry.back() != '/') return sprite(entry)->empty() ? 0 : 1;
  const std::string folder = entry.substr(0, entry.size() - 1);
  if (const char* why = unsafeReason(folder)) {
    logRefused(entry, why);
    return 0;
  }
  std::error_code ec;
  const fs::path dir = root_ / folder;
  const fs::path realRoot = fs::canonical(root_, ec);
  const fs::path realDir = ec ? fs::path() : fs::canonical(dir, ec);
  if (ec || !fs::is_directory(realDir, ec)) {
    log("RESOURCES: no picture folder at " + entry);
    return 0;
  }
  const fs::path rel = realDir.lexically_relative(realRoot);
  if (rel.empty() || *rel.begin() == "..") {
    logRefused(entry, "leads out of the asset folder");
    return 0;
  }
  // Sorted, so a seeded run loads (and logs) in the same order everywhere.
  std::vector<std::string> names;
  for (const auto& f : fs::directory_iterator(dir, ec))
    if (f.path().extension() == ".png" && f.is_regular_file(ec)) names.push_back(f.path().stem().string());
  std::sort(names.begin(), names.end());
  int loaded = 0;
  for (const auto& n : names)
    if (!sprite(entry + n)->empty()) ++loaded;
  return loaded;
}

std::shared_ptr<AudioClip> Resources::audioClip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::shared_ptr<AudioClip> c;
  bool refused = false;
  if (auto file = findFile(root_, path, {".wav", ".ogg"}, &refused))
    c = loadAudioClipFile(*file, path);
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
