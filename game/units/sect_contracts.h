// What a cultivator calls on its sect's main building. The building is found as the first member of
// the faction's main-building group ("一号势力主建筑" ...); anything there that takes tithes does.
#pragma once
#include <cstdint>

namespace game {

// The sect treasury's door: every member hands over its tithe once a lifespan tick, 0 included.
class 上缴接收者 {
 public:
  virtual ~上缴接收者() = default;
  virtual void 接收单位上缴(int64_t 上缴) = 0;
};

}  // namespace game
