#include "engine/data/push.h"

#include <nettle/sha2.h>

#include <future>

namespace eng {

// --- PushWorker ----------------------------------------------------------------

#ifdef KIDSORT_NO_THREADS
// A build without threads (the web page): posted tasks wait in the queue and
// run, in order, on the thread that flushes or stops the worker, which is
// when a threaded build would have them done.
void PushWorker::post(std::function<void()> task) {
  if (stopping_) return;
  tasks_.push_back(std::move(task));
}

void PushWorker::flush() {
  if (draining_) return;  // a task flushing from inside the queue: the drain goes on after it
  draining_ = true;
  while (!tasks_.empty()) {
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    try {
      task();
    } catch (...) {
    }
  }
  draining_ = false;
}

void PushWorker::stop() {
  flush();
  stopping_ = true;
}
#else
void PushWorker::post(std::function<void()> task) {
  std::lock_guard lock(m_);
  if (stopping_) return;
  tasks_.push_back(std::move(task));
  if (!thread_.joinable()) {
    thread_ = std::thread([this] { loop(); });
    id_ = thread_.get_id();
  }
  cv_.notify_one();
}

void PushWorker::flush() {
  if (onWorkerThread()) return;  // a task waiting for itself would never return
  // Shared with the marker task, so the promise outlives whichever side finishes with it first.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> f = done->get_future();
  {
    std::lock_guard lock(m_);
    if (stopping_ || !thread_.joinable()) return;
    tasks_.push_back([done] { done->set_value(); });
  }
  cv_.notify_one();
  f.wait();
}

void PushWorker::stop() {
  {
    std::lock_guard lock(m_);
    if (stopping_) return;
    stopping_ = true;
  }
  cv_.notify_one();
  // Joined with the lock released: loop() needs it to drain the queue.
  if (thread_.joinable() && !onWorkerThread()) thread_.join();
}

void PushWorker::loop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(m_);
      cv_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
      if (tasks_.empty()) return;  // stopping, and everything queued has run
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // A failing task must not take the worker (and the program) down.
    try {
      task();
    } catch (...) {
    }
  }
}
#endif

// --- PushCheck -------------------------------------------------------------------

void PushCheck::continueWith(Continuation c) {
  std::optional<int> done;
  {
    // Status and continuation change under one lock, so a completion racing this call either finds
    // `c` or is seen here.
    std::lock_guard lock(m_);
    if (!status_) {
      continuation_ = std::move(c);
      return;
    }
    done = status_;
  }
  worker_.post([c = std::move(c), s = *done] { c(s); });
}

bool PushCheck::finished() const {
  std::lock_guard lock(m_);
  return status_.has_value();
}

std::optional<int> PushCheck::status() const {
  std::lock_guard lock(m_);
  return status_;
}

void PushCheck::complete(int status) {
  Continuation c;
  {
    std::lock_guard lock(m_);
    if (status_) return;  // a check finishes once
    status_ = status;
    // Moved out and called after unlocking, so the continuation may query this same check without
    // deadlock.
    c = std::move(continuation_);
  }
  if (c) c(status);
}

// --- clients -----------------------------------------------------------------------

PushClient::~PushClient() { shutdown(); }

OfflinePushClient::~OfflinePushClient() {
  // Must come before shutdown(): post() drops tasks once the worker is stopping.
  finishOpenChecks();
  shutdown();
}

std::shared_ptr<PushCheck> OfflinePushClient::checkAndFixDependencies() {
  auto check = std::make_shared<PushCheck>(worker());
  open_.push_back(check);
  return check;
}

void OfflinePushClient::beginFrame(long long) {
  if (open_.empty()) return;
  finishOpenChecks();
  worker().flush();
}

// The desktop has no push service to find; the answer comes from the worker
// thread, as a real client's would.
void OfflinePushClient::finishOpenChecks() {
  for (auto& check : open_) worker().post([check] { check->complete(int(PushStatus::UnavailableMissing)); });
  open_.clear();
}

// --- the token's fingerprint ---------------------------------------------------------

std::string sha256Hex(const std::string& data) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * sizeof digest);
  for (uint8_t b : digest) {
    // High half first: byte 0x3f becomes "3", then "f".
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

std::string maskedToken(const std::string& token) {
  return std::to_string(token.size()) + " characters, SHA-256 " + sha256Hex(token).substr(0, 8);
}

}  // namespace eng
