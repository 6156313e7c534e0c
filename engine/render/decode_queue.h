#pragma once
// Decoding pictures ahead of use: DecodeQueue runs decodePicture on one
// worker thread, in the order asked for. The worker only reads files and
// makes pixels; it touches no scene, component or drawing state, and writes
// no log (the main thread logs what a finished decode reports).

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/data/asset_files.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/picture_header.h"

namespace eng {

// One worker thread decoding pictures in the order asked for. A build
// without threads (KIDSORT_NO_THREADS: the web page) has no worker; its host
// calls workFor() between frames instead.
class DecodeQueue {
 public:
  struct Job {
    AssetFile file;
    int width = 0, height = 0;
    CopyCheck copy;  // when the file is a copy of the picture asked for
    unsigned alphaFormat = kRgba32, opaqueFormat = kRgba32;
    // Guarded by the queue's mutex.
    enum class State { Queued, Running, Done, Cancelled } state = State::Queued;
    DecodeResult result;
  };

  DecodeQueue();
  ~DecodeQueue();  // stops the worker; jobs not started are dropped
  DecodeQueue(const DecodeQueue&) = delete;
  DecodeQueue& operator=(const DecodeQueue&) = delete;

  std::shared_ptr<Job> submit(AssetFile file, int width, int height, const CopyCheck& copy = {});
  bool done(const Job& job) const;
  // The job's result: taken at once when done, decoded on the calling thread
  // when the worker has not started it, otherwise waited for.
  DecodeResult take(Job& job);
  // A job no longer wanted: dropped if not started, its result freed otherwise.
  void cancel(Job& job);
  size_t pending() const;
  // The pixel layouts decodes are made in (see decodePicture).
  void setFormats(unsigned alphaFormat, unsigned opaqueFormat);
  // Without a worker: decodes queued jobs on the calling thread, in order,
  // while `seconds` have not passed since the call (one at least when any is
  // queued and the finished ones hold little). Returns how many it decoded.
  // With a worker it does nothing.
  int workFor(double seconds);

 private:
  void work();
  // Takes the next job, decodes it and files its result; `lock` holds m_
  // on entry and on return.
  void decodeNext(std::unique_lock<std::mutex>& lock);
  // Bytes of finished decodes not taken yet (under m_).
  size_t heldBytes();

  mutable std::mutex m_;
  std::condition_variable wake_, finished_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::vector<std::weak_ptr<Job>> finishedJobs_;  // done and perhaps not taken yet
  bool stop_ = false;
  unsigned alphaFormat_ = kRgba32, opaqueFormat_ = kRgba32;
  std::thread worker_;
};

}  // namespace eng
