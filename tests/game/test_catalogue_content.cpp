// The shipped catalogues hold what the level builders need: every record well
// formed, each colour/size group a full grid of colours and picture kinds,
// each shape group a full grid of shapes and looks with every shape in all
// three shape groups, names unique, and a picture and holders for every
// record and every colour and shape word in the build's asset folder.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

using test_paths::assetDir;
using test_paths::sourceDir;
// Builds configured without picture generation have only scenes and catalogues.
bool picturesGenerated() { return fs::exists(assetDir() / ".generated"); }

const char* const kFields[] = {"id", "name", "group", "shape", "cweight", "color", "pattern", "version"};

struct Record {
  std::map<std::string, std::string> f;
  int line = 0;
  const std::string& operator[](const std::string& k) const { return f.at(k); }
};

struct Catalogue {
  std::string file;
  std::vector<Record> records;
  std::vector<std::string> problems;  // one line per defect, with the record's line
};

int lineOf(const std::string& text, ptrdiff_t offset) {
  int line = 1;
  for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i) line += text[i] == '\n';
  return line;
}

// Reads a catalogue the way the game does (every "Item" at any depth, each of
// the eight children found by name) and notes every value that is not plain
// text without surrounding white space.
Catalogue readCatalogue(const std::string& file) {
  Catalogue c;
  c.file = file;
  fs::path path = sourceDir() / "assets" / "ShapeObjects" / file;
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  pugi::xml_document doc;
  pugi::xml_parse_result ok = doc.load_string(text.c_str());
  if (!ok) {
    c.problems.push_back(path.string() + ": " + ok.description());
    return c;
  }
  for (pugi::xpath_node xn : doc.select_nodes("//Item")) {
    pugi::xml_node item = xn.node();
    Record r;
    r.line = lineOf(text, item.offset_debug());
    const std::string where = file + ":" + std::to_string(r.line) + ": ";
    for (const char* field : kFields) {
      pugi::xml_node child = item.child(field);
      if (!child) {
        c.problems.push_back(where + "no <" + field + ">");
        continue;
      }
      pugi::xml_node value = child.first_child();
      if (!value || value.type() != pugi::node_pcdata || value.next_sibling()) {
        c.problems.push_back(where + "<" + field + "> is not plain text");
        continue;
      }
      std::string v = value.value();
      if (v.empty() || v.find_first_of(" \t\r\n") != std::string::npos)
        c.problems.push_back(where + "<" + field + "> \"" + v + "\" is empty or holds white space");
      r.f[field] = v;
    }
    if (r.f.size() == std::size(kFields)) c.records.push_back(std::move(r));
  }
  return c;
}

std::vector<Record> ofGroup(const Catalogue& c, const std::string& group) {
  std::vector<Record> out;
  for (const Record& r : c.records)
    if (r["group"] == group) out.push_back(r);
  return out;
}

// PNG width and height from the IHDR chunk, or (0, 0) when the file is no PNG.
std::pair<int, int> pngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, h)) return {0, 0};
  auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
  return {be(16), be(20)};
}

class CatalogueContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    objects_ = new Catalogue(readCatalogue("objects.xml"));
    shapes_ = new Catalogue(readCatalogue("shapeObjects.xml"));
  }
  static void TearDownTestSuite() {
    delete objects_;
    delete shapes_;
    objects_ = shapes_ = nullptr;
  }
  static Catalogue* objects_;
  static Catalogue* shapes_;
};
Catalogue* CatalogueContent::objects_ = nullptr;
Catalogue* CatalogueContent::shapes_ = nullptr;

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "\n  " + l;
  return s;
}

TEST_F(CatalogueContent, RecordsAreWellFormedWithValidIds) {
  for (const Catalogue* c : {objects_, shapes_}) {
    std::vector<std::string> problems = c->problems;
    for (const Record& r : c->records) {
      const std::string& id = r["id"];
      int32_t value = 0;
      auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
      if (ec != std::errc() || end != id.data() + id.size())
        problems.push_back(c->file + ":" + std::to_string(r.line) + ": id \"" + id + "\" is no 32-bit integer");
    }
    EXPECT_TRUE(problems.empty()) << c->file << joined(problems);
    EXPECT_FALSE(c->records.empty()) << c->file << " holds no records";
  }
}

TEST_F(CatalogueContent, NamesAreUniqueAcrossBothCatalogues) {
  std::map<std::string, std::string> seen;
  std::vector<std::string> dups;
  for (const Catalogue* c : {objects_, shapes_})
    for (const Record& r : c->records) {
      std::string where = c->file + ":" + std::to_string(r.line);
      auto [it, fresh] = seen.emplace(r["name"], where);
      if (!fresh) dups.push_back(r["name"] + " at " + it->second + " and " + where);
    }
  EXPECT_TRUE(dups.empty()) << joined(dups);
}

// The colour game and the size game: groups g1 to g4, each a full grid of at
// least four colours by four picture kinds, in colour words that have holders.
TEST_F(CatalogueContent, ColourGroupsAreFullGridsOfKnownColours) {
  const std::set<std::string> colourWords = {"kirmizi", "mavi", "sari", "yesil", "mor", "turuncu"};
  std::set<std::string> groups;
  for (const Record& r : objects_->records) groups.insert(r["group"]);
  EXPECT_EQ(groups, (std::set<std::string>{"g1", "g2", "g3", "g4"}));

  for (const std::string& g : groups) {
    SCOPED_TRACE(g);
    std::set<std::string> colours, kinds;
    std::set<std::pair<std::string, std::string>> cells;
    for (const Record& r : ofGroup(*objects_, g)) {
      colours.insert(r["color"]);
      kinds.insert(r["shape"]);
      cells.insert({r["color"], r["shape"]});
      EXPECT_TRUE(colourWords.count(r["color"])) << r["name"] << ": unknown colour word " << r["color"];
    }
    EXPECT_GE(colours.size(), 4u);
    EXPECT_GE(kinds.size(), 4u);
    for (const auto& c : colours)
      for (const auto& k : kinds) EXPECT_TRUE(cells.count({c, k})) << "no " << k << " in " << c;
  }
}

// The shape game: g5 told apart by colour, g6 by pattern, g7 by version; each
// a full grid of the five shapes by at least three looks, so that partner
// searches, the drawn triple and the cross-group triple always find records.
TEST_F(CatalogueContent, ShapeGroupsAreFullGridsSharingEveryShape) {
  struct Case {
    std::string group, look;
    std::set<std::string> allowedLooks;
  };
  const std::vector<Case> cases = {
      {"g5", "color", {"kirmizi", "mavi", "sari", "yesil", "mor", "turuncu"}},
      {"g6", "pattern", {"duz", "cizgili", "noktali"}},
      {"g7", "version", {"v1", "v2", "v3"}},
  };
  const std::set<std::string> shapeWords = {"daire", "kare", "ucgen", "yildiz", "kalp"};
  std::set<std::string> groups;
  for (const Record& r : shapes_->records) groups.insert(r["group"]);
  EXPECT_EQ(groups, (std::set<std::string>{"g5", "g6", "g7"}));

  for (const Case& c : cases) {
    SCOPED_TRACE(c.group);
    std::set<std::string> shapes, looks;
    std::set<std::pair<std::string, std::string>> cells;
    for (const Record& r : ofGroup(*shapes_, c.group)) {
      shapes.insert(r["shape"]);
      looks.insert(r[c.look]);
      cells.insert({r["shape"], r[c.look]});
      EXPECT_TRUE(c.allowedLooks.count(r[c.look])) << r["name"] << ": unknown " << c.look << " " << r[c.look];
    }
    EXPECT_EQ(shapes, shapeWords) << "every shape word in every shape group";
    EXPECT_GE(looks.size(), 3u);
    for (const auto& s : shapes)
      for (const auto& l : looks) EXPECT_TRUE(cells.count({s, l})) << "no " << s << " with " << c.look << " " << l;
  }
}

// g5 differs only by colour: pattern and version must not vary there, or a
// picture would differ from its neighbours by more than the look of the level.
TEST_F(CatalogueContent, ColourShapeGroupVariesOnlyByColour) {
  for (const Record& r : ofGroup(*shapes_, "g5")) {
    EXPECT_EQ(r["pattern"], "duz") << r["name"];
    EXPECT_EQ(r["version"], "v1") << r["name"];
  }
}

TEST_F(CatalogueContent, EveryRecordHasItsPictureAndEveryKeyItsHolders) {
  if (!picturesGenerated()) GTEST_SKIP() << "this build does not generate pictures (KIDSORT_ASSETS=OFF)";
  std::vector<std::string> missing;
  auto need = [&](const std::string& res, int minSide) {
    fs::path file = assetDir() / (res + ".png");
    auto [w, h] = pngSize(file);
    if (w == 0)
      missing.push_back(res + ".png missing or not a PNG");
    else if (w < minSide || h < minSide)
      missing.push_back(res + ".png is " + std::to_string(w) + "x" + std::to_string(h) + ", smaller than " +
                        std::to_string(minSide) + " px");
  };
  // Items at least 1.6 world units across at scale 1, so small sizes stay touchable.
  for (const Record& r : objects_->records) need("ShapeObjects/" + r["name"], 160);
  for (const Record& r : shapes_->records) need("ShapeObjects/Game3/" + r["name"], 160);

  std::set<std::string> colours, shapes;
  for (const Record& r : objects_->records) colours.insert(r["color"]);
  for (const Record& r : shapes_->records) shapes.insert(r["shape"]);
  for (const std::string& c : colours)
    for (const char* family : {"Holders/a_cuval_", "Holders/a_alet_", "Holders/a_klube_"}) need(family + c, 200);
  for (const std::string& s : shapes) need("Holders/a_kutu_" + s, 200);
  EXPECT_TRUE(missing.empty()) << joined(missing);
}

}  // namespace
