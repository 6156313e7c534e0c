#pragma once
// Push messaging: what the game's push set-up relies on, behind one
// interface, so that each platform brings its own client.
//
//   - a prerequisite check that returns at once with a pending result and
//     finishes later with a status (0: everything needed is available);
//   - the client's default application instance;
//   - a token-received event (the registration token) and a
//     message-received event (a message with its sender).
//
// Completions and events arrive on the client's own worker thread, never on
// the frame loop: whatever handles them may only do thread-safe things (write
// to the log). Handlers are called one at a time; unsubscribe() returns only
// when no call of that handler is running any more.
//
// The desktop build has no push service: OfflinePushClient opens no socket
// and sends nothing; its check finishes, on its worker thread, with the
// status "missing", and no token or message ever arrives. The scripted
// client of push_script.h plays a status, tokens and messages at given
// frames (tests, --push-script). Engine::push() gives the engine's client.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng {

// Outcomes of the prerequisite check.
enum class PushStatus : int {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdateRequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};

// One thread that runs posted tasks in order. Started by the first post;
// stop() runs what is still queued, then joins.
class PushWorker {
 public:
  PushWorker() = default;
  ~PushWorker() { stop(); }
  PushWorker(const PushWorker&) = delete;
  PushWorker& operator=(const PushWorker&) = delete;

  void post(std::function<void()> task);
  // Returns once every task posted before the call has run.
  void flush();
  void stop();
#ifdef KIDSORT_NO_THREADS
  bool onWorkerThread() const { return draining_; }
#else
  bool onWorkerThread() const { return std::this_thread::get_id() == id_; }
#endif

 private:
  void loop();
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;
  std::thread::id id_;
#ifdef KIDSORT_NO_THREADS
  bool draining_ = false;  // the queued tasks are running now
#endif
};

// The pending result of the prerequisite check.
class PushCheck {
 public:
  using Continuation = std::function<void(int status)>;
  explicit PushCheck(PushWorker& worker) : worker_(worker) {}

  // Runs `c` with the status once the check has finished, on the worker
  // thread (posted there at once when it has already finished). One
  // continuation per check; a second replaces a first that has not run.
  void continueWith(Continuation c);
  bool finished() const;
  std::optional<int> status() const;

  // Client side, on the worker thread: the check is over.
  void complete(int status);

 private:
  PushWorker& worker_;
  mutable std::mutex m_;
  std::optional<int> status_;
  Continuation continuation_;
};

// The client's default application instance.
struct PushApp {
  std::string name = "[DEFAULT]";
};

struct PushTokenReceived {
  std::string token;  // the registration token: a secret, never to be logged
};
struct PushMessage {
  std::string from;  // sender
  std::string data;  // body (not read by the game)
};
struct PushMessageReceived {
  PushMessage message;
};

class PushClient;

template <class Args>
class PushEvent {
 public:
  using Handler = std::function<void(PushClient& sender, const Args& args)>;
  int subscribe(Handler h) {
    std::lock_guard lock(m_);
    handlers_[++lastId_] = std::move(h);
    return lastId_;
  }
  void unsubscribe(int id) {
    std::lock_guard lock(m_);
    handlers_.erase(id);
  }
  size_t handlerCount() const {
    std::lock_guard lock(m_);
    return handlers_.size();
  }
  // Calls every handler, in the order they subscribed.
  void raise(PushClient& sender, const Args& args) {
    std::lock_guard lock(m_);
    auto now = handlers_;  // a handler may unsubscribe itself
    for (auto& [id, h] : now)
      if (h) h(sender, args);
  }

 private:
  mutable std::recursive_mutex m_;
  std::map<int, Handler> handlers_;
  int lastId_ = 0;
};

class PushClient {
 public:
  virtual ~PushClient();
  PushClient() = default;
  PushClient(const PushClient&) = delete;
  PushClient& operator=(const PushClient&) = delete;

  // Asks the client to check (and where it can, fix) its prerequisites.
  // Returns at once; the result finishes on the worker thread.
  virtual std::shared_ptr<PushCheck> checkAndFixDependencies() = 0;
  virtual PushApp& defaultInstance() { return app_; }
  // Called by the frame loop at the start of every frame (scripted clients).
  virtual void beginFrame(long long frame) {}
  // True for the desktop's client, for which no service is the normal state.
  virtual bool offline() const { return false; }

  PushEvent<PushTokenReceived> tokenReceived;
  PushEvent<PushMessageReceived> messageReceived;

  // Returns once everything queued so far (completions, events) has run.
  void settle() { worker_.flush(); }
  // Runs what is queued and stops the worker; subclasses call it first in
  // their destructors, while their own state still exists.
  void shutdown() { worker_.stop(); }

 protected:
  PushWorker& worker() { return worker_; }

 private:
  PushApp app_;
  PushWorker worker_;
};

// The desktop client: no service, no socket. A check finishes at the start
// of the next frame, on the worker thread, and the frame waits for it: where
// its outcome shows in the log never depends on how the threads ran, so a
// seeded run gives the same log every time. A check still open when the
// client goes finishes then.
class OfflinePushClient : public PushClient {
 public:
  ~OfflinePushClient() override;
  std::shared_ptr<PushCheck> checkAndFixDependencies() override;
  void beginFrame(long long frame) override;
  bool offline() const override { return true; }

 private:
  void finishOpenChecks();
  std::vector<std::shared_ptr<PushCheck>> open_;
};

// How a registration token may appear in a log: its length and the first 8
// hex digits of its SHA-256, never any of its characters
// ("152 characters, SHA-256 1a2b3c4d").
std::string maskedToken(const std::string& token);
// SHA-256 of `data` in lower-case hex (64 digits).
std::string sha256Hex(const std::string& data);

}  // namespace eng
