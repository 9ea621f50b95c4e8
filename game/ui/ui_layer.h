// `IU`: the UI layer, the screen layer above the world (node "UI", group "UI信息").
//
// Index
//   1. Building and start-up         the tool bag, its tabs and controls, the side column, the panels,
//                                    the hint word and hint box, the calendar, the news banner
//   2. Tool state                    spawn selection, click tools, the flag control, the locks
//   3. Year and ranking              the calendar, 天骄榜 and the strongest-cultivator report
//   4. Volume sliders                the settings panel in decibels
//   5. Hover hints                   the hint word of every control, the pointer flags of Lan
//   6. Tutorials                     the welcome, the tab tutorials, the button tutorials
//   7. Saved fields
//
// The toolbar places nothing itself: its controls set the tool state in Lan, and presses on the map
// (the spawner, the brush) and on world objects read it. The terrain, save, load, auto-save,
// full-screen and quit buttons are made here with the rest of the toolbar, but their work is the main
// scene's: it finds them with 按钮() and connects their signals.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.h"
#include "engine/node.h"
#include "engine/ui/ui.h"
#include "game/ui/ranking.h"
#include "game/ui/toolbar_table.h"
#include "game/world/contracts.h"

namespace game {

class 音频播放器;

class IU : public eng::CanvasLayer,
           public 排行接收者,
           public 时间定时接收者,
           public 最强修士小报接收者 {
 public:
  IU();
  ~IU() override;

  // The UI layer of the running scene (first member of "UI信息"), or nullptr.
  static IU* 当前();

  // ---- 1. start-up
  void ready() override;
  void process(double dt) override;
  // Lays the layer out for a screen of this size (start-up and every change of the canvas size).
  void 布局(eng::Vec2 屏幕);

  // A control or button of the layer by its name (nullptr when there is none).
  eng::Control* 控件(std::string_view 名称) const;
  eng::BaseButton* 按钮(std::string_view 名称) const;

  // ---- 2. tool state
  // Selects the spawn entry, or deselects it when it is the one selected.
  void 切换生成状态(std::string_view 类型, int 数字);
  void 使用功能按钮时关闭其他按钮();
  // What a toolbar control does when it acts (press or release, as its table says).
  void 控件触发(const 工具栏控件& 控件);
  bool 旗帜显示状态 = false;  // plain: whether the flag control last showed the flags

  // ---- 3. year and ranking
  bool 已初始化 = false;  // saved
  int 储存年份 = 1;       // saved: the world year as last counted
  天骄榜数据 所有单位数据;  // saved: name -> sect and combat power, every name ever reported
  std::array<eng::Label*, 10> 门派标签数组{};
  std::array<eng::Label*, 10> 角色名标签数组{};
  static constexpr eng::Color 金色{1, 0.8f, 0, 1}, 银色{0.7f, 0.7f, 0.7f, 1}, 铜色{0.8f, 0.5f, 0.2f, 1};
  static eng::Color 名次颜色(int 行);  // row 0 is the top

  void 接收单位信息数组(const std::string& 角色名, const std::string& 当前门派, double 单位战斗力) override;
  void 更新天骄榜();
  void 更新显示();             // the strongest-cultivator report (`最强修士小报定时`)
  void _on_时间定时_timeout() override;  // the year tick
  void _on_最强修士小报定时_timeout() override { 更新显示(); }
  static std::string 日历文本(int 年);  // "4\n 年"

  // The hint word and the hint box (shared with the main scene and the spawner).
  void 播放提示词(std::string_view 提示词);
  void 显示提示框(std::string_view 句子);
  // The news banner's text and clip (the main scene decides when).
  void 播放游戏大事提醒(std::string_view 大事);

  // ---- 4. volume sliders
  void _初始化音量();
  void _应用音量();
  void _on_音乐滑块_value_changed(double v);
  void _on_音效滑块_value_changed(double v);
  static float 滑块分贝(double 滑块值);  // 20 log10(v / 100); -80 (silent) at 0

  // ---- 6. tutorials
  bool 教程开头 = true;         // saved: the second welcome line is still due
  bool 教程人物 = true;         // saved: tab tutorial 0 still to show
  bool 教程地形 = true;         // saved: tab 1
  bool 教程一次 = true;         // saved: tab 2
  bool 教程查看 = true;         // saved: tab 3
  bool 全部教程完成 = false;    // saved: the four tab tutorials were shown in this world
  int 当前播放的选项卡 = -1;    // the tutorial whose bubble shows, -1 for none (reset at start-up)
  std::map<std::string, bool> 按钮教程状态;  // saved: the 19 keys -> shown yet

  void 播放新手教程(std::string_view 提示词, int 选项卡索引);
  void 播放按钮教程(std::string_view 按钮名称, std::string_view 提示内容, int 索引);
  void 教程完成设定();
  bool 检查全部教程完成() const;
  bool 检查按钮教程完成() const;
  void _on_选项卡_tab_changed(int 选项卡);
  void _on_点击框_pressed();
  // The bubble's text now ("" when the bubble is hidden), for the tests and the driver.
  std::string 气泡文字() const;

  // ---- 7. saved fields
  void saved_fields(eng::FieldArchive& ar) override;

  // Parts the camera and the tests reach.
  eng::Control* UI区域 = nullptr;
  eng::Control* 背包区域 = nullptr;
  eng::AnimationPlayer* 背包区域动画 = nullptr;
  eng::TabBar* 选项卡 = nullptr;
  std::array<eng::Control*, 4> 页{};

 private:
  void build();
  void build_bag();
  void build_side_column();
  void build_hints();
  void build_panels();
  void build_tutorial();
  void wire_hover(eng::Node& n);
  eng::Button* make_tool_button(eng::Control& parent, const 工具栏控件& c, eng::Rect2 r);
  void 按钮教程步骤(const 工具栏控件& c);
  bool 已解锁(const 工具栏控件& c) const;
  void 显示关闭按钮();
  void 显示页(int i);
  void 写日历();
  void 应用行颜色();
  // Hides the lock of a control whose achievement is there (the start-up and a load).
  void 锁头随成就();
  void 面板隐藏完毕(std::string_view 面板);
  void 欢迎();
  void 第二句();

  // Nodes.
  eng::Control* 关闭所有按钮_ = nullptr;
  eng::AnimationPlayer* 关闭按钮动画_ = nullptr;
  eng::Control* 按钮信息提示_ = nullptr;
  eng::Label* 按钮信息词标签_ = nullptr;
  eng::Label* 按钮信息提示标签_ = nullptr;
  eng::AnimationPlayer* 按钮信息提示动画_ = nullptr;
  eng::Label* 日历标签_ = nullptr;
  eng::Control* 游戏大事提醒_ = nullptr;
  eng::RichTextLabel* 大事文本_ = nullptr;
  eng::AnimationPlayer* 大事动画_ = nullptr;
  eng::Control* 天骄详情面板_ = nullptr;
  eng::AnimationPlayer* 天骄详情面板动画_ = nullptr;
  eng::Control* 设置面板_ = nullptr;
  eng::AnimationPlayer* 设置面板动画_ = nullptr;
  eng::HSlider* 音乐滑块_ = nullptr;
  eng::HSlider* 音效滑块_ = nullptr;
  eng::Control* 关于_ = nullptr;
  eng::AnimationPlayer* 关于面板动画_ = nullptr;
  eng::Control* 教程面板_ = nullptr;
  eng::AnimationPlayer* 教程面板动画_ = nullptr;
  eng::Control* 侧栏_ = nullptr;
  eng::Control* 新手教程_ = nullptr;
  eng::Control* 教程人物_ = nullptr;
  eng::Control* 教程文字_ = nullptr;
  eng::Label* 文字_ = nullptr;
  eng::AnimationPlayer* 人物动画_ = nullptr;
  eng::AnimationPlayer* 人物眨眼_ = nullptr;
  eng::AnimationPlayer* 气泡动画_ = nullptr;
  音频播放器* 教程音效_ = nullptr;
  eng::Control* 锁头_ = nullptr;
  eng::Control* 聚气丹锁头_ = nullptr;
  std::array<eng::Control*, 4> 边界屏蔽_{};
  eng::Control* 猫_ = nullptr;
  eng::Vec2 laid_out_for_;
  bool 第二句播放中_ = false;
};

// The UI layer of the running scene shows these (nothing when there is none).
void 界面提示词(std::string_view 提示词);
void 界面提示框(std::string_view 句子);

}  // namespace game
