#include "game/levels/parse_objects.h"

#include <expat.h>

#include <cctype>
#include <charconv>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

#include "engine/resources/resources.h"

namespace game {

namespace {

// Escapes stay as written, white space stays where it is, and comments and
// processing instructions are kept: a value is the child's inner markup
// character for character.
constexpr unsigned kParseFlags = (pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi) &
                                 ~pugi::parse_escapes & ~pugi::parse_eol;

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
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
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

// Deeper nesting than any catalogue needs is refused rather than walked.
constexpr int kMaxDepth = 256;

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}

// What the conformance check learnt of the text.
struct Checked {
  std::string declaredEncoding;  // as written in the XML declaration, or empty
};

// Checks that `text` is one well-formed XML document (a single root, every
// reference defined, characters XML allows, valid in its declared or marked
// encoding, nested no deeper than kMaxDepth). Throws CatalogueError with the
// reader's reason and the line where it stopped.
Checked checkWellFormed(const std::string& text, const std::string& where) {
  struct State {
    XML_Parser parser = nullptr;
    int depth = 0;
    bool tooDeep = false;
    Checked checked;
  } st;
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
  if (!parser) throw CatalogueError(where, "out of memory for the XML reader");
  st.parser = parser.get();
  XML_SetUserData(parser.get(), &st);
  XML_SetXmlDeclHandler(parser.get(), [](void* data, const XML_Char*, const XML_Char* encoding, int) {
    if (encoding) static_cast<State*>(data)->checked.declaredEncoding = encoding;
  });
  XML_SetElementHandler(
      parser.get(),
      [](void* data, const XML_Char*, const XML_Char**) {
        auto* s = static_cast<State*>(data);
        if (++s->depth > kMaxDepth) {
          s->tooDeep = true;
          XML_StopParser(s->parser, XML_FALSE);
        }
      },
      [](void* data, const XML_Char*) { --static_cast<State*>(data)->depth; });
  const XML_Status status = XML_Parse(parser.get(), text.data(), int(text.size()), XML_TRUE);
  if (st.tooDeep)
    throw CatalogueError(where, "elements nested more than " + std::to_string(kMaxDepth) + " deep at line " +
                                    std::to_string(XML_GetCurrentLineNumber(parser.get())));
  if (status != XML_STATUS_OK)
    throw CatalogueError(where, std::string("malformed XML at line ") +
                                    std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                                    XML_ErrorString(XML_GetErrorCode(parser.get())));
  return st.checked;
}

// The encoding to read the checked text in: a byte order mark or the shape of
// the first characters decides, else the declaration.
pugi::xml_encoding encodingOf(const std::string& text, const Checked& checked) {
  const bool marked = text.rfind("\xef\xbb\xbf", 0) == 0 || text.rfind("\xff\xfe", 0) == 0 ||
                      text.rfind("\xfe\xff", 0) == 0 || (text.size() >= 2 && (text[0] == 0 || text[1] == 0));
  if (marked) return pugi::encoding_auto;
  const std::string declared = lower(checked.declaredEncoding);
  if (declared == "iso-8859-1" || declared == "latin1") return pugi::encoding_latin1;
  return pugi::encoding_utf8;
}

// Every "Item" element in document order, at any depth, without recursion.
std::vector<pugi::xml_node> collectItems(const pugi::xml_node& root) {
  std::vector<pugi::xml_node> out;
  pugi::xml_node n = root.first_child();
  while (n) {
    if (n.type() == pugi::node_element && std::string_view(n.name()) == "Item") out.push_back(n);
    if (n.type() == pugi::node_element && n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling() && n != root) n = n.parent();
    if (!n || n == root) break;
    n = n.next_sibling();
  }
  return out;
}

// Calls `take` with every record of `text` in document order, each checked
// whole (its "id" parsed) before the next is read. Throws CatalogueError at
// the first fault, so a caller that keeps records keeps them only once this
// returns.
void forEachRecord(const std::string& text, const std::string& where, const std::function<void(ObjectItem&&)>& take) {
  const Checked checked = checkWellFormed(text, where);
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), kParseFlags, encodingOf(text, checked));
  if (!r)
    throw CatalogueError(
        where, std::string("malformed XML at line ") + std::to_string(lineOf(text, r.offset)) + ": " + r.description());

  const std::vector<pugi::xml_node> items = collectItems(doc);
  int index = 0;
  for (const pugi::xml_node& item : items) {
    ++index;
    std::string values[8];
    std::optional<int32_t> id;
    // One walk over the record's children finds the first element of each
    // name (a later one of the same name is ignored, as a search by name
    // would), instead of eight walks.
    pugi::xml_node found[8];
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const std::string_view name(c.name());
      for (int k = 0; k < 8; ++k)
        if (!found[k] && name == kChildren[k]) {
          found[k] = c;
          break;
        }
    }
    for (int c = 0; c < 8; ++c) {
      pugi::xml_node child = found[c];
      if (!child)
        throw CatalogueError(where, "record " + std::to_string(index) + " (line " +
                                        std::to_string(lineOf(text, item.offset_debug())) + ") has no \"" +
                                        kChildren[c] + "\" child");
      values[c] = innerMarkup(child);
      if (c == 0 && !(id = parseId(values[0])))
        throw CatalogueError(where, "record " + std::to_string(index) + " (line " +
                                        std::to_string(lineOf(text, item.offset_debug())) + ") has a bad id \"" +
                                        shown(values[0]) + "\" (a decimal 32-bit integer is expected)");
    }
    take(ObjectItem(*id, std::move(values[1]), std::move(values[2]), std::move(values[3]), std::move(values[4]),
                    std::move(values[5]), std::move(values[6]), std::move(values[7])));
  }
}

std::string loadText(eng::Resources& resources, const std::string& xmlPath) {
  std::optional<std::string> text = resources.text(xmlPath);
  if (!text) throw CatalogueError(xmlPath, "no text resource at this path");
  return std::move(*text);
}

}  // namespace

std::vector<ObjectItem> ParseObjects::parseObjects(const std::string& xmlPath, const std::string& groupName) {
  itemList = {};
  itemList = cache_ ? cache_->group(resources_, xmlPath, groupName)
                    : parseText(loadText(resources_, xmlPath), xmlPath, groupName);
  return itemList;
}

std::vector<ObjectItem> ParseObjects::parseText(const std::string& text, const std::string& where,
                                                const std::string& groupName) {
  std::vector<ObjectItem> list;
  forEachRecord(text, where, [&](ObjectItem&& r) {
    if (r.group == groupName) list.push_back(std::move(r));
  });
  return list;
}

CatalogueGroups ParseObjects::parseGroups(const std::string& text, const std::string& where) {
  CatalogueGroups groups;
  forEachRecord(text, where, [&](ObjectItem&& r) {
    auto at = groups.find(r.group);
    if (at == groups.end()) at = groups.emplace(r.group, std::vector<ObjectItem>{}).first;
    at->second.push_back(std::move(r));
  });
  return groups;
}

CatalogueGroups ParseObjects::parseFile(eng::Resources& resources, const std::string& xmlPath) {
  return parseGroups(loadText(resources, xmlPath), xmlPath);
}

const std::vector<ObjectItem>& CatalogueCache::group(eng::Resources& resources, const std::string& xmlPath,
                                                     const std::string& groupName) {
  auto file = files_.find(xmlPath);
  // A failed parse throws before anything is stored.
  if (file == files_.end()) file = files_.emplace(xmlPath, ParseObjects::parseFile(resources, xmlPath)).first;
  static const std::vector<ObjectItem> kNone;
  auto g = file->second.find(groupName);
  return g == file->second.end() ? kNone : g->second;
}

}  // namespace game
