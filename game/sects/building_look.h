// The look every sect building shares, main building and workshop alike: the finished and the
// construction picture, the roof tinted with the faction's colour, the name plate, the faction flag
// with its show, wave and hide clips, the construction and press clips, and the press itself.
//
// Index
//   1. The faction identity table (the eight factions' groups, roof colours and flags)
//   2. 世界文字: a line of text drawn in the world (the name plate's label, a tutorial hint)
//   3. 建筑外观: the parts, their clips, the faction look and the press
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "art/sprites.h"
#include "engine/animation.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace game {

// ---- 1. faction identity ---------------------------------------------------------------------------

// One faction as its buildings know it (factions one to eight, index 0 = faction one).
struct 势力身份 {
  std::string_view 主建筑组;  // "一号势力主建筑": the group that holds the faction's main building
  std::string_view 建筑组;    // "一号势力建筑": every building of the faction (`当前势力`)
  std::string_view 单位组;    // "一号势力单位": its members (`当前势力单位`)
  std::string_view 宣战势力;  // "被一号势力宣战": the member operation of its declarations
  std::string_view 和谈势力;  // "被一号势力和谈": the member operation of its peace
  eng::Color 屋顶色;          // the roof's tint
  int 旗帜 = 1;               // flag image number
};
extern const std::array<势力身份, 8> 势力身份表;
// A group name a building may join: not empty and not the "空" of a faction not yet known.
inline bool 可入组(const std::string& g) { return !g.empty() && g != "空"; }
// The faction (1 ... 8) whose building group is `建筑组`, or 0.
int 建筑组势力号(std::string_view 建筑组);

// ---- 2. world text ---------------------------------------------------------------------------------

class 世界文字 : public eng::Node2D {
 public:
  explicit 世界文字(std::string name, std::string text = {}, int size = 9) : Node2D(std::move(name)), text(std::move(text)), 字号(size) {}
  std::string text;
  int 字号 = 9;  // in world units
  eng::Color 颜色{1, 1, 1, 1};
  void draw(eng::DrawContext& dc) override;
};

// ---- 3. the look -----------------------------------------------------------------------------------

struct 建筑外观 {
  eng::Sprite2D *屋顶 = nullptr, *建筑图包 = nullptr, *建造建筑图包 = nullptr, *标签图包 = nullptr;
  世界文字* 建筑名 = nullptr;                 // the label on the name plate
  eng::AnimatedSprite2D* 势力旗帜 = nullptr;
  // "建造建筑", "点击动画" (and what the kind adds); "旗帜动画", "隐藏旗帜动画"; "旗帜晃动动画".
  eng::AnimationPlayer *动画 = nullptr, *旗帜动画 = nullptr, *旗帜晃动 = nullptr;
  eng::Rect2 点击区域;  // where a press lands, about the building's position

  // Builds the parts under `self` from `look`. The damage layer (受损建筑) is made in between, so that
  // fires burn over the walls and under the plate and the flag.
  template <class Damage>
  void 搭建(eng::Node2D& self, const art::BuildingArt& look, Damage&& 搭建受损部件) {
    搭建图层(self, look);
    搭建受损部件(原点(look), eng::Vec2{float(look.body.width), float(look.body.height)});
    搭建标牌与动画(self, look);
  }
  static eng::Vec2 原点(const art::BuildingArt& look) { return {float(look.origin.x), float(look.origin.y)}; }

  // The roof colour and the flag picture of a faction.
  void 应用势力(const 势力身份& row);
  void 显示旗帜();  // plays "旗帜动画" and "旗帜晃动动画"
  void 隐藏旗帜();  // plays "隐藏旗帜动画"
  // A left press that lands on the building and not on an interface control over the map.
  bool 按中(const eng::Node2D& self, const eng::InputEvent& ev) const;

 private:
  void 搭建图层(eng::Node2D& self, const art::BuildingArt& look);
  void 搭建标牌与动画(eng::Node2D& self, const art::BuildingArt& look);
};

}  // namespace game
