// What the flag control asks of every sect building (members of "全部建筑"): show or hide the
// faction flag.
#pragma once

namespace game {

class 势力旗帜接收者 {
 public:
  virtual ~势力旗帜接收者() = default;
  virtual void 显示势力旗帜() = 0;
  virtual void 隐藏势力旗帜() = 0;
};

}  // namespace game
