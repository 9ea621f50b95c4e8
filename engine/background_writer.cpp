#include "engine/background_writer.h"

#include <exception>

#if defined(__GLIBC__)
#include <malloc.h>
#include <pthread.h>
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
  lock.unlock();
  release_spent();
}

void BackgroundWriter::release_spent() {
  std::vector<std::function<std::string()>> spent;
  {
    std::lock_guard lock(m_);
    spent.swap(spent_);
  }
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
  release_spent();
  std::unique_lock lock(m_);
  if (!threaded_) {
    lock.unlock();
    Job job{std::move(path), std::move(make), std::move(tag)};
    return perform(job);
  }
  for (Job& waiting : queue_)
    if (waiting.path == path) {  // not started yet: the newer bytes take its place
      std::swap(waiting.make, make);
      waiting.tag = std::move(tag);
      lock.unlock();
      return std::nullopt;  // the older maker goes here, on this thread
    }
  queue_.push_back({std::move(path), std::move(make), std::move(tag)});
  lock.unlock();
  wake_.notify_one();
  return std::nullopt;
}

std::vector<BackgroundWriter::Done> BackgroundWriter::take_done() {
  release_spent();
  std::lock_guard lock(m_);
  std::vector<Done> out;
  out.swap(done_);
  return out;
}

void BackgroundWriter::wait_idle() {
  {
    std::unique_lock lock(m_);
    idle_.wait(lock, [&] { return queue_.empty() && !running_job_; });
  }
  release_spent();
}

bool BackgroundWriter::busy() const {
  std::lock_guard lock(m_);
  return !queue_.empty() || running_job_;
}

void BackgroundWriter::run() {
#if defined(__GLIBC__)
  pthread_setname_np(pthread_self(), "save-writer");  // for profilers and debuggers
#endif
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
    WriteResult r = perform(job);  // the bytes it made are gone once it returns
#if defined(__GLIBC__)
    malloc_trim(0);  // and the memory they took goes back to the system, not to this thread's arena
#endif
    lock.lock();
    running_job_ = false;
    spent_.push_back(std::move(job.make));
    done_.push_back({std::move(job.tag), std::move(r)});
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace eng
