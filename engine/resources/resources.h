#pragma once
// Resources by path without extension ("ShapeObjects/objects",
// "Holders/a_cuval_mavi") under the asset folder, read through the asset
// door (engine/data/asset_files.h): a path that would leave the asset folder
// is refused there with one log line and treated as missing. Loaded
// sprites and clips are cached by path, missing ones too, so each missing
// resource is logged once.
//
// Pictures: a lookup reads only the file's header (the size); the pixels are
// decoded when the picture is first drawn. In window runs a worker thread
// decodes pictures ahead of use, at the size a picture of scale 1 is shown
// at: each picture as soon as it is first looked up, and whatever preload()
// names. A scene change releases the pixels of every picture the new scene
// does not name.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/data/asset_files.h"

namespace eng {

class Sprite;
class AudioClip;
class DecodeQueue;

class Resources {
 public:
  // An empty `assetDir` means defaultAssetDir().
  explicit Resources(std::filesystem::path assetDir);
  // $KIDSORT_ASSETS when set, else "assets" beside the running program or in
  // the folder above it (the build tree), else ./assets.
  static std::filesystem::path defaultAssetDir();

  const std::filesystem::path& root() const { return root_; }
  // The asset file for `path` with the first of the given extensions that
  // exists, if the path is safe; locate() gives where it is.
  std::optional<AssetFile> file(const std::string& path, std::initializer_list<const char*> exts) const;
  std::optional<std::filesystem::path> locate(const std::string& path, std::initializer_list<const char*> exts) const;
  // True when `path` is a safe relative resource path.
  static bool isSafePath(const std::string& path);

  // Text resource (".xml", ".txt", ".json"); nullopt when missing (logged).
  std::optional<std::string> text(const std::string& path);
  // Sprite (".png"); never null: a missing picture gives an empty sprite and one log line.
  std::shared_ptr<Sprite> sprite(const std::string& path);
  // The picture at `path` if it was looked up before, else nullptr; unlike
  // sprite() it reads nothing and asks for no decode.
  std::shared_ptr<Sprite> cachedSprite(const std::string& path) const;
  // Audio clip (".wav", then ".ogg"); never null: a missing clip is silent with length 0.
  std::shared_ptr<AudioClip> audioClip(const std::string& path);

  // Asks for pictures ahead of use, so the frame that first shows them does
  // not pay for decoding (window runs; elsewhere only the sizes are read).
  // `entry` is a picture path, or a folder ending in "/" whose pictures (not
  // those of its sub-folders) are all asked for. Returns how many pictures
  // it found; unsafe or missing entries are logged.
  int preload(const std::string& entry);

  // Window runs: a worker thread decodes pictures ahead of use.
  void startBackgroundDecoding();
  const std::shared_ptr<DecodeQueue>& decodeQueue() const { return queue_; }
  // Screen pixels per reference-screen pixel (the screen's size against the
  // reference area); decodes ahead are made at the size a picture of scale 1
  // is shown at, whatever its own density.
  void setShownScale(float s);
  float shownScale() const { return shownScale_; }

  // Asks the worker for `s` at `scaleX` x `scaleY` times the size a
  // picture of scale 1 is shown at (a picture drawn scaled up wants more).
  void requestAhead(Sprite& s, float scaleX = 1, float scaleY = 1);
  // While a scene is built, lookups only note their pictures; the hold's
  // end asks for them, after the caller has asked for those it knows the
  // drawn size of (a decode asked for too small is made again when drawn).
  void holdRequests();
  void releaseRequests();
  // The next picture asked for ahead whose decode has finished, of at most
  // `maxPixels` (bigger ones wait for a later call), so its texture can be
  // made before it is drawn; null when none is. `leftWaiting`, when given,
  // tells whether a finished decode was left because it was too big.
  std::shared_ptr<Sprite> nextDecoded(long long maxPixels = -1, bool* leftWaiting = nullptr);

  // Scene-scoped pictures: between these two calls every picture looked up
  // is named by the scene being loaded; endSceneNames(true) then releases
  // the pixels of every other picture (false: the load failed, nothing goes).
  // endObjectNames() marks what was looked up so far as named by the new
  // scene's objects (their textures are kept while it lasts); what is looked
  // up after it, before endSceneNames(), is only kept by the change.
  void beginSceneNames();
  void endObjectNames();
  void endSceneNames(bool loaded);

  void clearCache();

 private:
  void ask(const std::shared_ptr<Sprite>& s);

  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::shared_ptr<DecodeQueue> queue_;
  float shownScale_ = 0.5f;
  bool holding_ = false;
  std::vector<std::shared_ptr<Sprite>> held_;
  std::vector<std::weak_ptr<Sprite>> asked_;  // asked for ahead, decode not yet taken
  bool naming_ = false;
  std::set<std::string> named_;
  std::set<std::string> objectNamed_;
};

}  // namespace eng
