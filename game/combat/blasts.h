// The projectiles and blasts that cultivators cast: five behaviours in eleven variants.
//
// Index
//   1. 战斗物件种类   the eleven variants and what sets them apart (cap, travel, look)
//   2. 固定群伤       stationary group blast: polls its reach while "攻击" plays, each victim once
//   3. 单体飞弹       travelling single bolt (练气01, 邪修基础远程): the first acceptable body
//   4. 范围单伤       stationary single blast: the first acceptable body
//   5. 范围法伤       travelling area shot: every entry sets off an explosion over all it overlaps
//   6. 创建战斗物件   making one of a variant, with an optional picture of its own
//
// A caster fills 攻击力, 排除分组, 发射单位 (and `direction` for a shot that travels), connects the kill
// report 敌人被击败 and adds the object under its own parent; none of these objects is ever saved.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/combat/combat_object.h"

namespace game {

// ---- 1. the variants --------------------------------------------------------------------------------

enum class 战斗物件种类 : uint8_t {
  固定群伤,
  固定群伤_金丹元婴,
  固定群伤_化神,
  练气01,
  邪修基础远程,
  范围单伤,
  范围法伤,
  范围法伤_金丹元婴,
  范围法伤_化神,
  邪修金丹元婴远程,
  邪修化神远程,
};
inline constexpr int k战斗物件种类数 = 11;
std::string_view 种类名(战斗物件种类 k);
// Damage calls at most: 3, 4 or 5 for the group blasts and area shots, 1 for the single hits.
int 伤害次数上限(战斗物件种类 k);

// ---- 2. 固定群伤 -------------------------------------------------------------------------------------

class 固定群伤 : public 战斗物件 {
 public:
  static constexpr double 轮询间隔 = 0.1;
  static constexpr double 攻击时长 = 1.2;  // "攻击": the burst, then its fading seal
  // `上限`: damage calls at most (3, 4 or 5).
  固定群伤(int 上限, float 触及半径);

  int 上限;
  int 伤害上限 = 0;                        // damage calls made so far
  std::vector<eng::Ref<eng::Node>> 已伤害目标;  // victims already handled (spared ones too)

  void ready() override;

 protected:
  void _on_碰撞区域_body_entered(eng::Node* body) override { 处理(body); }

 private:
  void 处理(eng::Node* body);
  eng::Task<> 轮询();
};

// ---- 3. 单体飞弹 -------------------------------------------------------------------------------------

class 单体飞弹 : public 战斗物件 {
 public:
  // `面向方向`: the evil look-alike mirrors itself to the side it flies (邪修基础远程).
  单体飞弹(bool 面向方向, float 触及半径);

  bool 面向方向;
  bool 已命中 = false;

  void ready() override;

 protected:
  void _on_碰撞区域_body_entered(eng::Node* body) override;
  void 答复已到(bool) override { 片段结束后消失(); }
};

// ---- 4. 范围单伤 -------------------------------------------------------------------------------------

class 范围单伤 : public 战斗物件 {
 public:
  explicit 范围单伤(float 触及半径);

  bool 已命中 = false;

  void ready() override;

 protected:
  void _on_碰撞区域_body_entered(eng::Node* body) override;
  void 答复已到(bool) override { 片段结束后消失(); }
};

// ---- 5. 范围法伤 -------------------------------------------------------------------------------------

class 范围法伤 : public 战斗物件 {
 public:
  范围法伤(int 上限, bool 面向方向, float 触及半径);

  int 上限;
  bool 面向方向;
  int 伤害上限 = 0;  // damage calls made so far (the shot keeps no list of victims)

  void ready() override;

 protected:
  void _on_碰撞区域_body_entered(eng::Node* body) override;

 private:
  eng::Task<> 爆炸();
};

// ---- 6. making one ----------------------------------------------------------------------------------

// The look of one prefab: the picture of "攻击" (stationary variants) or of the flight and the hit
// (travelling variants), and the reach. Unset members take the variant's own.
struct 战斗物件外观 {
  const art::SpriteSheet* 主图 = nullptr;   // "攻击", or the flight of "练气01"
  const art::SpriteSheet* 爆炸图 = nullptr; // "击中爆炸"
  float 触及半径 = 0;
};

std::unique_ptr<战斗物件> 创建战斗物件(战斗物件种类 k, const 战斗物件外观& 外观 = {});

}  // namespace game
