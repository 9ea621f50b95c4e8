// Keeps every painted picture and synthesized clip for the whole run. One lock guards all of them:
// pictures are made at start-up (possibly on the loader's thread), and a painter may ask for another
// picture while it paints, so the lock is re-entrant.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace art {

std::recursive_mutex& cache_lock();

class CacheBase {
 public:
  CacheBase();
  virtual ~CacheBase() = default;
  virtual void clear() = 0;
};

// Empties every cache, so that the next request paints afresh. Only for tests and benchmarks that
// check a second painting against the first: every reference handed out before becomes invalid.
void reset_caches();

template <class Key, class Value>
class Cache final : public CacheBase {
 public:
  template <class Make>
  const Value& get(const Key& key, Make&& make) {
    std::lock_guard<std::recursive_mutex> g(cache_lock());
    auto it = items_.find(key);
    if (it != items_.end()) return *it->second;
    auto value = std::make_unique<Value>(make());
    const Value& ref = *value;
    items_.emplace(key, std::move(value));
    return ref;
  }
  void clear() override {
    std::lock_guard<std::recursive_mutex> g(cache_lock());
    items_.clear();
  }

 private:
  std::map<Key, std::unique_ptr<Value>> items_;
};

}  // namespace art
