// `像素地图UI`: one block of a terrain map that paints itself. The player picks one of eight terrains
// on eight toolbar buttons; when the pointer enters the block while "zuo_jian" is held, the block
// deals 5000 to every world object inside its detection area, clears its decorations and plays the
// chosen terrain's placing clip. When the clip ends the block switches its tile layers to that terrain
// and arms its decorations: trees on forest, one plant on grassland, waves on deep and near sea.
// Any number of blocks may stand side by side, each listening to the same buttons with a choice of
// its own.
//
// Index
//   1. The terrains and their parts
//   2. 像素地图UI: scene parts, record, selection, painting, clip ends, forest ranges, decorations
//
// The scene: a block of 4 x 4 cells of 16 centred on its position; each forest range is a strip along
// one side edge, so it meets the facing range of a forest block beside it. The detection areas and
// the hover region cannot be detected by other areas, so the ranges meet only ranges.
#pragma once
#include <array>
#include <string_view>

#include "engine/animation.h"
#include "engine/area.h"
#include "engine/tile_layer.h"
#include "engine/timer.h"
#include "game/prototypes/common.h"

namespace game::原型 {

// ---- 1. terrains -----------------------------------------------------------------------------------------
// In the order a painting pass tests their flags.
enum class 地块地形 : uint8_t { 草地, 森林, 山峰, 高峰, 沙地, 浅海, 近海, 深海 };
inline constexpr int k地块地形数 = 8;
struct 地块地形项 {
  std::string_view 名;        // the tile layer under 地图块
  std::string_view 按钮;      // the toolbar button
  std::string_view 动画块;    // under 动画集合/动画用地块
  std::string_view 播放器;    // its path under 动画集合
  std::string_view 片段;      // the placing clip
};
inline constexpr std::array<地块地形项, k地块地形数> k地块地形表 = {{
    {"草地", "选择草地", "动画用草地块", "动画/草地动画", "草地地块动画"},
    {"森林", "选择森林", "动画用森林块", "地块动画", "放置森林动画"},
    {"山峰", "选择山峰", "动画用山峰块", "动画/山峰动画", "山峰地块动画"},
    {"高峰", "选择高峰", "动画用高峰块", "动画/高峰动画", "高峰地块动画"},
    {"沙地", "选择沙地", "动画用沙地块", "动画/沙地动画", "沙地地块动画"},
    {"浅海", "选择浅海", "动画用浅海块", "动画/浅海动画", "浅海地块动画"},
    {"近海", "选择近海", "动画用近海块", "动画/近海动画", "近海地块动画"},
    {"深海", "选择深海", "动画用深海块", "动画/深海动画", "深海地块动画"},
}};
inline constexpr std::array<std::string_view, 11> k树木槽 = {
    "1号树木01", "2号树木02", "3号树木03", "4号树桩04", "1号树木04",  // left
    "1号树木05", "3号树木06", "2号树木07", "2号树木08", "1号树木09",  // right
    "1号树木10"};                                                      // only ever hidden
inline constexpr std::array<std::string_view, 12> k植物槽 = {"青草",   "暗黑蘑菇", "正常蘑菇", "正常蘑菇2",
                                                           "绿白花", "黄白花",   "红黄花",   "橘黄花",
                                                           "大黄花", "大粉花",   "草纹01",   "草纹02"};
inline constexpr std::array<std::string_view, 5> k大海浪片段 = {"大海浪动画01", "大海浪动画02", "大海浪动画03",
                                                               "大海浪动画04", "大海浪动画05"};
inline constexpr std::array<std::string_view, 6> k横海浪片段 = {"横海浪动画01", "横海浪动画02", "横海浪动画03",
                                                               "横海浪04动画", "横海浪05动画", "横海浪动画06"};
// The tree bands of the second draw (0 to 101): below each bound, the slot of that place in its side.
inline constexpr std::array<int, 5> k树木界限 = {10, 20, 40, 60, 80};

// ---- 2. the block ----------------------------------------------------------------------------------------
class 像素地图UI : public eng::Node2D {
 public:
  像素地图UI();
  static constexpr float k边长 = 64;
  static constexpr double k初始化周期 = 0.1, k刷新周期 = 1.0, k放置时长 = 0.5, k海浪时长 = 1.0;
  static constexpr double k扫荡伤害 = 5000;

  // ---- scene parts
  std::array<eng::TileMapLayer*, k地块地形数> 图层{};      // 地图块/<terrain>
  std::array<eng::CanvasItem*, k地块地形数> 动画块{};      // 动画集合/动画用地块/<block>
  std::array<eng::AnimationPlayer*, k地块地形数> 放置播放器{};
  eng::Area2D* 检测范围 = nullptr;
  eng::Area2D* 左森林检测范围 = nullptr;
  eng::Area2D* 右森林检测范围 = nullptr;
  eng::Area2D* 检测 = nullptr;  // the hover region
  std::array<eng::CanvasItem*, 11> 树木{};
  std::array<eng::CanvasItem*, 12> 植物{};
  eng::AnimationPlayer* 大海浪动画 = nullptr;
  eng::AnimationPlayer* 横海浪动画 = nullptr;

  // ---- record (plain)
  std::array<bool, k地块地形数> 被选择{};  // 草地被选择 ... 深海被选择
  bool 树木已随机完毕 = false;   // a tree roll is pending
  bool 植物已随机完毕 = false;   // a plant roll is pending
  bool 深海已显示 = false, 近海已显示 = false;
  bool 左兼顾树木显示 = false, 右兼顾树木显示 = false;
  int 已连接按钮 = 0;  // toolbar buttons found at start-up

  void ready() override;
  void shown_fields(eng::FieldArchive& ar) override;

  // ---- selection: each sets its terrain's flag and clears the other seven
  void 选择地形(地块地形 t);
  void 选择森林() { 选择地形(地块地形::森林); }
  void 选择草地() { 选择地形(地块地形::草地); }
  void 选择山峰() { 选择地形(地块地形::山峰); }
  void 选择高峰() { 选择地形(地块地形::高峰); }
  void 选择沙地() { 选择地形(地块地形::沙地); }
  void 选择近海() { 选择地形(地块地形::近海); }
  void 选择浅海() { 选择地形(地块地形::浅海); }
  void 选择深海() { 选择地形(地块地形::深海); }

  // ---- painting and its end
  void _on_检测_mouse_entered();
  void 检测进入范围();
  void 树木消失();
  void 植物消失();
  void 放置结束(地块地形 t);  // the finish handler of the terrain's placing player
  void 检测建筑进入树木范围();  // nothing in the block calls it

  // ---- timers and ranges
  void _on_初始化_timeout();
  void _on_定时刷新树木_timeout();
  void 是否随机生成树木();
  void 是否随机生成植物();
  void 随机大海浪();
  void 随机横海浪();
  void 设置森林检测(bool on);

  eng::TileMapLayer* 图层之(地块地形 t) const { return 图层[static_cast<size_t>(t)]; }

 private:
  void 连接按钮();
};

}  // namespace game::原型
