#pragma once
// Reader of the object catalogue: an XML text resource whose "Item" elements
// (at any depth) each hold one record. A parse is all or nothing: a missing
// resource, malformed XML, a record lacking a child or a bad "id" in any group
// raises CatalogueError and no list is returned.

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/levels/object_item.h"

namespace eng {
class Resources;
}  // namespace eng

namespace game {

// A catalogue that cannot be read. what() is "<resource path>: <reason>".
struct CatalogueError : std::runtime_error {
  CatalogueError(const std::string& path, const std::string& reason)
      : std::runtime_error(path + ": " + reason), path(path), reason(reason) {}
  std::string path;
  std::string reason;
};

// Every record of one catalogue text, by exact group word, each group in
// document order.
using CatalogueGroups = std::map<std::string, std::vector<ObjectItem>, std::less<>>;

// The catalogues of one game, each file read whole at its first request and
// answered from memory for every later level and group. Only a parse that
// succeeded is kept: a catalogue that cannot be read is read again, and fails
// again, at every request. The game controller holds one for the game scene's
// life, so a new game reads the files afresh.
class CatalogueCache {
 public:
  // The records of `groupName` in the text resource `xmlPath` of `resources`,
  // as ParseObjects::parseObjects gives them. Throws CatalogueError.
  const std::vector<ObjectItem>& group(eng::Resources& resources, const std::string& xmlPath,
                                       const std::string& groupName);

 private:
  std::map<std::string, CatalogueGroups, std::less<>> files_;
};

class ParseObjects {
 public:
  // A reader of the text resources of `resources` that asks `cache` (which
  // may be null: read the file each time).
  explicit ParseObjects(eng::Resources& resources, CatalogueCache* cache = nullptr)
      : resources_(resources), cache_(cache) {}

  // Result of the last parseObjects call.
  std::vector<ObjectItem> itemList;

  // Loads the text resource `xmlPath` and returns the records whose group is
  // exactly `groupName`, in document order. Throws CatalogueError.
  std::vector<ObjectItem> parseObjects(const std::string& xmlPath, const std::string& groupName);

  // The same on catalogue text already in memory; `where` names it in errors.
  static std::vector<ObjectItem> parseText(const std::string& text, const std::string& where,
                                           const std::string& groupName);
  // Every group of the text at once; all or nothing like parseText.
  static CatalogueGroups parseGroups(const std::string& text, const std::string& where);
  // The text resource `xmlPath`, every group; throws CatalogueError.
  static CatalogueGroups parseFile(eng::Resources& resources, const std::string& xmlPath);

 private:
  eng::Resources& resources_;
  CatalogueCache* cache_ = nullptr;
};

}  // namespace game
