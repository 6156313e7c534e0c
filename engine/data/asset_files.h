#pragma once
// The one door to the asset folder. Every picture, sound, text, scene and
// font the engine reads comes through openAsset() (or readAsset(), which
// uses it), named by its path inside a folder, and the path guard stands
// here and nowhere else: a path that would leave its folder (a ".." or "."
// part, an empty part, an absolute path, a backslash or NUL, or a symbolic
// link leading outside) is refused and reads as missing. The look-ups log a
// refusal as one line ("RESOURCES: refused path ..."); an open checks again,
// since a file may change between being found and being read.
//
// The stream is an SDL read stream, so SDL's loaders (pictures, sounds,
// fonts) and a libpng read callback (SDL_RWread) take it as it is. A build
// that keeps its assets inside a package (Android) changes this room only.
//
// A folder may carry an index of its files written when it was built
// (kAssetIndexName, one path a line, folders ending in '/'). Where it is,
// the look-ups and listings below read it instead of asking the file
// system, so a host that cannot list or stat a folder (a web page whose
// files arrive over the network, an APK) finds the same files.
//
// Saved data (the preference store, --log, screenshots) and files named on
// the command line (--input, --push-script) are not assets and do not come
// through here.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_RWops;

namespace eng {

// A file in an asset folder: the folder, and the file's path inside it,
// extension included ("Holders/a_kutu.png").
struct AssetFile {
  std::filesystem::path folder;
  std::string name;

  AssetFile() = default;
  AssetFile(std::filesystem::path folder, std::string name) : folder(std::move(folder)), name(std::move(name)) {}
  // A file given by its full path stands in its own folder (tests, tools).
  AssetFile(const std::filesystem::path& file)  // NOLINT: implicit on purpose
      : folder(file.parent_path()), name(file.filename().string()) {}

  bool empty() const { return name.empty(); }
  // Where the file is, for log lines.
  std::filesystem::path path() const { return folder / name; }
  bool operator==(const AssetFile&) const = default;
};

inline constexpr const char* kAssetIndexName = "asset_index.txt";

// True when `path` is a plain relative path inside a folder (no ".." or "."
// part, no empty part, not absolute, no backslash or NUL).
bool isSafeAssetPath(const std::string& path);

// The asset `path` with the first of `exts` that is a file in `folder`.
// Nullopt when none is, or when the path is refused (logged; *refused is set
// so the caller does not call it missing as well).
std::optional<AssetFile> findAsset(const std::filesystem::path& folder, const std::string& path,
                                   std::initializer_list<const char*> exts, bool* refused = nullptr);

// The names, without extension and sorted, of the files ending in `ext`
// directly in the sub-folder `dir` of `folder` (not in its sub-folders).
// Nullopt when `dir` is refused (logged, *refused set) or is not a folder.
std::optional<std::vector<std::string>> listAssets(const std::filesystem::path& folder, const std::string& dir,
                                                   const char* ext, bool* refused = nullptr);

// A read stream over `file`; the caller closes it (SDL_RWclose, or hands it
// to a loader that does). Nullptr, with the reason in *error, when the path
// is refused or the file cannot be opened. Nothing is logged here (the
// picture decoder's worker thread opens files too): the caller words the line.
SDL_RWops* openAsset(const AssetFile& file, std::string* error = nullptr);

// Closes the stream when it goes.
struct AssetStreamCloser {
  void operator()(SDL_RWops* s) const;
};
using AssetStream = std::unique_ptr<SDL_RWops, AssetStreamCloser>;

// The whole of `file`, read through openAsset. Nullopt with the reason in
// *error ("cannot open the file", "file too large (N bytes, at most M)",
// "cannot read the file") when it cannot be read or is over `maxBytes`.
std::optional<std::string> readAsset(const AssetFile& file, std::size_t maxBytes, std::string* error = nullptr);

}  // namespace eng
