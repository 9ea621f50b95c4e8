// The lock over every cache, and the loader's "paint everything now".
#include "art/cache.h"
#include "art/sprites.h"

namespace art {

std::recursive_mutex& cache_lock() {
  static std::recursive_mutex m;
  return m;
}

}  // namespace art
