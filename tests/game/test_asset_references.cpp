// Every picture and sound the game asks for by name exists in the build's
// asset folder in a form the engine loads (PNG pictures; 16-bit PCM mono WAV
// clips of a sensible length), and every resource path written in a scene
// file names an existing file.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/render/picture_decoder.h"
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

using test_paths::assetDir;
using test_paths::sourceDir;
// The marker file ".generated" tells whether this build made its pictures and sounds. Without it
// the picture and clip tests skip, and the scene file test still checks the two text catalogues.
bool picturesGenerated() { return fs::exists(assetDir() / ".generated"); }

// Puts each entry on its own indented line, starting with a line break, so the list stands below
// gtest's own failure text.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "\n  " + l;
  return s;
}

// Returns at most n bytes. A shorter file gives a shorter vector, cut to what was really read, and
// a missing file gives an empty one, so callers test the size before indexing.
std::vector<unsigned char> head(const fs::path& file, size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> b(n);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(n));
  b.resize(static_cast<size_t>(in.gcount()));
  return b;
}

struct PngInfo {
  bool ok = false;
  int width = 0, height = 0;
  int colourType = -1;  // 6 = RGBA, 2 = RGB
};

// A PNG's fixed start fits in 26 bytes: the 8-byte signature, the IHDR chunk's length and name,
// width at 16, height at 20, bit depth at 24 and colour type at 25. Only the size and signature
// decide `ok`; on failure the defaults are returned.
PngInfo readPng(const fs::path& file) {
  auto h = head(file, 26);
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  PngInfo p;
  if (h.size() < 26 || !std::equal(sig, sig + 8, h.begin())) return p;
  // PNG numbers are big-endian: the bytes 00 00 08 00 read as 2048.
  auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
  p.ok = true;
  p.width = be(16);
  p.height = be(20);
  p.colourType = h[25];
  return p;
}

// `ok` becomes true only when both chunks were found and rate, channels and bits are positive;
// until then the other fields may be zero or partly filled.
struct WavInfo {
  bool ok = false;
  int format = 0, channels = 0, rate = 0, bits = 0;
  double seconds = 0;
};

// Walks the RIFF chunks for "fmt " and "data".
WavInfo readWav(const fs::path& file) {
  // A missing file leaves the vector empty, which the size test below turns into a result with
  // `ok` false.
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WavInfo w;
  // Each byte is widened to unsigned before its shift, so a top byte of 128 or more doesn't run
  // into a sign bit. Neither helper checks bounds; the conditions around the calls do.
  auto le32 = [&](size_t o) {
    return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
  };
  auto le16 = [&](size_t o) { return int(b[o] | b[o + 1] << 8); };
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    return w;
  bool fmt = false;
  uint32_t dataSize = 0;
  bool data = false;
  // Chunks start after the 12-byte RIFF header. Each has a 4-byte name and a 4-byte size, so the
  // loop goes on only while those 8 bytes can be read.
  for (size_t o = 12; o + 8 <= b.size();) {
    std::string id(b.begin() + o, b.begin() + o + 4);
    uint32_t size = le32(o + 4);
    // The 24 bytes are the chunk's 8-byte header and 16 bytes of format fields; the last one read,
    // the bit depth, lies at o + 22 and o + 23.
    if (id == "fmt " && o + 24 <= b.size()) {
      w.format = le16(o + 8);
      w.channels = le16(o + 10);
      w.rate = static_cast<int>(le32(o + 12));
      w.bits = le16(o + 22);
      fmt = true;
    } else if (id == "data") {
      // This is the size the chunk header declares, and the clip's length is worked out from it.
      dataSize = size;
      data = true;
    }
    // RIFF chunks start on even offsets, so an odd-sized body is followed by a pad byte: a 5-byte
    // body moves the offset by 8 + 5 + 1 = 14. Without the pad the next name would be read one
    // byte early.
    o += 8 + size + (size & 1);
  }
  if (!fmt || !data || w.rate <= 0 || w.channels <= 0 || w.bits <= 0) return w;
  w.ok = true;
  // Bytes divided by bytes per second: 44100 bytes of 16-bit mono at 22050 Hz make 44100 / (22050
  // * 1 * 2) = 1 second.
  w.seconds = double(dataSize) / (double(w.rate) * w.channels * (w.bits / 8));
  return w;
}

// ------------------------------------------------------------- named pictures

std::vector<std::string> namedPictures() {
  // Names are relative to the asset folder and have no extension; the test adds ".png".
  std::vector<std::string> p = {
      "Backgrounds/a_orman",
      "Backgrounds/a_hangar",
      "Backgrounds/a_lumbo_ev",
      "Backgrounds/a_kutuphane",
      "Backgrounds/menu",
      "Backgrounds/toyroom",
      "Backgrounds/splash",
      "Holders/a_cuval_scale",
      "Holders/a_alet_scale",
      "Holders/a_klube_scale",
      "ToyRoom/ref_open",
      "ToyRoom/ref_close",
      "ToyRoom/lib",
      "Characters/lumbo",
      "Characters/lumbo_talk",
      "Characters/zarvel",
      "Characters/zarvel_talk",
      "Characters/dopsy",
      "Characters/dopsy_talk",
      "Characters/lumbo_gift",
      "Characters/lumbo_house",
      "UI/hand",
      "Effects/spark",
      "Effects/star",
      "UI/isima",
      "UI/fade",
      "UI/back",
      "UI/loading_bg",
      "UI/loading_frame",
      "UI/loading_fill",
      "UI/logo",
      "UI/slider_frame",
      "UI/slider_fill",
      "Menu/btn_renk",
      "Menu/btn_boyut",
      "Menu/btn_sekil",
      "Menu/btn_toyroom",
      "Menu/btn_music",
      "Menu/btn_sound",
      "Menu/off_mark",
  };
  // Four colours times three holder families give twelve names, such as "Holders/a_cuval_kirmizi".
  for (const char* c : {"kirmizi", "mavi", "sari", "yesil"})
    for (const char* family : {"Holders/a_cuval_", "Holders/a_alet_", "Holders/a_klube_"})
      p.push_back(std::string(family) + c);
  for (const char* s : {"daire", "kare", "ucgen", "yildiz", "kalp"}) p.push_back(std::string("Holders/a_kutu_") + s);
  // The upper bound is included: 37 toys with two pictures each, 74 names.
  for (int n = 0; n <= 36; ++n) {
    p.push_back("ToyRoom/a_toy_" + std::to_string(n));
    p.push_back("ToyRoom/a_toy_" + std::to_string(n) + "_yer");
  }
  return p;
}

// Runs in every build, with no check of the marker file. Loading fails for a missing file and for
// malformed XML alike.
TEST(AssetReferences, CataloguesAreInTheAssetFolder) {
  for (const char* c : {"ShapeObjects/objects.xml", "ShapeObjects/shapeObjects.xml"}) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file((assetDir() / c).c_str())) << c << " missing or malformed in " << assetDir();
  }
}

TEST(AssetReferences, EveryNamedPictureIsAPng) {
  if (!picturesGenerated()) GTEST_SKIP() << "this build does not generate pictures (KIDSORT_ASSETS=OFF)";
  // Failures are gathered first, so one run names every bad picture and not just the first.
  std::vector<std::string> bad;
  for (const std::string& name : namedPictures()) {
    PngInfo p = readPng(assetDir() / (name + ".png"));
    if (!p.ok) bad.push_back(name + ".png missing or not a PNG");
  }
  EXPECT_TRUE(bad.empty()) << joined(bad);
}

// Backgrounds fill every screen shape around the 2048 x 1536 reference area,
// the widest 21:9 ones (3440 x 1440 shows 3669 px across) and a 3:4 portrait
// (2731 px high), and must be opaque; a transparent background would show
// the clear colour.
TEST(AssetReferences, BackgroundsFillTheWidestScreen) {
  if (!picturesGenerated()) GTEST_SKIP() << "this build does not generate pictures (KIDSORT_ASSETS=OFF)";
  // "toyroom_floor" is not in namedPictures(), so this list is not simply a copy of the
  // backgrounds there.
  for (const char* bg :
       {"a_orman", "a_hangar", "a_lumbo_ev", "a_kutuphane", "menu", "toyroom", "splash", "toyroom_floor"}) {
    const eng::PictureHeader p = eng::readPictureHeader(assetDir() / "Backgrounds" / (std::string(bg) + ".png"));
    // A header that couldn't be read ends the test here, as the size and density used below would
    // mean nothing.
    ASSERT_EQ(p.error, "") << bg;
    // In reference-screen pixels, whatever the picture's own density.
    const float width = float(p.width) / p.pixelsPerUnit * 100, height = float(p.height) / p.pixelsPerUnit * 100;
    // A screen 1536 reference pixels high shows 1536 * 3440 / 1440 = 3669.3 across. A picture 1835
    // wide at 50 pixels per unit counts as 1835 / 50 * 100 = 3670 and passes.
    EXPECT_GE(width, 3669) << bg << ": 3440 x 1440 shows 3669 x 1536";
    EXPECT_GE(height, 2731) << bg << ": a 3:4 portrait shows 2048 x 2731";
    EXPECT_TRUE(p.opaque) << bg;
  }
}

// ------------------------------------------------------------- named sounds

struct ClipCase {
  int id;  // clip number of the audio controller; -1 for music
  const char* path;
  double maxSeconds;  // effects stay short, spoken lines a little longer
  // The lower bound catches clips that are valid WAV files but hold no sound data, whose length
  // comes out as 0.
  double minSeconds;
};

// Each id also forms a test name, and gtest wants those unique within a suite, so an id may appear
// only once and only one row may be negative.
const ClipCase kClips[] = {
    {0, "Audio/play_pop", 1.5, 0.03},     {1, "Audio/back_swoosh", 1.5, 0.03},   {2, "Audio/right_chime", 1.5, 0.03},
    {3, "Audio/wrong_boing", 1.5, 0.03},  {4, "Audio/level_fanfare", 1.5, 0.03}, {5, "Audio/spare_jingle", 1.5, 0.03},
    {6, "Audio/lumbo_choice", 2.5, 0.2},  {7, "Audio/lumbo_call_1", 2.5, 0.2},   {8, "Audio/lumbo_call_2", 2.5, 0.2},
    {9, "Audio/zarvel_choice", 2.5, 0.2}, {10, "Audio/zarvel_call_1", 2.5, 0.2}, {11, "Audio/zarvel_call_2", 2.5, 0.2},
    {12, "Audio/dopsy_choice", 2.5, 0.2}, {13, "Audio/dopsy_call_1", 2.5, 0.2},  {14, "Audio/dopsy_call_2", 2.5, 0.2},
    {15, "Audio/pick_pop", 1.5, 0.03},    {16, "Audio/dopsy_call_3", 2.5, 0.2},  {-1, "Audio/music_0", 600.0, 30.0},
};

class SoundClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SoundClip, IsSixteenBitMonoPcmOfItsLength) {
  if (!picturesGenerated()) GTEST_SKIP() << "this build does not generate sounds (KIDSORT_ASSETS=OFF)";
  const ClipCase& c = GetParam();
  WavInfo w = readWav(assetDir() / (std::string(c.path) + ".wav"));
  // Stops here on failure, since the fields checked below would only repeat the same problem as
  // zeros.
  ASSERT_TRUE(w.ok) << c.path << ".wav missing or not a WAV file";
  EXPECT_EQ(w.format, 1) << "PCM";
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.bits, 16);
  EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
  EXPECT_LE(w.seconds, c.maxSeconds);
  EXPECT_GE(w.seconds, c.minSeconds);
}

INSTANTIATE_TEST_SUITE_P(AllClips, SoundClip, ::testing::ValuesIn(kClips),
                         [](const ::testing::TestParamInfo<ClipCase>& i) {
                           // gtest allows only letters, digits and underscores in these names, so
                           // -1 can't go through to_string: "clip_-1" holds a hyphen.
                           return i.param.id < 0 ? std::string("music_0") : "clip_" + std::to_string(i.param.id);
                         });

// ------------------------------------------------------------- scene files

const char* const kResourceFolders[] = {"ShapeObjects/", "Backgrounds/", "Holders/", "ToyRoom/", "Characters/",
                                        "UI/",           "Effects/",     "Menu/",    "Audio/"};

// Searching backwards from position 0 can match only at the start. The slash in each folder name
// matters: "AudioController/Music" is not taken for something in "Audio/".
bool startsWithResourceFolder(const std::string& v) {
  for (const char* f : kResourceFolders)
    if (v.rfind(f, 0) == 0) return true;
  return false;
}

// Text of nothing but white space gives an empty string. For "\n UI/fade " the first kept index is
// 2 and the last is 8, so 7 characters remain.
std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Paths of objects as scene files write object references: names from a root
// object down, joined by '/'.
void collectObjectPaths(pugi::xml_node node, const std::string& prefix, std::set<std::string>& out) {
  // Only "object" elements add to a path; components are passed over. An object "Bg" inside
  // "Loading" yields "Loading" and "Loading/Bg".
  for (pugi::xml_node o : node.children("object")) {
    std::string p = prefix + o.attribute("name").value();
    out.insert(p);
    collectObjectPaths(o, p + "/", out);
  }
}

int lineOf(const std::string& text, ptrdiff_t offset) {
  int line = 1;
  for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i) line += text[i] == '\n';
  return line;
}

// Every attribute value, or ';'-separated part of one, that starts with a
// resource folder must name a picture, clip or text resource that exists.
// Parts holding ':' are button bindings ("path:Type.method(arg)"), a value
// that is the path of an object of the same file is an object reference, and
// a value ending in '/' must be an existing folder.
TEST(AssetReferences, EveryResourceNamedInASceneFileExists) {
  fs::path scenes = sourceDir() / "assets" / "scenes";
  std::vector<fs::path> files;
  // Iterating over a folder that doesn't exist would throw, so a missing one leads to the skip
  // below.
  if (fs::exists(scenes))
    for (const auto& e : fs::directory_iterator(scenes))
      if (e.path().extension() == ".xml") files.push_back(e.path());
  if (files.empty()) GTEST_SKIP() << "no scene files in " << scenes;
  const bool generated = picturesGenerated();

  std::vector<std::string> problems;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    // The text is kept beside the document because the element offsets used for line numbers index
    // into it. load_string parses its own copy and leaves this one unchanged.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_string(text.c_str());
    if (!ok) {
      // A malformed scene counts as a problem, and the remaining files are still checked.
      problems.push_back(file.filename().string() + ": " + ok.description());
      continue;
    }
    std::set<std::string> objectPaths;
    // The document's root element adds no name of its own, so paths begin with the objects
    // directly under it.
    for (pugi::xml_node root : doc.children()) collectObjectPaths(root, "", objectPaths);

    for (pugi::xpath_node xn : doc.select_nodes("//*")) {
      pugi::xml_node el = xn.node();
      for (pugi::xml_attribute a : el.attributes()) {
        std::string value = a.value();
        size_t start = 0;
        // With <=, an empty value or one ending in ';' yields a last empty part, which the folder
        // test drops. Hence `part` is not empty where back() is called below.
        while (start <= value.size()) {
          size_t end = value.find(';', start);
          if (end == std::string::npos) end = value.size();
          std::string part = trimmed(value.substr(start, end - start));
          // Moves on before the `continue` lines below; after them, a skipped part would be
          // examined forever.
          start = end + 1;
          if (!startsWithResourceFolder(part) || part.find(':') != std::string::npos || objectPaths.count(part))
            continue;
          // These two catalogues are expected in every build, so they are checked even when
          // pictures and sounds were not generated.
          bool isText = part == "ShapeObjects/objects" || part == "ShapeObjects/shapeObjects";
          if (!isText && !generated) continue;  // pictures and sounds are not made in this build
          // A value ending in '/' is a folder prefix (the hint hand's picture folder).
          bool found = part.back() == '/' && fs::is_directory(assetDir() / part);
          // Scene files leave out the extension, so "Audio/music_0" is found as music_0.wav. One
          // match is enough, and a folder found above stays found.
          for (const char* ext : {".png", ".wav", ".ogg", ".xml"})
            found = found || fs::exists(assetDir() / (part + ext));
          if (!found)
            problems.push_back(file.filename().string() + ":" + std::to_string(lineOf(text, el.offset_debug())) +
                               ": <" + el.name() + " " + a.name() + "=\"" + value + "\">: nothing at " + part);
        }
      }
    }
  }
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

}  // namespace
