#pragma once
// FBS: connects the game to the platform's push-messaging client when its
// scene object starts. It asks the client to check its prerequisites, and
// listens for the registration token and for incoming messages, writing one
// log line for each. Nothing in the game reads what it receives.
//
// The check's outcome and both events may arrive outside the frame loop (on
// the client's thread): the handlers only write to the log, which is safe
// from any thread, and touch no game state. The token is a secret: its line
// shows only its length and a short fingerprint.

#include "engine/core/component.h"

namespace eng {
class PushClient;
struct PushTokenReceived;
struct PushMessageReceived;
template <class C>
class TypeBuilder;
}  // namespace eng

namespace game {

class FBS : public eng::Component {
 public:
  void start() override;
  // Subscriptions end with the component, so a handler never outlives it.
  void onDestroy() override;

  static void OnTokenReceived(eng::PushClient& sender, const eng::PushTokenReceived& token);
  static void OnMessageReceived(eng::PushClient& sender, const eng::PushMessageReceived& message);

  static void describe(eng::TypeBuilder<FBS>& t);

 private:
  eng::PushClient* client_ = nullptr;  // the client subscribed to (the engine's)
  int tokenSubscription_ = 0;
  int messageSubscription_ = 0;
};

}  // namespace game
