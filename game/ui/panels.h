// The two detail panels of the UI layer and what feeds them.
//
//   单位信息      the unit info panel (group "单位信息节点"): a cultivator sends its attributes with
//                 接收单位参数, then its life log with 接收单位经历.
//   势力详情面板  the sect panel (group "势力详情节点"): a main building sends its 11 keys with
//                 接收门派参数, then its chronicle with 接收门派经历.
//
// A payload is a dictionary of named values of a few kinds. The senders own the keys (the
// cultivator its 30, the main building its 11); the panels only read them, show "0" for a key that
// is missing and show every value as its plain text where they do not need its number.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/canvas.h"
#include "engine/control.h"
#include "engine/math.h"

namespace game {

// A picture sent with a payload (the portrait sheet): its texture and the sheet's path.
struct 面板图像 {
  eng::TextureId 贴图 = eng::kNoTexture;
  std::string 图集路径;
  bool operator==(const 面板图像&) const = default;
};

// One value of a payload: whole numbers, reals, flags, texts, lists of texts (the war list),
// rectangles (the portrait's crop) and pictures.
using 面板值 = std::variant<int64_t, double, bool, std::string, std::vector<std::string>, eng::Rect2, 面板图像>;
using 面板字典 = std::map<std::string, 面板值, std::less<>>;

// The plain text of a value: whole numbers in digits, reals without a trailing ".0" (one decimal
// otherwise), flags as true/false, a list as its entries joined by "、".
std::string 面板文本(const 面板值& v);
// The text of a key, "0" when the payload lacks it.
std::string 面板取文本(const 面板字典& d, std::string_view key);
// The number of a key (whole numbers and reals; a numeric text too), `缺省` when missing or not a number.
double 面板取数(const 面板字典& d, std::string_view key, double 缺省 = 0);

// The unit info panel's entry, found as the first member of "单位信息节点".
class 单位信息接收者 {
 public:
  virtual ~单位信息接收者() = default;
  virtual void 接收单位参数(const 面板字典& 参数字典) = 0;
  virtual void 接收单位经历(const std::vector<std::string>& 日志记录数组) = 0;
};

// The sect panel's entry, found as the first member of "势力详情节点".
class 门派信息接收者 {
 public:
  virtual ~门派信息接收者() = default;
  virtual void 接收门派参数(const 面板字典& 参数字典) = 0;
  virtual void 接收门派经历(const std::vector<std::string>& 日志记录数组) = 0;
};

// The panels, made by the UI layer and hung under itself.
std::unique_ptr<eng::Control> 创建单位信息面板();
std::unique_ptr<eng::Control> 创建势力详情面板();

}  // namespace game
