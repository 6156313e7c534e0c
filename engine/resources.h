#pragma once
// Resources by path without extension ("ShapeObjects/objects",
// "Holders/a_cuval_mavi") under the asset folder. A path that would leave the
// asset folder (a ".." or "." part, an empty part, an absolute path, a
// backslash or NUL, or a symbolic link leading outside) is refused with one
// log line ("RESOURCES: refused path ...") and treated as missing. Loaded
// sprites and clips are cached by path, missing ones too, so each missing
// resource is logged once.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace eng {

class Sprite;
class AudioClip;

class Resources {
 public:
  // An empty `assetDir` means defaultAssetDir().
  explicit Resources(std::filesystem::path assetDir);
  // $KIDSORT_ASSETS when set, else "assets" beside the running program or in
  // the folder above it (the build tree), else ./assets.
  static std::filesystem::path defaultAssetDir();

  const std::filesystem::path& root() const { return root_; }
  // The file for `path` with one of the given extensions, if it exists and the path is safe.
  std::optional<std::filesystem::path> locate(const std::string& path, std::initializer_list<const char*> exts) const;
  // True when `path` is a safe relative resource path.
  static bool isSafePath(const std::string& path);

  // Text resource (".xml", ".txt", ".json"); nullopt when missing (logged).
  std::optional<std::string> text(const std::string& path);
  // Sprite (".png"); never null: a missing picture gives an empty sprite and one log line.
  std::shared_ptr<Sprite> sprite(const std::string& path);
  // Audio clip (".wav", then ".ogg"); never null: a missing clip is silent with length 0.
  std::shared_ptr<AudioClip> audioClip(const std::string& path);

  // Loads pictures ahead of use, so the frame that first shows them does not
  // pay for decoding. `entry` is a picture path, or a folder ending in "/"
  // whose pictures (not those of its sub-folders) are all loaded. Returns how
  // many pictures it loaded; unsafe or missing entries are logged.
  int preload(const std::string& entry);

  void clearCache();

 private:
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

}  // namespace eng
