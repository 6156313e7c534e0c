#include "engine/resources/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/data/asset_files.h"
#include "engine/render/sprite.h"
#include "png_chunks.h"

namespace {

namespace fs = std::filesystem;

// A 2 x 3 RGBA picture.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                              0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06,
                              0x00, 0x00, 0x00, 0xb9, 0xea, 0xde, 0x81, 0x00, 0x00, 0x00, 0x14, 0x49, 0x44,
                              0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x41, 0x08,
                              0x02, 0xa1, 0x02, 0xff, 0x01, 0x9b, 0x7f, 0x0b, 0xf5, 0x55, 0x94, 0x2c, 0x21,
                              0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Creates missing parent folders first, since opening a stream does not. The stream is a
// temporary, so it is flushed and closed before the function returns and the file can be read at
// once. Writing to an existing path replaces its content.
void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A short 16-bit mono WAV of silence.
std::string wavBytes() {
  // WAV numbers are little-endian, so the lowest byte goes first: 4446 is 0x115E and comes out as
  // 5E 11 00 00.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // Each sample takes 2 bytes, so 2205 samples are 4410 bytes, and at 22050 samples a second they
  // last 0.1 s. That keeps the clip's length different from the zero length of a missing one.
  const uint32_t rate = 22050, samples = 2205, bytes = samples * 2;
  // The 36 is what follows the first size field before the samples: 4 for WAVE, 24 for the format
  // chunk and 8 for the data chunk's header. The first size is therefore 36 + 4410 = 4446.
  return "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) +
         u16(16) + "data" + u32(bytes) + std::string(bytes, '\0');
}

// root/ holds the assets; outside/ is beside it and must stay out of reach.
class ResourcesFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests running at the same time in separate folders.
    base = fs::temp_directory_path() / ("kidsort_res_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Must come before the first write: leftovers from an interrupted run, such as a link under
    // the same name, would change the results.
    fs::remove_all(base);
    root = base / "root";
    writeFile(root / "ShapeObjects/objects.xml", "<Items/>");
    writeFile(root / "notes.txt", "plain");
    writeFile(root / "data.json", "{}");
    // The same name with two extensions, so that a text lookup has to choose.
    writeFile(root / "both.xml", "xml wins");
    writeFile(root / "both.txt", "txt loses");
    writeFile(root / "Holders/a_cuval_mavi.png", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
    writeFile(root / "Audio/right_chime.wav", wavBytes());
    // A folder whose name ends in a text extension: a lookup of "folder" finds the name but must
    // not take it for a file.
    fs::create_directories(root / "folder.xml");
    writeFile(base / "outside/secret.xml", "secret");
    writeFile(base / "outside/pic.png", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
  }
  // Removing the tree deletes the links the tests create without following them.
  void TearDown() override { fs::remove_all(base); }
  fs::path base, root;
};

// The rule is about whole parts between slashes: ".." as a part is refused even where the path
// would end up inside, as in "a/..", while "..a" and "a..b" are ordinary names. Empty parts,
// single dots and backslashes are refused too.
TEST(ResourcePath, GuardTable) {
  struct Case {
    // Held as std::string because one case has a zero byte in the middle; a plain C string would
    // end there and test the harmless "a" instead.
    std::string path;
    bool safe;
  } cases[] = {
      {"ShapeObjects/objects", true},
      {"ShapeObjects/Game3/a_kare_duz_v1", true},
      {"a", true},
      {"..a", true},
      {"a..b/c", true},
      {"a b/c", true},
      {"..", false},
      {"../x", false},
      {"a/../../b", false},
      {"a/..", false},
      {"/etc/passwd", false},
      {"/", false},
      {"a\\b", false},
      {"..\\..\\x", false},
      {std::string("a\0b", 3), false},
      {"", false},
      {"a//b", false},
      {"a/", false},
      {"./a", false},
      {"a/./b", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(eng::isSafeAssetPath(c.path), c.safe) << "path: " << c.path;
    // Both entry points must give the same answer for every row.
    EXPECT_EQ(eng::Resources::isSafePath(c.path), c.safe) << "path: " << c.path;
  }
}

// The door itself: every open is guarded, refusals come back as a reason
// (nothing logged: the decoder's worker thread opens files too).
TEST_F(ResourcesFolder, OpeningRefusesPathsThatLeaveTheFolder) {
  // The name "escape.xml" is harmless as text, so this case can only be refused by following the
  // link.
  fs::create_symlink(base / "outside/secret.xml", root / "escape.xml");
  eng::LogCapture cap;
  struct Case {
    std::string name;
    const char* error;  // nullptr: readable
  } cases[] = {
      {"notes.txt", nullptr},
      {"ShapeObjects/objects.xml", nullptr},
      {"../outside/secret.xml", "refused path (\"..\" part)"},
      {"/etc/passwd", "refused path (absolute path)"},
      {"ShapeObjects//objects.xml", "refused path (empty part)"},
      {"escape.xml", "refused path (leads out of the asset folder)"},
      {"missing.txt", "cannot open the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    // Unlike the lookups on Resources, this call takes the file name with its extension, plus a
    // size limit in bytes.
    auto bytes = eng::readAsset({root, c.name}, 1024, &why);
    EXPECT_EQ(bytes.has_value(), c.error == nullptr);
    if (c.error) {
      EXPECT_EQ(why, c.error);
    }
  }
  EXPECT_TRUE(cap.lines().empty());
  std::string why;
  // "plain" is 5 bytes, one over the limit of 4, and the file is refused whole, not cut to fit.
  EXPECT_FALSE(eng::readAsset({root, "notes.txt"}, 4, &why));
  EXPECT_EQ(why, "file too large (5 bytes, at most 4)");
}

// A picture is decoded long after it was found: a file swapped meanwhile for
// a link out of the folder is refused at the decode, and the picture draws
// nothing.
TEST_F(ResourcesFolder, PictureSwappedForAnOutsideLinkIsNotDecoded) {
  eng::Resources r(root);
  auto s = r.sprite("Holders/a_cuval_mavi");
  ASSERT_FALSE(s->empty());
  // The swap has to come after the lookup, which has already accepted the real file. The link
  // leads to the same valid picture bytes, so only its location can make the decode fail.
  fs::remove(root / "Holders/a_cuval_mavi.png");
  fs::create_symlink(base / "outside/pic.png", root / "Holders/a_cuval_mavi.png");
  eng::LogCapture cap;
  EXPECT_FALSE(s->decodeNow(2, 3));
  EXPECT_TRUE(s->broken());
  EXPECT_TRUE(cap.containsSubstring("RESOURCES: cannot decode picture Holders/a_cuval_mavi"));
  EXPECT_TRUE(cap.containsSubstring("refused path (leads out of the asset folder)"));
}

// Names are given without an extension and the lookup adds it. With both.xml and both.txt present,
// "both" gives "xml wins", so .xml is tried before .txt.
TEST_F(ResourcesFolder, TextByExtensionOrder) {
  eng::Resources r(root);
  struct Case {
    const char* path;
    std::optional<std::string> text;
  } cases[] = {
      {"ShapeObjects/objects", "<Items/>"},
      {"notes", "plain"},
      {"data", "{}"},
      {"both", "xml wins"},
      {"ShapeObjects/objects.xml", std::nullopt},  // paths carry no extension
      {"missing", std::nullopt},
      {"folder", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(r.text(c.path), c.text) << c.path;
}

TEST_F(ResourcesFolder, MissingTextIsLogged) {
  eng::Resources r(root);
  eng::LogCapture cap;
  EXPECT_FALSE(r.text("ShapeObjects/none"));
  EXPECT_EQ(cap.lines(), std::vector<std::string>{"RESOURCES: no text at ShapeObjects/none"});
}

// A refused path is one log line and reads as missing, whatever the resource kind.
TEST_F(ResourcesFolder, RefusedPathsAreLoggedAndMissing) {
  eng::Resources r(root);
  for (const std::string path : {"../outside/secret", "/etc/passwd", "a/../../b", "a\\b", "ShapeObjects//objects"}) {
    SCOPED_TRACE(path);
    {
      // A fresh capture for each block keeps the text lookup's line out of the count for the other
      // kinds.
      eng::LogCapture cap;
      EXPECT_FALSE(r.text(path));
      ASSERT_EQ(cap.lines().size(), 1u);
      // rfind with position 0 matches only at the start of the line, so this is a prefix test; the
      // reason that follows is left open.
      EXPECT_EQ(cap.lines()[0].rfind("RESOURCES: refused path \"" + path + "\"", 0), 0u) << cap.lines()[0];
    }
    {
      eng::LogCapture cap;
      auto s = r.sprite(path);
      ASSERT_TRUE(s);
      EXPECT_TRUE(s->empty());
      auto c = r.audioClip(path);
      ASSERT_TRUE(c);
      EXPECT_EQ(c->length(), 0.0f);
      // Counted before locate is called, so the two lines belong to the picture and the sound
      // alone.
      EXPECT_EQ(cap.lines().size(), 2u);  // one per kind, no "no picture" on top
      EXPECT_FALSE(cap.containsSubstring("no picture"));
      EXPECT_FALSE(r.locate(path, {".xml"}));
    }
  }
}

TEST_F(ResourcesFolder, SymlinkLeavingTheFolderIsRefused) {
  fs::create_symlink(base / "outside/secret.xml", root / "escape.xml");
  fs::create_directory_symlink(base / "outside", root / "linked");
  fs::create_symlink(root / "notes.txt", root / "alias.txt");
  // A relative target is resolved from the folder holding the link: from root/Holders, two steps
  // up is base, which leads to outside/pic.png.
  fs::create_symlink("../../outside/pic.png", root / "Holders/relative.png");
  eng::Resources r(root);
  eng::LogCapture cap;
  EXPECT_FALSE(r.text("escape"));
  EXPECT_FALSE(r.text("linked/secret"));
  EXPECT_TRUE(r.sprite("Holders/relative")->empty());
  EXPECT_EQ(r.text("alias"), "plain");  // a link that stays inside is fine
  auto lines = cap.lines();
  // Three refusals make three lines; the link that stays inside adds none.
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_NE(l.find("leads out of the asset folder"), std::string::npos) << l;
}

// The asset folder itself may be reached through a link.
TEST_F(ResourcesFolder, LinkedRootWorks) {
  // Files have to be compared with the resolved root. Measured against the link's own path, every
  // resolved file would seem to lie outside.
  fs::create_directory_symlink(root, base / "assets_link");
  eng::Resources r(base / "assets_link");
  EXPECT_EQ(r.text("notes"), "plain");
  EXPECT_FALSE(r.sprite("Holders/a_cuval_mavi")->empty());
}

TEST_F(ResourcesFolder, SpritesAreCachedAndMissingOnesLoggedOnce) {
  eng::Resources r(root);
  eng::LogCapture cap;
  auto s = r.sprite("Holders/a_cuval_mavi");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->empty());
  EXPECT_EQ(s->path(), "Holders/a_cuval_mavi");
  // The same object comes back, not an equal copy.
  EXPECT_EQ(r.sprite("Holders/a_cuval_mavi"), s);

  auto m1 = r.sprite("Holders/a_kutu_x");
  auto m2 = r.sprite("Holders/a_kutu_x");
  ASSERT_TRUE(m1);
  EXPECT_TRUE(m1->empty());
  EXPECT_EQ(m1->path(), "Holders/a_kutu_x");
  // A missing picture is cached as well, which is why two requests leave a single log line.
  EXPECT_EQ(m1, m2);
  EXPECT_EQ(cap.lines(), std::vector<std::string>{"RESOURCES: no picture at Holders/a_kutu_x"});

  r.clearCache();
  // Clearing drops found and missing entries alike: the good picture comes back as a new object,
  // and the missing one is searched for and logged again, making 2 lines.
  EXPECT_NE(r.sprite("Holders/a_cuval_mavi"), s);
  r.sprite("Holders/a_kutu_x");
  EXPECT_EQ(cap.count("RESOURCES: no picture at Holders/a_kutu_x"), 2u);
}

TEST_F(ResourcesFolder, PreloadFillsTheCacheForAPictureOrAFolder) {
  const std::string png(reinterpret_cast<const char*>(kPng), sizeof kPng);
  writeFile(root / "Holders/a_alet_mavi.png", png);
  writeFile(root / "Holders/sub/deeper.png", png);
  writeFile(root / "Holders/readme.txt", "not a picture");
  eng::Resources r(root);
  eng::LogCapture cap;
  // Folders take their own pictures only, not those of sub-folders or other files.
  EXPECT_EQ(r.preload("Holders/"), 2);
  auto before = r.sprite("Holders/a_alet_mavi");
  EXPECT_EQ(r.preload("Holders/a_alet_mavi"), 1);
  EXPECT_EQ(r.sprite("Holders/a_alet_mavi"), before);  // served from the cache
  EXPECT_TRUE(cap.lines().empty());

  struct Bad {
    const char* entry;
    const char* line;
  };
  for (const Bad& b :
       {Bad{"../outside/", "RESOURCES: refused path \"../outside/\""},
        Bad{"/etc/", "RESOURCES: refused path \"/etc/\""}, Bad{"Nowhere/", "RESOURCES: no picture folder at Nowhere/"},
        Bad{"Holders/a_kutu_x", "RESOURCES: no picture at Holders/a_kutu_x"}}) {
    SCOPED_TRACE(b.entry);
    EXPECT_EQ(r.preload(b.entry), 0);
    EXPECT_TRUE(cap.containsSubstring(b.line));
  }
  fs::create_directory_symlink(base / "outside", root / "linked");
  EXPECT_EQ(r.preload("linked/"), 0);
  EXPECT_TRUE(cap.containsSubstring("RESOURCES: refused path \"linked/\" (leads out of the asset folder)"));
}

TEST_F(ResourcesFolder, ClipsAreFoundCachedAndMissingOnesSilent) {
  eng::Resources r(root);
  eng::LogCapture cap;
  auto c = r.audioClip("Audio/right_chime");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->path(), "Audio/right_chime");
  EXPECT_EQ(r.audioClip("Audio/right_chime"), c);
  EXPECT_FALSE(cap.containsSubstring("no sound"));

  auto m = r.audioClip("Audio/none");
  ASSERT_TRUE(m);
  // A missing sound is a usable clip of zero length, so callers need no null check. The second
  // request below adds no further log line.
  EXPECT_EQ(m->length(), 0.0f);
  r.audioClip("Audio/none");
  EXPECT_EQ(cap.count("RESOURCES: no sound at Audio/none"), 1u);
}

// The caller's list sets the order, and the result is the full path under the root. Three bytes of
// text pass as an .ogg here because locate looks for the file and does not examine its content.
TEST_F(ResourcesFolder, LocateTriesExtensionsInOrder) {
  writeFile(root / "Audio/both.ogg", "ogg");
  writeFile(root / "Audio/both.wav", wavBytes());
  writeFile(root / "Audio/only.ogg", "ogg");
  eng::Resources r(root);
  EXPECT_EQ(r.locate("Audio/both", {".wav", ".ogg"}), root / "Audio/both.wav");
  EXPECT_EQ(r.locate("Audio/only", {".wav", ".ogg"}), root / "Audio/only.ogg");
  EXPECT_FALSE(r.locate("Audio/none", {".wav", ".ogg"}));
}

TEST_F(ResourcesFolder, EmptyFolderNameMeansTheDefault) {
  const char* old = std::getenv("KIDSORT_ASSETS");
  // Copied at once, because setenv may invalidate the pointer getenv returned. The variable
  // belongs to the whole process, so it is put back at the end; the checks between are EXPECT,
  // which carry on after a failure and so still reach that step.
  std::string saved = old ? old : "";
  setenv("KIDSORT_ASSETS", root.c_str(), 1);
  EXPECT_EQ(eng::Resources::defaultAssetDir(), root);
  // The braces matter: with round brackets this line would declare a function instead of an
  // object.
  eng::Resources r{fs::path()};
  EXPECT_EQ(r.root(), root);
  EXPECT_EQ(r.text("notes"), "plain");
  // Tests the pointer and not the saved text, so a variable that was set but empty is restored as
  // empty and not removed.
  if (old)
    setenv("KIDSORT_ASSETS", saved.c_str(), 1);
  else
    unsetenv("KIDSORT_ASSETS");
}

}  // namespace

namespace {

using png_chunks::be32;
using png_chunks::crcOf;

// The small picture with its header saying `w` x `h` and colour type `type`
// (the checksum made to match, unless `badCrc`).
std::string withHeader(uint32_t w, uint32_t h, int type = 6, bool badCrc = false) {
  // The pixel data stays that of the 2 x 3 picture whatever size is claimed, so the results are
  // good for header reading only.
  std::string png(reinterpret_cast<const char*>(kPng), sizeof kPng);
  std::string ihdr = "IHDR" + be32(w) + be32(h) + std::string{char(8), char(type), 0, 0, 0};
  // A PNG checksum covers the chunk's type and data but not its length, which is why ihdr starts
  // with the type. Flipping one bit is enough to make it wrong.
  uint32_t crc = crcOf(ihdr) ^ (badCrc ? 1u : 0u);
  // The first 12 bytes are the signature (8) and the header's length (4). Then come 17 bytes of
  // type and data and 4 of checksum, so the rest of the file starts at 12 + 17 + 4 = 33.
  return png.substr(0, 12) + ihdr + be32(crc) + png.substr(33);
}

}  // namespace

// The size is read from the header alone; what cannot be a usable picture is
// refused before a pixel is decoded.
TEST_F(ResourcesFolder, PictureHeaderTable) {
  // The rows sit on both sides of the limits: a side of 8192 passes and 8193 fails, while 8000 x
  // 8000 has allowed sides but fails on its 64,000,000 pixels. Colour type 2 has no alpha and
  // reports opaque; type 6 does not.
  struct Case {
    const char* name;
    std::string bytes;
    int w, h;
    bool opaque;
    const char* error;  // part of the reason, or nullptr when accepted
  } cases[] = {
      {"rgba", withHeader(2, 3), 2, 3, false, nullptr},
      {"rgb", withHeader(640, 480, 2), 640, 480, true, nullptr},
      {"largest side", withHeader(8192, 100), 8192, 100, false, nullptr},
      {"side over", withHeader(8193, 10), 0, 0, false, "over the limit"},
      {"huge", withHeader(20000, 20000), 0, 0, false, "20000 x 20000 pixels is over the limit"},
      {"too many pixels", withHeader(8000, 8000), 0, 0, false, "over the limit"},
      {"zero width", withHeader(0, 5), 0, 0, false, "damaged PNG header"},
      {"bad colour type", withHeader(4, 4, 5), 0, 0, false, "damaged PNG header"},
      {"bad checksum", withHeader(4, 4, 6, true), 0, 0, false, "checksum"},
      {"not a picture", "GIF89a and then some more bytes to pass the length", 0, 0, false, "not a PNG file"},
      {"cut short", std::string(reinterpret_cast<const char*>(kPng), 20), 0, 0, false, "too short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file is overwritten for each row, so every call has to read it afresh.
    writeFile(root / "h.png", c.bytes);
    eng::PictureHeader h = eng::readPictureHeader(root / "h.png");
    if (!c.error) {
      EXPECT_EQ(h.error, "");
      EXPECT_EQ(h.width, c.w);
      EXPECT_EQ(h.height, c.h);
      EXPECT_EQ(h.opaque, c.opaque);
    } else {
      EXPECT_NE(h.error.find(c.error), std::string::npos) << h.error;
    }
  }
}

// A picture claiming 20000 x 20000 pixels (a few hundred bytes of file) is
// refused in one line and shows as nothing; nothing is decoded.
TEST_F(ResourcesFolder, OversizedPictureIsRefusedWithOneLine) {
  writeFile(root / "Big/huge.png", withHeader(20000, 20000));
  eng::Resources r(root);
  eng::LogCapture cap;
  auto s = r.sprite("Big/huge");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->empty());
  // The decode request fails without a log line of its own, so the count below is still one.
  EXPECT_FALSE(s->decodeNow(100, 100));
  ASSERT_EQ(cap.lines().size(), 1u);
  EXPECT_EQ(cap.lines()[0].rfind("RESOURCES: cannot use picture Big/huge (", 0), 0u) << cap.lines()[0];
  EXPECT_NE(cap.lines()[0].find("over the limit of 8192 a side"), std::string::npos) << cap.lines()[0];
}

// Sizes come without pixels: looking a picture up decodes nothing.
TEST_F(ResourcesFolder, LookupsReadSizesOnly) {
  eng::Resources r(root);
  auto s = r.sprite("Holders/a_cuval_mavi");
  EXPECT_EQ(s->width(), 2);
  EXPECT_EQ(s->height(), 3);
  EXPECT_FALSE(s->pixels());
  EXPECT_FALSE(s->decodePending());  // no worker: nothing is asked for ahead
  // Preloading fills the cache with sizes too; the check after it shows that it brings in no
  // pixels either.
  EXPECT_EQ(r.preload("Holders/"), 1);
  EXPECT_FALSE(s->pixels());
}

// With a worker, a lookup asks for the pixels at the size a picture of
// scale 1 is shown at, and they arrive without anything drawing.
TEST_F(ResourcesFolder, TheWorkerDecodesAheadAtTheShownSize) {
  writeFile(root / "Holders/wide.png", withHeader(2, 3));
  eng::Resources r(root);
  r.startBackgroundDecoding();
  // The worker and the scale are both set before the lookup, because the lookup is what asks for
  // the decode. Half of 2 x 3 is 1 x 1.5, and the test expects 1 x 2.
  r.setShownScale(0.5f);
  auto s = r.sprite("Holders/a_cuval_mavi");
  ASSERT_TRUE(s->decodePending());
  ASSERT_TRUE(s->decodeNow(1, 2));  // waits for (or takes over) the decode asked for
  EXPECT_EQ(s->pixels().width(), 1);
  EXPECT_EQ(s->pixels().height(), 2);
  // Once decodeNow has returned, the request is settled and no longer pending.
  EXPECT_FALSE(s->decodePending());
}

// The frame loop makes textures of finished decodes ahead within a budget:
// a decode bigger than what is left waits in the list for a later frame
// instead of being dropped from it.
TEST_F(ResourcesFolder, FinishedDecodesTooBigForTheBudgetWaitTheirTurn) {
  writeFile(root / "Holders/big.png", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
  eng::Resources r(root);
  r.startBackgroundDecoding();
  r.setShownScale(0.5f);
  auto small = r.sprite("Holders/a_cuval_mavi");  // asked for at 1 x 2
  r.setShownScale(1.0f);
  auto big = r.sprite("Holders/big");  // at its own 2 x 3
  ASSERT_EQ(small->pendingPixels(), 2);
  ASSERT_EQ(big->pendingPixels(), 6);
  for (int i = 0; i < 2000 && !(small->decodeReady() && big->decodeReady()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(small->decodeReady() && big->decodeReady());
  EXPECT_EQ(r.nextDecoded(2), small);
  EXPECT_EQ(r.nextDecoded(2), nullptr);
  EXPECT_EQ(r.nextDecoded(), big);
  EXPECT_EQ(r.nextDecoded(), nullptr);
}
