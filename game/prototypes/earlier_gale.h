// `罡风`: the earlier gale. A moving body that drifts slowly toward random points within 400 units of
// where it stands and, on every tick of its attack timer, deals 500 to every member of "全局单位" that
// overlaps its gale area. It can itself be damaged and leaves the world when its 100 health are spent.
//
// Its destinations are kept on the navigation map (the nearest point of the map to the one drawn), so
// a gale by the coast does not set out for the sea.
#pragma once
#include "engine/archive.h"
#include "engine/timer.h"
#include "game/prototypes/common.h"

namespace game::原型 {

class 罡风 : public 行者 {
 public:
  罡风();

  // ---- scene parts
  eng::Area2D* 罡风攻击范围 = nullptr;  // 罡风/罡风范围
  eng::NavigationAgent*& 罡风寻路 = 寻路;
  static constexpr double k随机寻路周期 = 5.0, k攻击周期 = 1.0;

  // ---- record
  float speed = 20;              // plain: drift speed
  double 攻击力 = 500;           // plain: damage per tick to each member hit
  double& 罡风血量 = 血量;        // saved: health (100)
  bool 正在随机移动 = true;       // saved: drift switch
  bool 找到随机位置 = true;       // saved: a fresh destination is wanted
  eng::Vec2 随机位置;             // saved: the current destination
  float 停止阈值 = 20;           // saved: a drift ends once the next waypoint is this close

  void saved_fields(eng::FieldArchive& ar) override;
  void shown_fields(eng::FieldArchive& ar) override;
  void process(double dt) override { 执行行为随机移动(dt); }

  void 执行行为随机移动(double dt);
  void 行为随机移动();  // the destination tick
  void 罡风伤害();      // the damage tick
};

}  // namespace game::原型
