/*
 * Gathers notices about unreadable files: the reporting function prints to stderr and queues a
 * word, and the taking function hands the queue over. Both work on one static state under its
 * mutex.
 */
#include "game/world/file_notice.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace game {

namespace {
struct Notices {
  std::mutex lock;
  std::set<std::string> told;  // by path
  std::string pending;
};
Notices& notices() {
  static Notices n;
  return n;
}
}  // namespace

void 告知文件无法读取(const std::filesystem::path& path, std::string_view word, std::string_view why) {
  Notices& n = notices();
  std::lock_guard guard(n.lock);
  // insert() yields false for a path already in the set, so a repeat neither prints nor queues its
  // word.
  if (!n.told.insert(path.string()).second) return;
  std::fprintf(stderr, "%.*s: %s: %.*s\n", int(word.size()), word.data(), path.string().c_str(), int(why.size()),
               why.data());
  if (!n.pending.empty()) n.pending += "，";
  n.pending += word;
}

std::string 取出待告知文件() {
  Notices& n = notices();
  std::lock_guard guard(n.lock);
  std::string out;
  // The swap with an empty string takes the words and clears the queue in one step under the lock.
  out.swap(n.pending);
  return out;
}

}  // namespace game
