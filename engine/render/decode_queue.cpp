// The decode worker (see decode_queue.h): jobs queued under one lock, a
// thread that takes them in order while finished ones do not hold too many
// pixels, and the same loop run between frames where there are no threads.

#include "engine/render/decode_queue.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace eng {

namespace {

// A finished decode holds its pixels until the main thread makes its
// texture, which waits for a frame with room for it. While finished decodes
// hold this much, the worker begins no other: a background decoded for a
// big window is about 20 MB, and the game asks for all of a level's
// possible backgrounds at once.
constexpr size_t kHeldDecodeBytes = 24u << 20;
// Taking or cancelling a decode wakes a waiting worker; it also looks again
// this often, so that a wake-up missed can only slow it down.
constexpr auto kHeldRecheck = std::chrono::milliseconds(20);

}  // namespace

#ifdef KIDSORT_NO_THREADS
DecodeQueue::DecodeQueue() = default;
#else
DecodeQueue::DecodeQueue() {
  worker_ = std::thread([this] { work(); });
}
#endif

DecodeQueue::~DecodeQueue() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
    for (auto& j : queue_) j->state = Job::State::Cancelled;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<DecodeQueue::Job> DecodeQueue::submit(AssetFile file, int width, int height, const CopyCheck& copy) {
  auto job = std::make_shared<Job>();
  job->file = std::move(file);
  job->copy = copy;
  job->width = width;
  job->height = height;
  {
    std::lock_guard<std::mutex> lock(m_);
    job->alphaFormat = alphaFormat_;
    job->opaqueFormat = opaqueFormat_;
    queue_.push_back(job);
  }
  wake_.notify_one();
  return job;
}

bool DecodeQueue::done(const Job& job) const {
  std::lock_guard<std::mutex> lock(m_);
  return job.state == Job::State::Done;
}

void DecodeQueue::setFormats(unsigned alphaFormat, unsigned opaqueFormat) {
  std::lock_guard<std::mutex> lock(m_);
  alphaFormat_ = alphaFormat;
  opaqueFormat_ = opaqueFormat;
}

size_t DecodeQueue::pending() const {
  std::lock_guard<std::mutex> lock(m_);
  return queue_.size();
}

DecodeResult DecodeQueue::take(Job& job) {
  std::unique_lock<std::mutex> lock(m_);
  if (job.state == Job::State::Queued) {
    // Not started: do it here rather than wait behind the others.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.get() == &job; }),
                 queue_.end());
    job.state = Job::State::Cancelled;
    lock.unlock();
    return decodePicture(job.file, job.width, job.height, job.alphaFormat, job.opaqueFormat, job.copy);
  }
  finished_.wait(lock, [&] { return job.state != Job::State::Running; });
  DecodeResult r;
  if (job.state == Job::State::Done)
    r = std::move(job.result);
  else
    r.error = "the decode was cancelled";
  job.state = Job::State::Cancelled;
  lock.unlock();
  wake_.notify_one();  // a worker waiting on held pixels may go on
  return r;
}

void DecodeQueue::cancel(Job& job) {
  DecodeResult drop;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (job.state == Job::State::Queued)
      queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j.get() == &job; }),
                   queue_.end());
    if (job.state == Job::State::Done) drop = std::move(job.result);
    job.state = Job::State::Cancelled;
  }
  wake_.notify_one();
}

size_t DecodeQueue::heldBytes() {
  size_t bytes = 0;
  std::erase_if(finishedJobs_, [&](const std::weak_ptr<Job>& w) {
    auto j = w.lock();
    if (!j || j->state != Job::State::Done || !j->result.pixels) return true;
    bytes += size_t(j->result.pixels.width()) * size_t(j->result.pixels.height()) * 4;
    return false;
  });
  return bytes;
}

void DecodeQueue::work() {
  std::unique_lock<std::mutex> lock(m_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    if (heldBytes() >= kHeldDecodeBytes) {
      wake_.wait_for(lock, kHeldRecheck);
      continue;
    }
    decodeNext(lock);
  }
}

void DecodeQueue::decodeNext(std::unique_lock<std::mutex>& lock) {
  std::shared_ptr<Job> job = queue_.front();
  queue_.pop_front();
  job->state = Job::State::Running;
  lock.unlock();
  DecodeResult r = decodePicture(job->file, job->width, job->height, job->alphaFormat, job->opaqueFormat, job->copy);
  lock.lock();
  if (job->state == Job::State::Running) {
    job->result = std::move(r);
    job->state = Job::State::Done;
    finishedJobs_.push_back(job);
  } else {
    lock.unlock();
    r = DecodeResult{};  // cancelled while running: freed outside the lock
    lock.lock();
  }
  finished_.notify_all();
}

int DecodeQueue::workFor(double seconds) {
  if (worker_.joinable()) return 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::unique_lock<std::mutex> lock(m_);
  int done = 0;
  while (!stop_ && !queue_.empty() && heldBytes() < kHeldDecodeBytes &&
         (done == 0 || std::chrono::steady_clock::now() < until)) {
    decodeNext(lock);
    ++done;
  }
  return done;
}

}  // namespace eng
