// The push set-up on the menu: the check's error line with its status, the
// subscriptions made whatever the check says, a second FBS logging every
// event again, the token never in the clear in the log or the state dump,
// and nothing left subscribed once the component is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/push.h"
#include "engine/data/push_script.h"
#include "engine/state_dump.h"
#include "game/register.h"
#include "game/shell/fbs.h"
#include "shell_scenes.h"

namespace {

const std::string kToken = "dQw4w9WgXcQ:APA91bF3kq8ZyVbX0pL7nM2sR5tU9wE1cA6hJ4gK";

class FbsTest : public ::testing::Test {
 protected:
  FbsTest() : engine_(assets_.config()) {
    game::registerGameComponents(engine_.registry());
    assets_.writeScene(1, "  <object name=\"Push\"><FBS/></object>\n");
    assets_.writeScene(7, "  <object name=\"Push\"><FBS/></object>\n  <object name=\"Push2\"><FBS/></object>\n");
    assets_.writeScene(3, "  <object name=\"GamePlay\"/>\n");
  }
  eng::ScriptedPushClient& script(const std::string& text) {
    auto c = std::make_unique<eng::ScriptedPushClient>();
    EXPECT_TRUE(c->parse(text));
    auto* raw = c.get();
    engine_.setPushClient(std::move(c));
    return *raw;
  }
  void run(int scene, int frames) {
    ASSERT_TRUE(engine_.loadSceneNow(scene));
    for (int i = 0; i < frames; ++i) engine_.step();
    engine_.push().settle();
  }
  static std::string statusLine(int s) {
    return "ERROR: could not resolve the push-messaging client's prerequisites: " + std::to_string(s);
  }

  shell_test::AssetDir assets_;
  eng::Engine engine_;
};

TEST_F(FbsTest, TheOfflineClientGetsTheErrorLineOnceWithItsStatus) {
  eng::LogCapture log;
  run(1, 5);
  EXPECT_EQ(log.count(statusLine(int(eng::PushStatus::UnavailableMissing))), 1u);
  // Subscribed all the same, right after the check was asked for.
  EXPECT_EQ(engine_.push().tokenReceived.handlerCount(), 1u);
  EXPECT_EQ(engine_.push().messageReceived.handlerCount(), 1u);
}

TEST_F(FbsTest, AvailableWritesNoErrorAndOtherStatusesWriteTheirValue) {
  for (int status : {0, 1, 7, -2}) {
    SCOPED_TRACE(status);
    script("2 status " + std::to_string(status) + "\n");
    eng::LogCapture log;
    run(1, 4);
    EXPECT_EQ(log.count(statusLine(status)), status == 0 ? 0u : 1u);
    EXPECT_FALSE(log.containsSubstring(status == 0 ? "ERROR" : "no such line"));
  }
}

TEST_F(FbsTest, EventsAreLoggedOncePerSubscribedComponentAndTheTokenIsMasked) {
  script("1 status 3\n3 token " + kToken + "\n4 message teacher-app\n");
  eng::LogCapture log;
  run(7, 6);
  const std::string tokenLine = "Received Registration Token: " + eng::maskedToken(kToken);
  EXPECT_EQ(log.count(tokenLine), 2u);
  EXPECT_EQ(log.count("Received a new message from: teacher-app"), 2u);
  EXPECT_EQ(log.count(statusLine(3)), 2u);

  // Neither the log nor the state dump holds any part of the token longer
  // than the fingerprint's eight digits.
  const std::string dumpFile = (assets_.root() / "dump.json").string();
  ASSERT_TRUE(eng::writeStateDump(engine_, dumpFile));
  std::stringstream dump;
  dump << std::ifstream(dumpFile).rdbuf();
  std::string all = dump.str();
  for (const std::string& line : log.lines()) all += line + "\n";
  for (size_t i = 0; i + 9 <= kToken.size(); ++i)
    EXPECT_EQ(all.find(kToken.substr(i, 9)), std::string::npos) << kToken.substr(i, 9);
}

TEST_F(FbsTest, AComponentThatIsGoneNoLongerListens) {
  script("1 status 0\n30 message later\n");
  eng::LogCapture log;
  run(1, 3);
  EXPECT_EQ(engine_.push().messageReceived.handlerCount(), 1u);
  run(3, 40);  // the menu is left before the message comes
  EXPECT_EQ(engine_.push().messageReceived.handlerCount(), 0u);
  EXPECT_EQ(engine_.push().tokenReceived.handlerCount(), 0u);
  EXPECT_EQ(log.count("Received a new message from: later"), 0u);
}

TEST_F(FbsTest, ASenderIsKeptToOnePrintableLine) {
  eng::LogCapture log;
  game::FBS::OnMessageReceived(engine_.push(), eng::PushMessageReceived{{"evil\nERROR: forged\x7f", ""}});
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"Received a new message from: evil?ERROR: forged?"}));
}

}  // namespace
