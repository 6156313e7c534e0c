// Push messaging behind the engine's interface: the worker thread that
// completions and events arrive on, the pending check, the events'
// subscriptions, the offline desktop client, the scripted client and its
// script format, and the token's fingerprint.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/core/log.h"
#include "engine/data/push.h"
#include "engine/data/push_script.h"

namespace {

using eng::PushStatus;

// The first two digests are the standard SHA-256 test vectors for empty and short input. The
// 56-byte text in the last case leaves no room for the padding and the length in one 64-byte
// block, so it also exercises a message that spills into a second block.
TEST(PushFingerprint, Sha256OfKnownTexts) {
  EXPECT_EQ(eng::sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(eng::sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(eng::sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// The masked form is the token's length plus the first eight hex digits of its hash, enough to
// tell two tokens apart in a log. The loop slides a four-character window over the token and looks
// for each piece in the result. An empty token still gives a well-formed text, with length 0 and
// the start of the empty hash.
TEST(PushFingerprint, AMaskedTokenShowsItsLengthAndEightHexDigitsOnly) {
  const std::string token = "fMEP0vJqS0:APA91bHqX7u5mK2c9ZtQ1rVwLd8sYxN3oPb4eGhJ6kT0aW";
  const std::string masked = eng::maskedToken(token);
  EXPECT_EQ(masked, std::to_string(token.size()) + " characters, SHA-256 " + eng::sha256Hex(token).substr(0, 8));
  // No run of the token's characters longer than a fingerprint's worth appears.
  for (size_t i = 0; i + 4 <= token.size(); ++i)
    EXPECT_EQ(masked.find(token.substr(i, 4)), std::string::npos) << token.substr(i, 4);
  EXPECT_EQ(eng::maskedToken(""), "0 characters, SHA-256 e3b0c442");
}

// A continuation attached before completion and one attached after it must both run on the worker
// thread, never inside the caller's continueWith.
TEST(PushCheck, TheContinuationRunsOnTheWorkerWhetherAttachedBeforeOrAfter) {
  for (bool attachFirst : {true, false}) {
    SCOPED_TRACE(attachFirst);
    eng::PushWorker worker;
    auto check = std::make_shared<eng::PushCheck>(worker);
    std::atomic<int> seen{-1};
    std::thread::id ranOn;
    // The lambda holds references to locals of this loop pass, so each path has to flush the
    // worker before the pass ends. The thread id is written before the atomic, and both are read
    // only after a flush.
    auto cont = [&](int s) {
      ranOn = std::this_thread::get_id();
      seen = s;
    };
    if (attachFirst) check->continueWith(cont);
    worker.post([check] { check->complete(4); });
    worker.flush();
    EXPECT_TRUE(check->finished());
    if (!attachFirst) {
      // The check has already completed here, yet nothing was attached, so the value is still the
      // initial -1. The late continueWith then queues the call, and the second flush waits for it.
      EXPECT_EQ(seen, -1);
      check->continueWith(cont);
      worker.flush();
    }
    EXPECT_EQ(seen, 4);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    check->complete(0);  // a check finishes once
    EXPECT_EQ(check->status(), 4);
  }
}

// Raising calls the handlers in subscription order and returns after they have run, which is why a
// plain vector can be read straight away. The first raise adds 1 and 2, the second adds only 2
// because the first handler is gone.
TEST(PushEvents, EachSubscriberIsCalledUntilItUnsubscribes) {
  eng::OfflinePushClient client;
  std::vector<int> calls;
  int a = client.tokenReceived.subscribe([&](eng::PushClient&, const eng::PushTokenReceived&) { calls.push_back(1); });
  client.tokenReceived.subscribe([&](eng::PushClient&, const eng::PushTokenReceived&) { calls.push_back(2); });
  client.tokenReceived.raise(client, {"t"});
  client.tokenReceived.unsubscribe(a);
  client.tokenReceived.raise(client, {"t"});
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(client.tokenReceived.handlerCount(), 1u);
  EXPECT_EQ(client.messageReceived.handlerCount(), 0u);
}

TEST(OfflinePushClient, TheCheckFinishesOffTheLoopWithMissingAndNothingArrives) {
  eng::OfflinePushClient client;
  std::atomic<int> tokens{0}, messages{0};
  client.tokenReceived.subscribe([&](eng::PushClient&, const eng::PushTokenReceived&) { ++tokens; });
  client.messageReceived.subscribe([&](eng::PushClient&, const eng::PushMessageReceived&) { ++messages; });
  auto check = client.checkAndFixDependencies();
  std::atomic<bool> offLoop{false};
  const auto main = std::this_thread::get_id();
  // The continuation compares its own thread with the test's, so the flag turns true only when it
  // ran elsewhere. It starts as false, so a continuation that never ran fails the test too.
  check->continueWith([&](int) { offLoop = std::this_thread::get_id() != main; });
  for (long long f = 1; f <= 100; ++f) client.beginFrame(f);
  // Settling waits for the queued completion; without it the status and the flag could be read too
  // early.
  client.settle();
  EXPECT_EQ(check->status(), int(PushStatus::UnavailableMissing));
  EXPECT_TRUE(offLoop);
  EXPECT_EQ(tokens, 0);
  EXPECT_EQ(messages, 0);
}

TEST(OfflinePushClient, WorkQueuedWhenTheClientGoesIsStillDone) {
  // Declared outside the inner scope because the continuation may write it while the client is
  // being destroyed. The returned check is dropped at once, so the pending work must not depend on
  // the caller holding it.
  std::atomic<int> status{-1};
  {
    eng::OfflinePushClient client;
    client.checkAndFixDependencies()->continueWith([&](int s) { status = s; });
  }
  EXPECT_EQ(status, int(PushStatus::UnavailableMissing));
}

TEST(PushScript, BadLinesNameTheirLineAndNeverQuoteAToken) {
  struct Case {
    const char* text;
    // Only a fragment the error must contain, so the wording after it may change freely.
    const char* problem;
  };
  const Case cases[] = {
      {"1 status 0\nx token abc\n", "line 2: the frame"},
      {"0 status 0\n", "line 1: the frame"},
      {"5 status\n", "line 1: status needs a whole number"},
      {"5 status 1.5\n", "line 1: status needs"},
      {"# a comment\n\n3 token\n", "line 3: token needs"},
      {"3 token secret-part other-part\n", "line 1: a token has no spaces"},
      {"3 message\n", "line 1: message needs the sender"},
      {"3 wave hello\n", "line 1: expected status, token or message"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    eng::ScriptedPushClient client;
    std::string error;
    EXPECT_FALSE(client.parse(c.text, &error));
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    // Only the case with secret-part in its text can trip this; the others pass it trivially.
    EXPECT_EQ(error.find("secret"), std::string::npos) << error;
    EXPECT_EQ(client.size(), 0u) << "nothing of a refused script is kept";
  }
}

// Writes down each event with the frame current at its arrival. The handlers run on the worker
// thread while the test thread advances the frame, hence the atomic and the lock. They capture
// this, so the recorder must stay in place while events can still arrive.
struct Recorder {
  std::vector<std::string> events;  // "frame:what"
  std::atomic<long long> frame{0};
  std::mutex m;
  void attach(eng::PushClient& c) {
    c.tokenReceived.subscribe([this](eng::PushClient&, const eng::PushTokenReceived& t) {
      std::lock_guard lock(m);
      events.push_back(std::to_string(frame.load()) + ":token " + t.token);
    });
    c.messageReceived.subscribe([this](eng::PushClient&, const eng::PushMessageReceived& e) {
      std::lock_guard lock(m);
      events.push_back(std::to_string(frame.load()) + ":message " + e.message.from);
    });
  }
};

// The script is out of frame order on purpose: the frame 2 token is listed after a frame 4 message
// and still comes first, while the two frame 4 events keep their script order. No settle is
// called, so beginFrame itself must deliver a frame's events before it returns, or they would be
// stamped with a later number.
TEST(PushScript, EventsArriveAtTheirFramesInOrderBeforeTheFrameGoesOn) {
  eng::ScriptedPushClient client;
  ASSERT_TRUE(
      client.parse("# frame what value\n"
                   "4 message lumbo\n"
                   "2 token t0k3n   # comment\n"
                   "4 token second\n"
                   "9 message  dopsy and zarvel \n"));
  Recorder r;
  r.attach(client);
  for (long long f = 1; f <= 10; ++f) {
    r.frame = f;
    client.beginFrame(f);
  }
  EXPECT_TRUE(client.finished());
  EXPECT_EQ(r.events, (std::vector<std::string>{"2:token t0k3n", "4:message lumbo", "4:token second",
                                                "9:message dopsy and zarvel"}));
}

TEST(PushScript, TheCheckWaitsForItsStatusFrameOrTakesThePlayedOne) {
  struct Case {
    const char* script;
    long long askAt;   // frame at which the check is asked for
    long long doneAt;  // first frame after which it has finished (0: at once)
    int status;
  };
  // In the first case the check is asked for at frame 1 and ends at frame 5. In the second, frame
  // 5 has been played by frame 7, so it ends at once. In the third, both statuses have been played
  // and the later one, 0, wins.
  const Case cases[] = {
      {"5 status 2\n", 1, 5, 2},
      {"5 status 2\n", 7, 0, 2},
      {"3 status 1\n6 status 0\n", 8, 0, 0},
      {"4 token abc\n", 1, 0, 0},  // no status line: available at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " asked at " + std::to_string(c.askAt));
    eng::ScriptedPushClient client;
    ASSERT_TRUE(client.parse(c.script));
    std::shared_ptr<eng::PushCheck> check;
    // Stays -1 until the check is first seen finished, so later frames cannot overwrite the
    // answer.
    long long finishedAfter = -1;
    for (long long f = 1; f <= 10; ++f) {
      client.beginFrame(f);
      if (f == c.askAt) {
        check = client.checkAndFixDependencies();
        // Settle first, so a completion that is merely queued counts as finished at once.
        client.settle();
        if (check->finished()) finishedAfter = 0;
      } else if (check && finishedAfter < 0) {
        client.settle();
        if (check->finished()) finishedAfter = f;
      }
    }
    ASSERT_TRUE(check);
    EXPECT_EQ(finishedAfter, c.doneAt);
    EXPECT_EQ(check->status(), c.status);
  }
}

TEST(PushScript, LoadingAFileReportsOneLine) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running side by side from sharing a file.
  const fs::path file = fs::path(::testing::TempDir()) / ("kidsort_push_" + std::to_string(::getpid()) + ".txt");
  { std::ofstream(file) << "1 status 0\n2 token hidden-value x\n"; }
  eng::LogCapture log;
  EXPECT_EQ(eng::loadPushScript(file), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  // The whole line is compared, which also proves that the rejected token's text is not logged.
  EXPECT_EQ(log.lines()[0], "PUSH: bad push script " + file.string() + " line 2: a token has no spaces");
  { std::ofstream(file) << "1 status 0\n2 token abc\n"; }
  auto client = eng::loadPushScript(file);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->size(), 2u);
  fs::remove(file);
  EXPECT_EQ(eng::loadPushScript(file), nullptr);
  EXPECT_TRUE(log.containsSubstring("PUSH: cannot read the push script"));
}

TEST(EnginePush, TheEngineOffersTheOfflineClientUnlessAnotherIsSetAndTicksIt) {
  eng::EngineConfig cfg;
  cfg.headless = true;
  cfg.render = false;
  cfg.memoryPrefs = true;
  {
    // The inner scope destroys this engine before the second one is built.
    eng::Engine engine(cfg);
    EXPECT_NE(dynamic_cast<eng::OfflinePushClient*>(&engine.push()), nullptr);
  }
  eng::Engine engine(cfg);
  auto scripted = std::make_unique<eng::ScriptedPushClient>();
  ASSERT_TRUE(scripted->parse("3 message teacher\n"));
  // Ownership moves to the engine on the next line, so the plain pointer is kept to compare
  // identities.
  eng::ScriptedPushClient* raw = scripted.get();
  engine.setPushClient(std::move(scripted));
  EXPECT_EQ(&engine.push(), raw);
  Recorder r;
  // Subscriptions belong to a client, so the recorder attaches only after the scripted one is in
  // place.
  r.attach(engine.push());
  for (int i = 1; i <= 3; ++i) {
    r.frame = i;
    // One step is one push frame, counted from 1: the third step delivers the frame 3 message
    // before it returns.
    engine.step();
  }
  EXPECT_EQ(r.events, (std::vector<std::string>{"3:message teacher"}));
}

}  // namespace
