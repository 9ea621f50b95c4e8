// `邪修`: the stand-alone evil cultivator of the earlier scenes. One moving body that wanders, hunts
// the nearest member of "全局好人" with the chase-and-strike scheme (chase.h), meditates, climbs the
// realms from 筑基 to 渡劫 with odds and gains of its own, and dies of wounds, of a failed
// breakthrough or of age. It reports only by console lines; it keeps no name, purse, faction, skin or
// log, and never enters the shared grid. Nothing of it is saved: a reloaded one is born again.
//
// Index
//   1. Tables: personality, aptitude and roots, the breakthrough odds
//   2. 邪修: scene parts, record, birth, the frame, the strike, behaviours, cultivation, lifespan
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/animation.h"
#include "engine/timer.h"
#include "game/prototypes/chase.h"

namespace game::原型 {

// ---- 1. tables -------------------------------------------------------------------------------------------

// Aptitude by a draw of 0 to 100: the cultivation a meditation gives, the root the console names, the
// 筑基 attempts it takes (1 for the roots that are not counted).
struct 邪修资质项 {
  int 最低, 最高;  // draws
  int 资质;
  std::string_view 灵根;
  int 筑基所需次数;
};
inline constexpr std::array<邪修资质项, 7> k邪修资质表 = {{
    {0, 19, 10, "五灵根", 5},
    {20, 59, 12, "四灵根", 4},
    {60, 79, 14, "三灵根", 3},
    {80, 89, 16, "双灵根", 2},
    {90, 94, 18, "天灵根/冰灵根/风灵根", 1},
    {95, 95, 20, "雷灵根", 1},
    {96, 100, 18, "天灵根/冰灵根/风灵根", 1},
}};

// The realms above 筑基 in the order a meditation tries them, with their cultivation thresholds.
enum class 邪修境界 : uint8_t { 金丹, 元婴, 化神, 渡劫 };
inline constexpr std::array<std::string_view, 4> k邪修境界名 = {"金丹", "元婴", "化神", "渡劫"};
inline constexpr std::array<int64_t, 4> k邪修境界瓶颈 = {4000, 8000, 16000, 32000};

// One breakthrough roll: a draw from 0 to N; the success draws with their gains, a band of setback
// draws (lo > hi: none); every other draw is death.
struct 邪修突破成功 {
  int 点数;
  double 攻击力, 血量;
};
struct 邪修突破项 {
  int 资质;
  int N;
  std::array<邪修突破成功, 4> 成功;
  int 成功数;
  int 退步最低, 退步最高;
};
inline constexpr int k无 = -1;
// By realm, then by aptitude 10, 12, 14, 16, 18, 20.
inline constexpr std::array<std::array<邪修突破项, 6>, 4> k邪修突破表 = {{
    {{  // 金丹
        {10, 20, {{{0, 36, 100}}}, 1, 2, 20},
        {12, 16, {{{0, 36, 100}, {2, 36, 100}}}, 2, 3, 16},
        {14, 12, {{{0, 36, 100}, {2, 36, 100}, {3, 36, 100}}}, 3, 4, 12},
        {16, 8, {{{0, 36, 100}, {2, 36, 100}, {4, 36, 100}, {3, 36, 50}}}, 4, 5, 8},
        {18, 4, {{{0, 40, 100}, {1, 36, 100}}}, 2, 2, 4},
        {20, 0, {{{0, 40, 100}}}, 1, 0, k无},
    }},
    {{  // 元婴
        {10, 40, {{{0, 72, 200}}}, 1, 0, k无},
        {12, 32, {{{0, 72, 200}}}, 1, 0, k无},
        {14, 24, {{{0, 72, 200}}}, 1, 0, k无},
        {16, 16, {{{0, 72, 200}}}, 1, 1, 1},
        {18, 8, {{{0, 80, 200}}}, 1, 1, 1},
        {20, 6, {{{0, 85, 200}}}, 1, 1, 1},
    }},
    {{  // 化神
        {10, 80, {{{0, 144, 400}}}, 1, 0, k无},
        {12, 64, {{{0, 144, 400}}}, 1, 0, k无},
        {14, 48, {{{0, 144, 400}}}, 1, 0, k无},
        {16, 32, {{{0, 144, 400}}}, 1, 1, 1},
        {18, 8, {{{0, 160, 500}}}, 1, 1, 1},
        {20, 6, {{{0, 170, 550}}}, 1, 1, 1},
    }},
    {{  // 渡劫
        {10, 80, {{{0, 10, 50}}}, 1, 0, k无},
        {12, 64, {{{0, 10, 50}}}, 1, 0, k无},
        {14, 48, {{{0, 10, 50}}}, 1, 0, k无},
        {16, 32, {{{0, 10, 50}}}, 1, 1, 1},
        {18, 8, {{{0, 10, 50}}}, 1, 1, 1},
        {20, 6, {{{0, 10, 50}}}, 1, 1, 1},
    }},
}};
const 邪修突破项* 查找邪修突破项(邪修境界 境界, int 资质);
// What a draw of a row brings: a success (with its gains), a setback or death.
enum class 邪修突破种类 : uint8_t { 成功, 退步, 死亡 };
struct 邪修突破结果 {
  邪修突破种类 种类 = 邪修突破种类::死亡;
  double 攻击力 = 0, 血量 = 0;
};
邪修突破结果 判定邪修突破(const 邪修突破项& row, int 点数);

// ---- 2. 邪修 ----------------------------------------------------------------------------------------------
class 邪修 : public 追击体 {
 public:
  邪修();

  // ---- scene parts
  eng::AnimationPlayer* 角色移动 = nullptr;      // npc移动动画/角色移动: walking, facing, "RESET"
  eng::AnimationPlayer* 角色攻击动画 = nullptr;  // npc攻击动画/角色攻击动画: "右侧攻击", "左侧攻击"
  eng::Area2D*& 寻路范围 = 追击范围;
  eng::Area2D*& 攻击范围 = 出击范围;
  static constexpr double k出击周期 = 1.0, k随机行为周期 = 3.0, k寿命消耗周期 = 5.0, k确认组周期 = 1.0;

  // ---- record (plain: nothing is saved)
  double& 邪修血量 = 血量;           // health; there is no maximum (50 at birth)
  float 停止阈值 = 50;               // a walk ends once the next waypoint is closer than this
  int 资质 = 10;                     // cultivation per meditation, rolled at birth
  std::string 性格;                  // rolled at birth
  int 稳妥起见 = 5;                  // the caution counter of a "谨慎" unit, one for all realms
  int 寿命 = 10;                     // age in lifespan ticks
  int 寿命上限 = 80;                 // rolled at birth, 80 to 100
  static constexpr int64_t 筑基期瓶颈 = 1000;
  bool 已突破筑基 = false;
  std::array<bool, 4> 已突破{};      // 金丹, 元婴, 化神, 渡劫
  int 五灵根突破次数 = 0, 四灵根突破次数 = 0, 三灵根突破次数 = 0, 双灵根突破次数 = 0;
  bool 播放朝向动画 = false;          // it stands by its target and turns to it
  float angle_deg = 0;               // the last heading
  bool 正在随机移动 = true;           // walking switch
  bool 找到随机位置 = true;           // a fresh destination is wanted
  eng::Vec2 随机位置;                 // the current destination
  std::string 目标工坊组;             // the workshop a mining or farming roll recorded; nothing walks there
  std::string 单位当前势力;           // stays empty

  void ready() override;
  void process(double dt) override;
  void shown_fields(eng::FieldArchive& ar) override;

  // ---- birth
  void 随机性格();
  void 随机寿命();
  void 随机资质(int 点数);  // by the draw
  // ---- the walk and the behaviours
  void 执行行为随机移动(double dt);
  void 随机行为();
  void 行为执行(int 点数);  // the behaviour of a draw (随机行为 draws it)
  // ---- cultivation and life
  void 修为提升();
  void 突破为筑基();
  void 突破(邪修境界 境界);
  void 稳固境界(邪修境界 境界);
  void 消耗寿命();
  // The root's name and, for the counted roots, its counter (nullptr otherwise).
  const 邪修资质项& 资质项() const;
  int* 灵根计数();

 protected:
  void 追近时(eng::Vec2 路点) override;
  void 到达时() override { 播放朝向动画 = true; }
  void 击中后(eng::Node* 目标, double 击前血量) override;

 private:
  void 尝试行(std::string_view 境界);
  void 播放行走片段();
};

}  // namespace game::原型
