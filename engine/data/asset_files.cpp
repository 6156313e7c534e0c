#include "engine/data/asset_files.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Why `path` is not a plain relative path, or nullptr when it is.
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

void logRefused(const std::string& path, const char* reason) {
  log("RESOURCES: refused path \"" + path + "\" (" + reason + ")");
}

// True when a part of `name` below `folder` is a symbolic link (or cannot be read).
bool hasLink(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  fs::path at = folder;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    at /= name.substr(start, end - start);
    if (fs::is_symlink(fs::symlink_status(at, ec)) || ec) return true;
    start = end + 1;
  }
  return false;
}

// Whether `name` (which exists, and has passed unsafeReason) lies inside
// `folder` once every symbolic link is followed; nullopt when either cannot
// be resolved. Without a link among the name's own parts it cannot leave
// (it has no "." or ".." parts): the cheap answer for nearly every file,
// where resolving both whole paths would read every link on the way.
std::optional<bool> staysInside(const fs::path& folder, const std::string& name) {
  if (!hasLink(folder, name)) return true;
  const fs::path target = folder / name;
  std::error_code ec;
  fs::path real = fs::canonical(target, ec);
  fs::path realRoot = ec ? fs::path() : fs::canonical(folder, ec);
  if (ec) return std::nullopt;
  fs::path rel = real.lexically_relative(realRoot);
  return !rel.empty() && *rel.begin() != "..";
}

// The index of `folder` written at build time, read once; nullptr when the
// folder has none (the desktop's asset folder: the file system is asked).
const std::set<std::string>* indexOf(const fs::path& folder) {
  static std::mutex m;
  static std::map<fs::path, std::unique_ptr<std::set<std::string>>> indexes;
  std::lock_guard lock(m);
  auto it = indexes.find(folder);
  if (it == indexes.end()) {
    std::unique_ptr<std::set<std::string>> names;
    std::ifstream in(folder / kAssetIndexName);
    if (in) {
      names = std::make_unique<std::set<std::string>>();
      for (std::string line; std::getline(in, line);)
        if (!line.empty()) names->insert(line);
    }
    it = indexes.emplace(folder, std::move(names)).first;
  }
  return it->second.get();
}

enum class Guard { Safe, Refused, Unresolved };

// The path guard at the moment of opening: `name` inside `folder`, its links
// followed. Sets *why when the path is refused.
Guard guard(const fs::path& folder, const std::string& name, const char** why) {
  if ((*why = unsafeReason(name))) return Guard::Refused;
  std::optional<bool> inside = staysInside(folder, name);
  if (!inside) return Guard::Unresolved;
  if (!*inside) {
    *why = "leads out of the asset folder";
    return Guard::Refused;
  }
  return Guard::Safe;
}

}  // namespace

bool isSafeAssetPath(const std::string& path) { return unsafeReason(path) == nullptr; }

std::optional<AssetFile> findAsset(const fs::path& folder, const std::string& path,
                                   std::initializer_list<const char*> exts, bool* refused) {
  if (const char* why = unsafeReason(path)) {
    logRefused(path, why);
    if (refused) *refused = true;
    return std::nullopt;
  }
  std::error_code ec;
  const std::set<std::string>* index = indexOf(folder);
  for (const char* ext : exts) {
    const std::string name = path + ext;
    if (index) {
      // The build wrote plain files only: no link to follow.
      if (index->count(name)) return AssetFile{folder, name};
      continue;
    }
    if (!fs::is_regular_file(folder / name, ec)) continue;
    // A symbolic link inside the folder may not lead out of it.
    std::optional<bool> inside = staysInside(folder, name);
    if (!inside) continue;
    if (!*inside) {
      logRefused(path, "leads out of the asset folder");
      if (refused) *refused = true;
      return std::nullopt;
    }
    return AssetFile{folder, name};
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> listAssets(const fs::path& folder, const std::string& dir, const char* ext,
                                                   bool* refused) {
  const std::string shown = dir + "/";
  if (const char* why = unsafeReason(dir)) {
    logRefused(shown, why);
    if (refused) *refused = true;
    return std::nullopt;
  }
  if (const std::set<std::string>* index = indexOf(folder)) {
    const std::string prefix = dir + "/";
    if (!index->count(prefix)) return std::nullopt;
    std::vector<std::string> names;
    for (auto it = index->upper_bound(prefix); it != index->end() && it->compare(0, prefix.size(), prefix) == 0; ++it) {
      const std::string rest = it->substr(prefix.size());
      if (rest.find('/') != std::string::npos) continue;
      const fs::path p(rest);
      if (p.extension() == ext) names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::error_code ec;
  if (!fs::is_directory(folder / dir, ec)) return std::nullopt;
  std::optional<bool> inside = staysInside(folder, dir);
  if (!inside) return std::nullopt;
  if (!*inside) {
    logRefused(shown, "leads out of the asset folder");
    if (refused) *refused = true;
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (const auto& f : fs::directory_iterator(folder / dir, ec))
    if (f.path().extension() == ext && f.is_regular_file(ec)) names.push_back(f.path().stem().string());
  // Sorted, so a seeded run loads (and logs) in the same order everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

SDL_RWops* openAsset(const AssetFile& file, std::string* error) {
  // Checked again at every open: the file may have been swapped for a link
  // since it was found (pictures are decoded long after they are looked up).
  const char* why = nullptr;
  switch (guard(file.folder, file.name, &why)) {
    case Guard::Refused:
      if (error) *error = std::string("refused path (") + why + ")";
      return nullptr;
    case Guard::Unresolved:
      if (error) *error = "cannot open the file";
      return nullptr;
    case Guard::Safe: break;
  }
  SDL_RWops* s = SDL_RWFromFile(file.path().string().c_str(), "rb");
  if (!s && error) *error = "cannot open the file";
  return s;
}

void AssetStreamCloser::operator()(SDL_RWops* s) const {
  if (s) SDL_RWclose(s);
}

std::optional<std::string> readAsset(const AssetFile& file, std::size_t maxBytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  AssetStream in(openAsset(file, error));
  if (!in) return std::nullopt;
  const Sint64 size = SDL_RWsize(in.get());
  if (size < 0) return fail("cannot read the file");
  if (std::uint64_t(size) > maxBytes)
    return fail("file too large (" + std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) + ")");
  std::string data(size_t(size), '\0');
  if (size > 0 && SDL_RWread(in.get(), data.data(), 1, size_t(size)) != size_t(size))
    return fail("cannot read the file");
  return data;
}

}  // namespace eng
