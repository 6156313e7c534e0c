#pragma once
// Reader of the object catalogue: an XML text resource whose "Item" elements
// (at any depth) each hold one record. A parse is all or nothing: a missing
// resource, malformed XML, a record lacking a child or a bad "id" in any group
// raises CatalogueError and no list is returned.

#include <stdexcept>
#include <string>
#include <vector>

#include "game/levels/object_item.h"

namespace game {

// A catalogue that cannot be read. what() is "<resource path>: <reason>".
struct CatalogueError : std::runtime_error {
  CatalogueError(const std::string& path, const std::string& reason)
      : std::runtime_error(path + ": " + reason), path(path), reason(reason) {}
  std::string path;
  std::string reason;
};

class ParseObjects {
 public:
  // Result of the last parseObjects call.
  std::vector<ObjectItem> itemList;

  // Loads the text resource `xmlPath` and returns the records whose group is
  // exactly `groupName`, in document order. Throws CatalogueError.
  std::vector<ObjectItem> parseObjects(const std::string& xmlPath, const std::string& groupName);

  // The same on catalogue text already in memory; `where` names it in errors.
  static std::vector<ObjectItem> parseText(const std::string& text, const std::string& where,
                                           const std::string& groupName);
};

}  // namespace game
