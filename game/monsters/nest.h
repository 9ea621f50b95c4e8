// `兽巢`, the beast nest: a standing object that breeds 紫翼蝠妖 in a ring around itself and keeps at
// most ten of its brood alive, pulses and heals slowly, and takes its wounds like every building (the
// shared building-damage part: number, shake, fires, one vanishing with a chest). It belongs to no sect
// and counts as one of the bats' own kind, so bats leave it alone and everyone else attacks it.
//
// Its brood survives a save: each bred monster carries a saved identity, the nest saves the list of
// them with its count, and after a load it finds them again; one not found counts as dead.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/animation.h"
#include "engine/archive.h"
#include "engine/sprite.h"
#include "engine/timer.h"
#include "game/sects/building_damage.h"

namespace game {

class 怪物单位;
class 点击框;

inline constexpr std::string_view k兽巢预制 = "已完成人物/杂项单位/兽巢";

class 兽巢 : public 受损建筑 {
 public:
  兽巢();
  ~兽巢() override;
  static const 受损设定& 兽巢受损设定();

  // ---- record (saved unless said otherwise)
  bool 已初始化 = false;
  int 已生成怪物数量 = 0;                          // how many of its brood it counts as living
  static constexpr int 最大生成数量 = 10;
  std::vector<eng::Ref<怪物单位>> 生成的怪物列表;  // saved as the brood's identities
  double 轮询计时器 = 0;                           // plain
  int 随机距离1 = 50, 随机距离2 = 70;              // the spawn ring
  static constexpr int 重选次数 = 5;               // draws of a spawn spot before the tick gives up
  eng::Ref<eng::Node> 场景根节点;                  // plain
  int 点击动画次数 = 0;                            // plain: click pulses played (for the headless checks)

  // ---- scene
  struct 节点表 {
    eng::Sprite2D *建筑图包 = nullptr, *建造建筑图包 = nullptr, *标签图包 = nullptr;
    eng::Sprite2D* 势力旗帜 = nullptr;
    eng::AnimationPlayer* 建筑点击动画 = nullptr;
    点击框* 按钮 = nullptr;
    eng::Timer *增加成员 = nullptr, *扩展建筑范围 = nullptr, *扩张及增兵定时 = nullptr;
  };
  节点表 节点;
  static constexpr double 首次增加成员周期 = 8, 首次扩展周期 = 12, 扩张周期 = 20;
  static constexpr double 增加成员周期 = 6, 扩展建筑范围周期 = 10;

  void ready() override;
  void process(double dt) override { 检查生存怪物(dt); }
  void saved_fields(eng::FieldArchive& ar) override;
  void shown_fields(eng::FieldArchive& ar) override;

  void 随机增加宗门成员位置();
  void 检查生存怪物(double delta);
  void 扩张增兵();
  void _on_扩展建筑范围_timeout();
  void 增加血量();
  void _on_texture_button_button_down() { 播放点击(); }

 private:
  eng::Task<> 启动流程();
  void 加入分组();
  void 播放点击();
  std::vector<int64_t> 待找回_;  // the brood a load named, found once the world is in place
};

void 注册兽巢预制体();

}  // namespace game
