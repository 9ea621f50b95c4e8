// Files written off the main thread: one after another in the order asked, each through atomic_write
// (temporary file, flush, rename), so that no save, achievement or settings write holds a frame up.
//
// Whoever asks takes from the live world what the file needs on its own thread (the bytes, or the
// snapshot the bytes are made from); the writer thread makes the bytes and writes them, and touches
// nothing else. A write of a path still waiting in the queue is replaced by the newer one (the newest
// bytes win, the older never reach the disk), so a burst of saves costs one write. The outcome of
// every write is kept until the main thread takes it (take_done), so a failure can still be shown.
// What a job's `make` holds (a snapshot sharing data with the live world) is let go of on the thread
// that asks for writes, never on the writer's: at its next write, take_done or wait_idle, once the
// job has run. So a snapshot may hold things that only that thread counts or frees.
// At exit the writer finishes its queue before the program ends; a process killed meanwhile leaves
// the old file whole (atomic_write).
//
// The writer runs threaded only once told so (the game does at start); otherwise each write runs at
// once on the caller's thread, as the tests and the headless driver want their files.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"

namespace eng {

class BackgroundWriter {
 public:
  struct Done {
    std::string tag;  // as given to write()
    WriteResult result;
  };

  static BackgroundWriter& instance();
  ~BackgroundWriter();

  // On: writes queue for the writer's thread. Off: the queue is written out, the thread ends, and
  // writes run on the caller's thread again (what the game does before it exits).
  void set_threaded(bool on);
  bool threaded() const;

  // Writes `path` with the bytes `make` returns (an exception from it fails the write). Threaded:
  // queued, nothing is returned, and the outcome comes through take_done; otherwise done at once and
  // its outcome returned.
  std::optional<WriteResult> write(std::filesystem::path path, std::function<std::string()> make, std::string tag = {});
  // The queued writes finished since the last call, oldest first.
  std::vector<Done> take_done();
  // Blocks until every write asked so far has finished.
  void wait_idle();
  // Whether a write is queued or running.
  bool busy() const;

 private:
  struct Job {
    std::filesystem::path path;
    std::function<std::string()> make;
    std::string tag;
  };
  BackgroundWriter() = default;
  void run();
  static WriteResult perform(Job& job);
  // Lets go of the finished jobs' makers, on the calling thread.
  void release_spent();

  mutable std::mutex m_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::vector<Done> done_;
  std::vector<std::function<std::string()>> spent_;  // makers of finished jobs, to be let go of
  bool running_job_ = false, stop_ = false, threaded_ = false;
  std::thread thread_;
};

}  // namespace eng
