#pragma once
// A push client that plays a script: the status of the prerequisite check,
// registration tokens and messages, each at a given frame, delivered from the
// client's worker thread like a real client's (tests, and --push-script).
//
// One event per line; '#' starts a comment, blank lines are ignored:
//   <frame> status <n>        the check finishes with status n (0: available)
//   <frame> token <text>      a registration token arrives
//   <frame> message <sender>  a message from that sender arrives
// A check asked for before its status frame waits for it; one asked for
// later finishes at once with the last status played. A script without a
// status line finishes every check at once with 0. The frame loop waits at
// the start of each frame until that frame's events have been delivered, so
// a run is the same every time.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/push.h"

namespace eng {

class ScriptedPushClient : public PushClient {
 public:
  struct Event {
    long long frame = 0;
    enum Kind { Status, Token, Message } kind = Status;
    int status = 0;
    std::string text;  // the token or the sender
  };

  ~ScriptedPushClient() override { shutdown(); }

  // Parses a script. On a bad line returns false and names the line and the
  // problem in `error`, never quoting a token.
  bool parse(const std::string& text, std::string* error = nullptr);
  void add(const Event& e);  // kept in frame order; same-frame events keep their order

  std::shared_ptr<PushCheck> checkAndFixDependencies() override;
  void beginFrame(long long frame) override;

  size_t size() const { return events_.size(); }
  bool finished() const { return next_ == events_.size(); }

 private:
  std::vector<Event> events_;
  size_t next_ = 0;
  bool hasStatusLine_ = false;
  std::optional<int> played_;  // the last status delivered
  std::vector<std::shared_ptr<PushCheck>> pending_;
};

// Reads a script file. A file that cannot be read or a bad line is one log
// line ("PUSH: bad push script FILE line 3: ...") and nullptr.
std::unique_ptr<ScriptedPushClient> loadPushScript(const std::filesystem::path& file);

}  // namespace eng
