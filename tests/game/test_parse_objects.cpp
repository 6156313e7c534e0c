// The catalogue reader: records in document order at any depth, exact group
// match, values verbatim, and the all-or-nothing failures (missing resource,
// malformed XML, a missing child or a bad id in any group) with an error that
// names the resource and the reason on one line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/levels/parse_objects.h"
#include "level_test_support.h"

namespace {

using game::CatalogueError;
using game::ObjectItem;
using game::ParseObjects;

std::filesystem::path fixtureDir() { return levels_test::sourceDir() / "tests" / "game" / "fixtures"; }

eng::EngineConfig configFor(const std::filesystem::path& assets) {
  eng::EngineConfig c;
  c.headless = true;
  c.render = false;
  c.memoryPrefs = true;
  c.seed = 5;
  c.assetDir = assets;
  return c;
}

// One complete record with the given group and id text.
std::string record(const std::string& group, const std::string& id = "1", const std::string& skip = "") {
  std::string out = "<Item>";
  const std::pair<const char*, std::string> children[] = {{"id", id},          {"name", "n" + id},
                                                          {"group", group},    {"shape", "kare"},
                                                          {"cweight", "light"}, {"color", "mavi"},
                                                          {"pattern", "duz"},   {"version", "v1"}};
  for (const auto& [tag, value] : children)
    if (skip != tag) out += std::string("<") + tag + ">" + value + "</" + tag + ">";
  return out + "</Item>";
}

std::string doc(const std::string& body) { return "<Objects>" + body + "</Objects>"; }

std::vector<std::string> names(const std::vector<ObjectItem>& list) {
  std::vector<std::string> out;
  for (const auto& r : list) out.push_back(r.name);
  return out;
}

TEST(ParseObjects, EdgeCatalogueKeepsDocumentOrderAndExactValues) {
  eng::Engine engine(configFor(fixtureDir()));
  ParseObjects p;
  const auto g1 = p.parseObjects("catalogue_edges", "g1");
  // Nested records count like top-level ones, in document order; a group with
  // a space or in capitals is another group; a lower-case "item" is no record.
  EXPECT_EQ(names(g1), (std::vector<std::string>{"first", "nested", "same id", "Tom &amp; Jerry",
                                                 "inside another record"}));
  EXPECT_EQ(p.itemList, g1) << "the result is also kept in itemList";

  // Children in any order, further children ignored; duplicate ids both kept.
  EXPECT_EQ(g1[1], ObjectItem(2, "nested", "g1", "kare", "dark", "mavi", "cizgili", "v2"));
  EXPECT_EQ(g1[2].id, 2);
  // Values are the inner markup as written: references and blanks stay, an
  // empty child is an empty string, the first child of a name wins.
  EXPECT_EQ(g1[3], ObjectItem(-7, "Tom &amp; Jerry", "g1", " yildiz ", "", "&#114;ed", "duz", "v1"));

  EXPECT_EQ(names(p.parseObjects("catalogue_edges", "g2")), std::vector<std::string>{"other group"});
  EXPECT_EQ(names(p.parseObjects("catalogue_edges", " g1")), std::vector<std::string>{"leading space"});
  EXPECT_TRUE(p.parseObjects("catalogue_edges", "g9").empty());
  EXPECT_TRUE(p.itemList.empty());
}

// A value holding markup is its inner markup as written, elements, comments
// and character data sections included.
TEST(ParseObjects, MarkupInsideAValueIsKeptAsWritten) {
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "plain"},
      {"a<!-- note -->b", "a<!-- note -->b"},
      {"<b>x</b> y", "<b>x</b> y"},
      {"<![CDATA[<raw>]]>", "<![CDATA[<raw>]]>"},
      {"x<?tag data?>", "x<?tag data?>"},
      {"line\r\nnext", "line\r\nnext"},
  };
  for (const auto& [written, expected] : cases) {
    SCOPED_TRACE(written);
    std::string text = record("g1");
    text.replace(text.find("duz"), 3, written);
    const auto list = ParseObjects::parseText(doc(text), "inline", "g1");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].pattern, expected);
    EXPECT_EQ(list[0].version, "v1") << "the children after it are read as before";
  }
}

TEST(ParseObjects, IdsAreDecimalThirtyTwoBitIntegers) {
  struct Case {
    std::string text;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"007", true, 7},
      {"+5", true, 5},
      {"-12", true, -12},
      {" 3 ", true, 3},
      {"\n  11\n  ", true, 11},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"abc", false, 0},
      {"12a", false, 0},
      {"1 2", false, 0},
      {"1.5", false, 0},
      {"0x10", false, 0},
      {"1e3", false, 0},
      {"-", false, 0},
      {"+", false, 0},
      {"+-1", false, 0},
      {"--1", false, 0},
      {"&#49;", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("id \"" + c.text + "\"");
    const std::string text = doc(record("g1", c.text));
    if (c.ok) {
      const auto list = ParseObjects::parseText(text, "cat", "g1");
      ASSERT_EQ(list.size(), 1u);
      EXPECT_EQ(list[0].id, c.value);
    } else {
      try {
        ParseObjects::parseText(text, "cat", "g1");
        ADD_FAILURE() << "accepted";
      } catch (const CatalogueError& e) {
        EXPECT_EQ(e.path, "cat");
        EXPECT_NE(e.reason.find("bad id"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << "the error fits on one line";
      }
    }
  }
}

// Every record is fully read before its group is compared: a damaged record of
// another group, anywhere in the document, fails the parse for every group.
TEST(ParseObjects, DamagedRecordOfAnyGroupFailsTheWholeParse) {
  const char* children[] = {"id", "name", "group", "shape", "cweight", "color", "pattern", "version"};
  for (const char* missing : children) {
    SCOPED_TRACE(std::string("without ") + missing);
    const std::string text = doc(record("g1") + "<Deep>" + record("g2", "2", missing) + "</Deep>" + record("g1", "3"));
    for (const char* group : {"g1", "g2", "g3"}) {
      try {
        ParseObjects::parseText(text, "ShapeObjects/objects", group);
        ADD_FAILURE() << "parsed group " << group;
      } catch (const CatalogueError& e) {
        EXPECT_EQ(e.path, "ShapeObjects/objects");
        EXPECT_NE(e.reason.find(std::string("\"") + missing + "\""), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_THROW(ParseObjects::parseText(doc(record("g1") + record("g2", "x")), "c", "g1"), CatalogueError);
}

TEST(ParseObjects, MalformedTextFails) {
  const char* texts[] = {
      "",
      "   ",
      "not xml at all",
      "<Objects><Item>",
      "<Objects></Other>",
      "<Objects><Item><id>1</id></Objects>",
      "<Objects attr=\"1></Objects>",
  };
  for (const char* t : texts) {
    SCOPED_TRACE(std::string("text \"") + t + "\"");
    try {
      ParseObjects::parseText(t, "ShapeObjects/objects", "g1");
      ADD_FAILURE() << "parsed";
    } catch (const CatalogueError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("ShapeObjects/objects: ", 0), 0u) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

TEST(ParseObjects, DocumentWithoutRecordsIsEmpty) {
  EXPECT_TRUE(ParseObjects::parseText("<Objects/>", "c", "g1").empty());
  EXPECT_TRUE(ParseObjects::parseText("<Objects><Thing><id>1</id></Thing></Objects>", "c", "g1").empty());
}

TEST(ParseObjects, MissingResourceFailsAndLeavesAnEmptyList) {
  eng::Engine engine(configFor(fixtureDir()));
  ParseObjects p;
  p.itemList = {ObjectItem(1, "old", "g1", "", "", "", "", "")};
  for (const char* path : {"no_such_catalogue", "../catalogue_edges", "/etc/passwd"}) {
    SCOPED_TRACE(path);
    try {
      p.parseObjects(path, "g1");
      ADD_FAILURE() << "parsed";
    } catch (const CatalogueError& e) {
      EXPECT_EQ(e.path, path);
    }
    EXPECT_TRUE(p.itemList.empty());
  }
}

// The shipped catalogues read cleanly and give every group records.
TEST(ParseObjects, ShippedCataloguesHaveEveryGroup) {
  eng::Engine engine(configFor(levels_test::assetDir()));
  ParseObjects p;
  for (const char* g : {"g1", "g2", "g3", "g4"}) EXPECT_FALSE(p.parseObjects("ShapeObjects/objects", g).empty()) << g;
  for (const char* g : {"g5", "g6", "g7"})
    EXPECT_FALSE(p.parseObjects("ShapeObjects/shapeObjects", g).empty()) << g;
}

}  // namespace
