#include "game/shell/fbs.h"

#include <atomic>
#include <string>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/data/push.h"
#include "engine/core/registry.h"

namespace game {

namespace {

// A sender comes from outside: keep it to one printable log line.
std::string printable(const std::string& s) {
  std::string out;
  for (char c : s) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
  return out;
}

}  // namespace

void FBS::start() {
  eng::PushClient& client = context().push();
  client_ = &client;
  // The continuation keeps nothing of this component: it may run after the
  // component is gone, on the client's thread.
  eng::PushClient* c = &client;
  client.checkAndFixDependencies()->continueWith([c](int status) {
    if (status == int(eng::PushStatus::Available)) {
      (void)c->defaultInstance();  // fetched, not kept
      return;
    }
    const std::string line =
        "ERROR: could not resolve the push-messaging client's prerequisites: " + std::to_string(status);
    if (!c->offline()) {
      eng::log(line);
      return;
    }
    // A desktop without a push service is the expected state: the line is
    // kept in the log, and the terminal hears of it once, with --verbose.
    eng::logQuiet(line);
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) eng::log("push messaging is offline: this desktop has no push service");
  });
  tokenSubscription_ = client.tokenReceived.subscribe(&FBS::OnTokenReceived);
  messageSubscription_ = client.messageReceived.subscribe(&FBS::OnMessageReceived);
}

void FBS::onDestroy() {
  // Only while the engine still has the client that was subscribed to.
  if (!client_ || &context().push() != client_) return;
  client_->tokenReceived.unsubscribe(tokenSubscription_);
  client_->messageReceived.unsubscribe(messageSubscription_);
  client_ = nullptr;
}

void FBS::OnTokenReceived(eng::PushClient&, const eng::PushTokenReceived& token) {
  eng::log("Received Registration Token: " + eng::maskedToken(token.token));
}

void FBS::OnMessageReceived(eng::PushClient&, const eng::PushMessageReceived& message) {
  eng::log("Received a new message from: " + printable(message.message.from));
}

void FBS::describe(eng::TypeBuilder<FBS>& t) {}

}  // namespace game
