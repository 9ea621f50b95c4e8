// Keeps every painted picture and synthesized clip for the whole run. One lock guards all of them:
// pictures are made at start-up (possibly on the loader's thread), and a painter may ask for another
// picture while it paints, so the lock is re-entrant.
#pragma once
#include <map>
#include <memory>
#include <mutex>

namespace art {

std::recursive_mutex& cache_lock();

template <class Key, class Value>
class Cache {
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

 private:
  std::map<Key, std::unique_ptr<Value>> items_;
};

}  // namespace art
