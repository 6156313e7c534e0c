#include "game/levels/parse_objects.h"

#include <charconv>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

#include "engine/engine.h"
#include "engine/resources.h"

namespace game {

namespace {

// Escapes stay as written, white space stays where it is, and comments and
// processing instructions are kept: a value is the child's inner markup
// character for character.
constexpr unsigned kParseFlags =
    (pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi) & ~pugi::parse_escapes &
    ~pugi::parse_eol;

constexpr const char* kChildren[] = {"id", "name", "group", "shape", "cweight", "color", "pattern", "version"};

// The inner markup of `node`, verbatim.
std::string innerMarkup(const pugi::xml_node& node) {
  pugi::xml_node first = node.first_child();
  if (!first) return {};
  if (!first.next_sibling() && first.type() == pugi::node_pcdata) return first.value();
  std::ostringstream out;
  for (pugi::xml_node c = first; c; c = c.next_sibling())
    c.print(out, "", pugi::format_raw | pugi::format_no_escapes | pugi::format_no_declaration);
  return out.str();
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A decimal integer in the signed 32-bit range: an optional sign and digits,
// with blanks allowed around it.
std::optional<int32_t> parseId(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && isSpace(text[b])) ++b;
  while (e > b && isSpace(text[e - 1])) --e;
  bool negative = false;
  if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
  if (b == e) return std::nullopt;
  for (size_t i = b; i < e; ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  uint64_t magnitude = 0;
  auto [p, ec] = std::from_chars(text.data() + b, text.data() + e, magnitude, 10);
  if (ec != std::errc() || p != text.data() + e) return std::nullopt;
  if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
  return negative ? int32_t(-int64_t(magnitude)) : int32_t(magnitude);
}

// A value as it appears in an error line: on one line, and not too long.
std::string shown(const std::string& v) {
  std::string out;
  for (char c : v) {
    if (out.size() >= 40) return out + "...";
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// Line number (1-based) of a byte offset, for parse errors.
int lineOf(const std::string& text, ptrdiff_t offset) {
  int line = 1;
  for (ptrdiff_t i = 0; i < offset && i < ptrdiff_t(text.size()); ++i)
    if (text[size_t(i)] == '\n') ++line;
  return line;
}

void collectItems(const pugi::xml_node& node, std::vector<pugi::xml_node>& out) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (std::string_view(c.name()) == "Item") out.push_back(c);
    collectItems(c, out);
  }
}

}  // namespace

std::vector<ObjectItem> ParseObjects::parseObjects(const std::string& xmlPath, const std::string& groupName) {
  itemList = {};
  std::optional<std::string> text = eng::Engine::get().resources().text(xmlPath);
  if (!text) throw CatalogueError(xmlPath, "no text resource at this path");
  itemList = parseText(*text, xmlPath, groupName);
  return itemList;
}

std::vector<ObjectItem> ParseObjects::parseText(const std::string& text, const std::string& where,
                                                const std::string& groupName) {
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
  if (!r)
    throw CatalogueError(where, std::string("malformed XML at line ") + std::to_string(lineOf(text, r.offset)) +
                                    ": " + r.description());

  std::vector<pugi::xml_node> items;
  collectItems(doc, items);

  std::vector<ObjectItem> list;
  int index = 0;
  for (const pugi::xml_node& item : items) {
    ++index;
    std::string values[8];
    for (int c = 0; c < 8; ++c) {
      pugi::xml_node child = item.child(kChildren[c]);
      if (!child)
        throw CatalogueError(where, "record " + std::to_string(index) + " (line " +
                                        std::to_string(lineOf(text, item.offset_debug())) + ") has no \"" +
                                        kChildren[c] + "\" child");
      values[c] = innerMarkup(child);
      if (c == 0 && !parseId(values[0]))
        throw CatalogueError(where, "record " + std::to_string(index) + " (line " +
                                        std::to_string(lineOf(text, item.offset_debug())) + ") has a bad id \"" +
                                        shown(values[0]) + "\" (a decimal 32-bit integer is expected)");
    }
    if (values[2] != groupName) continue;
    list.emplace_back(*parseId(values[0]), std::move(values[1]), std::move(values[2]), std::move(values[3]),
                      std::move(values[4]), std::move(values[5]), std::move(values[6]), std::move(values[7]));
  }
  return list;
}

}  // namespace game
