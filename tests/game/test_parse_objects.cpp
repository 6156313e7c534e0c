// The catalogue reader: records in document order at any depth, exact group
// match, values verbatim, and the all-or-nothing failures (missing resource,
// malformed XML, a missing child or a bad id in any group) with an error that
// names the resource and the reason on one line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/levels/parse_objects.h"
#include "level_test_support.h"
#include "headless_config.h"

namespace {

using game::CatalogueCache;
using game::CatalogueError;
using game::ObjectItem;
using game::ParseObjects;

std::filesystem::path fixtureDir() { return levels_test::sourceDir() / "tests" / "game" / "fixtures"; }

eng::EngineConfig configFor(const std::filesystem::path& assets) { return test_paths::headlessConfig(5, assets); }

// One complete record with the given group and id text.
std::string record(const std::string& group, const std::string& id = "1", const std::string& skip = "") {
  std::string out = "<Item>";
  const std::pair<const char*, std::string> children[] = {{"id", id},         {"name", "n" + id},   {"group", group},
                                                          {"shape", "kare"},  {"cweight", "light"}, {"color", "mavi"},
                                                          {"pattern", "duz"}, {"version", "v1"}};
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
  ParseObjects p(engine.resources());
  const auto g1 = p.parseObjects("catalogue_edges", "g1");
  // Nested records count like top-level ones, in document order; a group with
  // a space or in capitals is another group; a lower-case "item" is no record.
  EXPECT_EQ(names(g1),
            (std::vector<std::string>{"first", "nested", "same id", "Tom &amp; Jerry", "inside another record"}));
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

// Text that a conforming XML reader refuses fails the parse as a whole, with
// one line naming the resource and the reason, even where the damage lies
// in a record of another group or outside every record.
TEST(ParseObjects, TextThatIsNotWellFormedFailsTheWholeParse) {
  const std::string good = record("g1");
  struct Case {
    const char* what;
    std::string text;
  };
  std::string withControl = good;
  withControl.replace(withControl.find("kare"), 4, std::string("ka\x01re"));
  std::string nulByte = good;
  nulByte.replace(nulByte.find("kare"), 4, std::string("ka\0re", 5));
  const Case cases[] = {
      {"text after the root", doc(good) + "trailing words"},
      {"a second root element", doc(good) + doc(record("g2"))},
      {"a bare ampersand", doc(record("g2")).replace(doc(record("g2")).find("n1"), 2, "Tom & Jerry")},
      {"an undefined entity", doc(good).replace(doc(good).find("mavi"), 4, "&nbsp;mavi")},
      {"a reference to a character XML forbids", doc(good).replace(doc(good).find("mavi"), 4, "&#1;")},
      {"a duplicate attribute", "<Objects a=\"1\" a=\"2\">" + good + "</Objects>"},
      {"a control character", doc(withControl)},
      {"a NUL byte", doc(nulByte)},
      {"an invalid UTF-8 byte", doc(good).replace(doc(good).find("kare"), 4, "ka\xffre")},
      {"an overlong UTF-8 sequence", doc(good).replace(doc(good).find("kare"), 4, "ka\xc0\xafre")},
      {"a cut UTF-8 sequence", doc(good).replace(doc(good).find("kare"), 4, "ka\xe2\x82re")},
      {"a UTF-16 surrogate written in UTF-8", doc(good).replace(doc(good).find("kare"), 4, "\xed\xa0\x80")},
      {"an unquoted attribute", "<Objects a=1>" + good + "</Objects>"},
      {"a less-than sign in an attribute", "<Objects a=\"<\">" + good + "</Objects>"},
      {"mismatched tags inside a value", doc(good).replace(doc(good).find("mavi"), 4, "<b>mavi</i>")},
      {"an encoding nobody here can read", "<?xml version=\"1.0\" encoding=\"EBCDIC-XYZ\"?>" + doc(good)},
      {"a declaration that is not first", "\n<?xml version=\"1.0\"?>" + doc(good)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* group : {"g1", "g2"}) {
      try {
        ParseObjects::parseText(c.text, "ShapeObjects/objects", group);
        ADD_FAILURE() << "parsed group " << group;
      } catch (const CatalogueError& e) {
        const std::string line = e.what();
        EXPECT_EQ(line.rfind("ShapeObjects/objects: ", 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_FALSE(e.reason.empty());
      }
    }
  }
}

// Children are elements: a processing instruction or a comment that happens
// to carry a child's name is neither that child nor a stand-in for it.
TEST(ParseObjects, ChildrenAreLookedUpAmongElementsOnly) {
  std::string text = record("g1");
  text.replace(text.find("<name>"), 0, "<?name y?><!--name-->");
  const auto list = ParseObjects::parseText(doc(text), "c", "g1");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "n1");

  std::string noName = record("g1", "1", "name");
  noName.replace(noName.find("<group>"), 0, "<?name y?>");
  try {
    ParseObjects::parseText(doc(noName), "c", "g1");
    ADD_FAILURE() << "a record without a name element was accepted";
  } catch (const CatalogueError& e) {
    EXPECT_NE(e.reason.find("\"name\""), std::string::npos) << e.what();
  }
}

// A catalogue in another encoding is read as the text it declares or marks.
TEST(ParseObjects, DeclaredOrMarkedEncodingsBecomeUtf8) {
  // "çiçek" (flower) and "kırmızı" (red) in UTF-8.
  const std::string flower =
      "\xc3\xa7i\xc3\xa7"
      "ek";
  const std::string red = "k\xc4\xb1rm\xc4\xb1z\xc4\xb1";
  auto catalogue = [](const std::string& name, const std::string& decl) {
    std::string text = record("g1");
    text.replace(text.find("n1"), 2, name);
    return decl + doc(text);
  };
  // UTF-8 text to UTF-16 (code points below U+10000 only, as here).
  auto utf16 = [](const std::string& utf8, bool big) {
    std::string out = big ? "\xfe\xff" : "\xff\xfe";
    for (size_t i = 0; i < utf8.size();) {
      unsigned char c = (unsigned char)utf8[i];
      unsigned cp = c;
      size_t n = 1;
      if (c >= 0xe0)
        cp = c & 0x0f, n = 3;
      else if (c >= 0xc0)
        cp = c & 0x1f, n = 2;
      for (size_t k = 1; k < n; ++k) cp = (cp << 6) | ((unsigned char)utf8[i + k] & 0x3f);
      i += n;
      char hi = char(cp >> 8), lo = char(cp & 0xff);
      out += big ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
  };
  struct Case {
    const char* what;
    std::string text;
    std::string name;
  };
  const Case cases[] = {
      {"UTF-8 with a byte order mark", "\xef\xbb\xbf" + catalogue(red, ""), red},
      {"UTF-16 little-endian", utf16(catalogue(red, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), false), red},
      {"UTF-16 big-endian", utf16(catalogue(red, "<?xml version=\"1.0\" encoding=\"UTF-16\"?>"), true), red},
      {"UTF-16 marked only", utf16(catalogue(flower, ""), false), flower},
      {"ISO-8859-1",
       catalogue("\xe7i\xe7"
                 "ek",
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
       flower},
      {"iso-8859-1 in lower case",
       catalogue("\xe7i\xe7"
                 "ek",
                 "<?xml version='1.0' encoding='iso-8859-1'?>"),
       flower},
      {"US-ASCII", catalogue("cicek", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>"), "cicek"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto list = ParseObjects::parseText(c.text, "c", "g1");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, c.name);
    EXPECT_EQ(list[0].color, "mavi");
  }
}

// Records nested very deep are refused in one line instead of taking the
// stack; a nesting the catalogues could plausibly use is read.
TEST(ParseObjects, DeepNestingIsRefusedInOneLine) {
  auto nested = [](int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
      open += "<g>";
      close += "</g>";
    }
    return "<Objects>" + open + record("g1") + close + "</Objects>";
  };
  EXPECT_EQ(ParseObjects::parseText(nested(100), "c", "g1").size(), 1u);
  try {
    ParseObjects::parseText(nested(100000), "ShapeObjects/objects", "g1");
    ADD_FAILURE() << "parsed";
  } catch (const CatalogueError& e) {
    EXPECT_NE(e.reason.find("deep"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
  }
}

TEST(ParseObjects, DocumentWithoutRecordsIsEmpty) {
  EXPECT_TRUE(ParseObjects::parseText("<Objects/>", "c", "g1").empty());
  EXPECT_TRUE(ParseObjects::parseText("<Objects><Thing><id>1</id></Thing></Objects>", "c", "g1").empty());
}

TEST(ParseObjects, MissingResourceFailsAndLeavesAnEmptyList) {
  eng::Engine engine(configFor(fixtureDir()));
  ParseObjects p(engine.resources());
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
  ParseObjects p(engine.resources());
  for (const char* g : {"g1", "g2", "g3", "g4"}) EXPECT_FALSE(p.parseObjects("ShapeObjects/objects", g).empty()) << g;
  for (const char* g : {"g5", "g6", "g7"}) EXPECT_FALSE(p.parseObjects("ShapeObjects/shapeObjects", g).empty()) << g;
}

// The game's cache gives every group of every file what the reader gives,
// whichever file or group is asked for first, and fills itemList the same.
TEST(CatalogueCache, AnswersEveryGroupAsTheReaderDoes) {
  eng::Engine engine(configFor(fixtureDir()));
  CatalogueCache cache;
  const std::pair<const char*, const char*> asks[] = {
      {"catalogue_edges", "g1"},  {"sparse_objects", "g3"},  {"catalogue_edges", "g2"},
      {"catalogue_edges", " g1"}, {"catalogue_edges", "g9"}, {"sparse_shape_objects", "g6"},
      {"sparse_objects", "g1"},   {"catalogue_edges", "g1"}, {"sparse_shape_objects", "g1"},
  };
  for (const auto& [path, group] : asks) {
    SCOPED_TRACE(std::string(path) + " group \"" + group + "\"");
    ParseObjects cached(engine.resources(), &cache);
    const std::vector<ObjectItem> expected = ParseObjects(engine.resources()).parseObjects(path, group);
    EXPECT_EQ(cached.parseObjects(path, group), expected);
    EXPECT_EQ(cached.itemList, expected);
  }
}

// A catalogue that cannot be read is never kept, in whole or in part: every
// request reads it again and fails with the same error. Once it reads, it is
// kept for the game: a later change of the file is not seen.
TEST(CatalogueCache, DamagedCatalogueFailsAtEveryRequest) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kidsort_cache_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "objects.xml";
  const auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
  const std::string good = doc(record("g1", "1") + record("g2", "2"));
  const auto nestedRecord = [](int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) open += "<g>", close += "</g>";
    return open + record("g1") + close;
  };
  struct Case {
    const char* what;
    std::string text;  // empty: no file
    const char* reason;
  };
  const Case cases[] = {
      {"bad id in another group", doc(record("g1", "1") + record("g2", "x")), "bad id"},
      {"missing child in another group", doc(record("g1", "1") + record("g2", "2", "version")), "\"version\""},
      {"cut short", good.substr(0, good.size() - 5), "malformed XML"},
      {"nested too deep", doc(nestedRecord(300)), "deep"},
      {"no file", "", "no text resource"},
  };
  {
    eng::Engine engine(configFor(dir));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      std::filesystem::remove(file);
      if (!c.text.empty()) write(c.text);
      CatalogueCache cache;
      std::string first;
      for (int ask = 0; ask < 3; ++ask) {
        for (const char* group : {"g1", "g2"}) {
          try {
            cache.group(engine.resources(), "objects", group);
            ADD_FAILURE() << "request " << ask << " for " << group << " was answered";
          } catch (const CatalogueError& e) {
            EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.what();
            if (first.empty()) first = e.what();
            EXPECT_EQ(e.what(), first) << "the same error every time";
          }
        }
      }
      write(good);
      EXPECT_EQ(names(cache.group(engine.resources(), "objects", "g1")), std::vector<std::string>{"n1"})
          << "mended, it is read";
      write(c.text.empty() ? std::string("<Objects/>") : c.text);
      EXPECT_EQ(names(cache.group(engine.resources(), "objects", "g2")), std::vector<std::string>{"n2"})
          << "kept for the game";
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
