#include "engine/background_writer.h"

#include <exception>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

BackgroundWriter& BackgroundWriter::instance() {
  static BackgroundWriter w;
  return w;
}

BackgroundWriter::~BackgroundWriter() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();  // the queue is written out first
}

void BackgroundWriter::set_threaded(bool on) {
  std::unique_lock lock(m_);
  if (on) {
    threaded_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    return;
  }
  // Off: the queue is written out and the thread ends.
  threaded_ = false;
  if (!thread_.joinable()) return;
  stop_ = true;
  lock.unlock();
  wake_.notify_all();
  thread_.join();
  lock.lock();
  thread_ = std::thread();
  stop_ = false;
}

bool BackgroundWriter::threaded() const {
  std::lock_guard lock(m_);
  return threaded_;
}

WriteResult BackgroundWriter::perform(Job& job) {
  std::string bytes;
  try {
    bytes = job.make();
  } catch (const std::exception& e) {  // out of memory, a failed encoding: the old file stays
    return WriteResult::failure(std::string("cannot make the file's bytes: ") + e.what());
  }
  return atomic_write(job.path, bytes);
}

std::optional<WriteResult> BackgroundWriter::write(std::filesystem::path path, std::function<std::string()> make,
                                                   std::string tag) {
  std::unique_lock lock(m_);
  if (!threaded_) {
    lock.unlock();
    Job job{std::move(path), std::move(make), std::move(tag)};
    return perform(job);
  }
  for (Job& waiting : queue_)
    if (waiting.path == path) {  // not started yet: the newer bytes take its place
      waiting.make = std::move(make);
      waiting.tag = std::move(tag);
      return std::nullopt;
    }
  queue_.push_back({std::move(path), std::move(make), std::move(tag)});
  lock.unlock();
  wake_.notify_one();
  return std::nullopt;
}

std::vector<BackgroundWriter::Done> BackgroundWriter::take_done() {
  std::lock_guard lock(m_);
  std::vector<Done> out;
  out.swap(done_);
  return out;
}

void BackgroundWriter::wait_idle() {
  std::unique_lock lock(m_);
  idle_.wait(lock, [&] { return queue_.empty() && !running_job_; });
}

bool BackgroundWriter::busy() const {
  std::lock_guard lock(m_);
  return !queue_.empty() || running_job_;
}

void BackgroundWriter::run() {
  std::unique_lock lock(m_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) {
      if (stop_) return;
      continue;
    }
    Job job = std::move(queue_.front());
    queue_.pop_front();
    running_job_ = true;
    lock.unlock();
    WriteResult r = perform(job);
    std::string tag = std::move(job.tag);
    job = Job{};  // the bytes and their snapshot go before the next write starts
#if defined(__GLIBC__)
    malloc_trim(0);  // and the memory they took goes back to the system, not to this thread's arena
#endif
    lock.lock();
    running_job_ = false;
    done_.push_back({std::move(tag), std::move(r)});
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace eng
