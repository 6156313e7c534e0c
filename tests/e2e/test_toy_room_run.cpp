// The toy room through the whole program: toys are won by `--autoplay` in the
// colour game, then the room is opened with scripted touches that drag a won
// toy, put a book on the shelf and open the fridge; the next start finds
// everything where it was left.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ToyRoomRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kidsort_toyroom_run_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // One run on the shared data folder; returns its state dump.
  json play(std::vector<std::string> args, const std::string& tag) {
    const fs::path dump = dir / (tag + ".json");
    std::vector<std::string> all{
        "--headless", "--assets",     e2e::assets(), "--data-dir", (dir / "data").string(),        "--seed",
        "99",         "--dump-state", dump.string(), "--log",      (dir / (tag + ".log")).string()};
    all.insert(all.end(), args.begin(), args.end());
    e2e::Run r = e2e::run(all, dir);
    EXPECT_EQ(r.status, 0) << tag << ": " << r.err;
    return json::parse(e2e::readFile(dump), nullptr, false);
  }

  static const json* object(const json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
      if (o["name"] == name) return &o;
    return nullptr;
  }
  static std::set<std::string> shownToys(const json& dump) {
    std::set<std::string> out;
    for (const auto& o : dump["objects"]) {
      const std::string n = o["name"];
      if (n.rfind("a_toy_", 0) == 0 && n.find("_yer") == std::string::npos && o["spriteEnabled"] == true) out.insert(n);
    }
    return out;
  }

  fs::path dir;
};

TEST_F(ToyRoomRun, ToysWonInAGameAreFoundDraggedPutAwayAndRemembered) {
  json game = play({"--scene", "3", "--set", "game_type=1", "--autoplay", "6"}, "game");
  ASSERT_TRUE(game.is_object());
  std::set<std::string> won;
  for (const auto& [k, v] : game["prefs"].items())
    if (k.rfind("a_toy_", 0) == 0 && k.find('_', 6) == std::string::npos && v == 1) won.insert(k);
  ASSERT_GE(won.size(), 2u) << "six levels win at least two toys";
  EXPECT_EQ(game["prefs"]["NewToy"], 1);

  // A first look: every won toy lies on the floor, nothing else.
  json first = play({"--scene", "4", "--frames", "3"}, "look");
  EXPECT_EQ(shownToys(first), won);
  EXPECT_EQ(first["prefs"]["NewToy"], 0);
  for (int n = 0; n < 37; ++n) EXPECT_TRUE(first["prefs"].contains("a_toy_" + std::to_string(n))) << n;

  // Drag one won toy to the gap in the front row, win the first book too
  // and put it on the shelf, then tap the fridge twice (the first tap only
  // records it as shut).
  const std::string moved = *won.begin() != "a_toy_14" ? *won.begin() : *std::next(won.begin());
  const json& from = (*object(first, moved))["position"];
  const json* book = object(first, "a_toy_14");
  ASSERT_NE(book, nullptr);
  const json& bookFrom = (*book)["position"];
  std::ofstream script(dir / "touches.txt");
  auto line = [&](int frame, const char* what, float x, float y) {
    script << frame << " " << what << " " << x << " " << y << "\n";
  };
  const float fx = from[0], fy = from[1], bx = bookFrom[0], by = bookFrom[1];
  line(5, "down", fx, fy);
  for (int k = 1; k <= 10; ++k) line(5 + k, "move", fx + (0 - fx) * float(k) / 10, fy + (-5.85f - fy) * float(k) / 10);
  line(16, "up", 0, -5.85f);
  line(20, "down", bx, by);
  for (int k = 1; k <= 10; ++k)
    line(20 + k, "move", bx + (6.8f - bx) * float(k) / 10, by + (3.7f - by) * float(k) / 10);
  line(31, "up", 6.8f, 3.7f);
  line(40, "down", -6.2f, 3.9f);
  line(41, "up", -6.2f, 3.9f);
  line(45, "down", -6.2f, 3.9f);
  line(46, "up", -6.2f, 3.9f);
  script.close();
  json room = play({"--scene", "4", "--set", "a_toy_14=1", "--input", (dir / "touches.txt").string(), "--frames", "60"},
                   "room");
  const json& keys = room["prefs"];
  EXPECT_EQ(keys[moved + "_x"], "0");
  EXPECT_EQ(keys[moved + "_y"], "-5.85");
  EXPECT_EQ(keys[moved], 1);
  EXPECT_EQ(keys["a_toy_14"], 2);
  EXPECT_EQ(keys["ref"], "ref_open");
  EXPECT_EQ((*object(room, "a_toy_14_yer"))["spriteEnabled"], true);
  EXPECT_EQ((*object(room, "refr"))["sprite"], "ToyRoom/ref_open");
  for (const std::string& t : won) EXPECT_TRUE(keys.contains(t + "_x")) << t << ": every free toy is saved on release";

  // The next start: all as it was left.
  json again = play({"--scene", "4", "--frames", "3"}, "again");
  std::set<std::string> free = won;
  free.erase("a_toy_14");
  EXPECT_EQ(shownToys(again), free);
  EXPECT_NEAR(float((*object(again, moved))["position"][0]), 0, 1e-6);
  EXPECT_NEAR(float((*object(again, moved))["position"][1]), -5.85, 1e-6);
  EXPECT_EQ((*object(again, "a_toy_14_yer"))["spriteEnabled"], true);
  EXPECT_FALSE(again["prefs"].contains("a_toy_14_x")) << "a put-away toy's last free place is gone";
  EXPECT_EQ((*object(again, "refr"))["sprite"], "ToyRoom/ref_open");
  EXPECT_NE(e2e::readFile(dir / "again.log").find("WON: " + moved), std::string::npos);
}

TEST_F(ToyRoomRun, APlainAutoplayRunAlsoTidiesAndMovesToysInTheToyRoom) {
  // A book, a food toy and a teddy are already won; the run wins more.
  json end = play({"--autoplay", "12", "--set", "a_toy_6=1", "--set", "a_toy_14=1", "--set", "a_toy_3=1"}, "app");
  const std::string out = e2e::readFile(dir / "stdout.txt");
  EXPECT_NE(out.find("scene 4: toy room"), std::string::npos) << out;
  EXPECT_NE(out.find("toy room: "), std::string::npos) << out;
  // The run ends in the menu; what the room did is in the keys.
  const json& keys = end["prefs"];
  EXPECT_EQ(keys["a_toy_6"], 2) << "put into the fridge";
  EXPECT_EQ(keys["a_toy_14"], 2) << "put on the shelf";
  EXPECT_TRUE(keys.contains("a_toy_3_x")) << "a free toy's place is saved";
  EXPECT_EQ(keys["ref"], "ref_open") << "the fridge was opened with two taps";
  for (const auto& [k, v] : keys.items())
    if (k.rfind("a_toy_", 0) == 0 && k.find('_', 6) == std::string::npos) {
      EXPECT_TRUE(v == 0 || v == 1 || v == 2) << k;
    }
}

}  // namespace
