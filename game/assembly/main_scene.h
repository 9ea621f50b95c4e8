// `main`: the controller of the main scene 根节点, the one scene the world lives in. It sits at the
// scene's root (the only member of group "主场景"), and everything of the world finds it there.
//
// Index
//   1. The scene's parts and its own periods (the world timers and the hooks the UI layer and the
//      spawner answer to are in game/world/contracts.h, where those floors reach them)
//   2. Start-up
//   3. The hint word, the terrain buttons, the brush and the navigation re-bake
//   4. Save, load, auto-save and achievements (the file work is in save_load)
//   5. Window modes, the news banner and the world timers
//
// The scene's parts, as children of the root, in this order:
//   map (GrassLayer, WallLayer, 装饰层, 放置地块音效), 单位根节点 (the spawner, parent of everything
//   placed), UI (the UI layer), Camera2D, 定时器 (the five world timers), 装饰颤动定时, NavigationRegion2D.
// The UI layer must hold: 按钮信息提示/按钮信息词/按钮信息词标签 (a Label) with its player
// 按钮信息提示/按钮信息提示动画 ("显示按钮信息词动画"), 关闭所有按钮/关闭按钮动画 ("显示按钮"), and
// 游戏大事提醒 with 背景/实际文本 (a RichTextLabel or Label) and 游戏大事提醒动画 ("显示大事").
#pragma once
#include <string>
#include <string_view>

#include "engine/archive.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/task.h"
#include "engine/tile_layer.h"
#include "engine/timer.h"
#include "game/world/contracts.h"

namespace game {

// ---- 1. the window modes and the scene's own periods ------------------------------------------
enum class WindowState { 窗口模式, 全屏模式 };

inline constexpr double k装饰颤动周期 = 2.5;
inline constexpr double k导航烘焙周期 = 0.5;

inline constexpr const char* k怪物01 = "已完成人物/怪物单位/怪物01";

class 主场景 : public eng::Node2D, public 大事提醒接收者 {
 public:
  主场景();
  ~主场景() override;

  // ---- saved fields
  bool 已初始化 = false;      // false as shipped; true once started, so every saved world holds true
  bool 自动存档开关 = true;   // the auto-save timer saves the world
  bool 自动存档状态 = true;   // what the switch's words show; always equal to the switch

  // ---- plain fields (start values at every start of the scene)
  int 当前放置尺寸 = 1;        // brush edge in cells: 1, 3 or 5
  int 墙体边缘图块ID = 6;      // terrain-layer source the selected terrain paints
  int 墙体中心图块ID = 5;      // decoration-layer source that also counts as the selected terrain
  bool 当前森林地块 = false;
  bool 当前草地地块 = false;
  bool 地图已更改 = false;     // a paint press since the last navigation bake
  double 上次播放时间 = 0;     // when the placement sound last played (seconds)
  double 音效间隔 = 0.09;      // least gap between two placement sounds
  WindowState 当前窗口状态 = WindowState::全屏模式;

  // The save slot holds this world: it came from there, or was saved into it in this session. Only
  // then (or while there is no save at all) does the auto-save write; a press on 存档 always does.
  bool 存档属于本世界 = false;
  // A load was accepted in this frame: at its end the world in the save file takes this one's place,
  // so a save pressed or ticked after it in the same frame leaves that file as it is (writing this
  // world now would leave the file holding a world no longer on show).
  bool 读档待换 = false;

  // What happened, for the headless checks (never saved).
  int 放置音效次数 = 0;
  int 导航烘焙次数 = 0;
  int 存档次数 = 0;  // calls of 保存

  void saved_fields(eng::FieldArchive& ar) override;
  void shown_fields(eng::FieldArchive& ar) override;
  void ready() override;
  void process(double dt) override;
  void exit_tree() override;
  void input(eng::InputEvent& ev) override;

  // ---- parts
  eng::TileMapLayer* 地面层() const;
  eng::TileMapLayer* 墙体层() const;
  eng::TileMapLayer* 装饰图层() const;
  eng::Node2D* 单位根节点() const;
  eng::Node* 界面层() const;

  // ---- 3. hint word, terrain, brush
  void 播放提示词(std::string_view 提示词);
  // The hint word on show now ("" when the UI layer has no hint label).
  std::string 当前提示词() const;
  // Land terrain buttons, by the button's name ("选择沙地" ... "选择雪地"); the sea buttons
  // ("选择浅海", "选择近海", "选择深海") offer nothing yet.
  void 选择地形(std::string_view 按钮);
  void _on_选择沙地_pressed() { 选择地形("选择沙地"); }
  void _on_选择森林_pressed() { 选择地形("选择森林"); }
  void _on_选择草地_pressed() { 选择地形("选择草地"); }
  void _on_选择山峰_pressed() { 选择地形("选择山峰"); }
  void _on_选择高峰_pressed() { 选择地形("选择高峰"); }
  void _on_选择雪地_pressed() { 选择地形("选择雪地"); }
  void _on_选择浅海_pressed() { 选择海域(); }
  void _on_选择近海_pressed() { 选择海域(); }
  void _on_选择深海_pressed() { 选择海域(); }
  void _on_大_button_down() { 当前放置尺寸 = 5; }
  void _on_中_button_down() { 当前放置尺寸 = 3; }
  void _on_小_button_down() { 当前放置尺寸 = 1; }

  // The brush at a cell, one cell's painting, and the removal of what stands on a cell.
  void add_wall(eng::Vec2i cell);
  void update_wall(eng::Vec2i cell);
  void check_and_destroy_units(eng::Vec2i cell);
  // main's own test: the cell holds the selected terrain.
  bool has_wall(eng::Vec2i cell) const;
  // The monster scatter of a new world.
  void 生成怪物(std::string_view 预制体, int 数量);
  void 装饰颤动();
  void _on_导航烘焙_timeout();

  // ---- 4. save and load
  bool 保存();
  bool 加载();
  bool 保存成就();
  bool 加载成就();
  // The hint word of a failed save: "存档失败" when the world was not written, "成就存档失败" when
  // only the achievement file was not.
  void 告知存档失败(bool world, bool achievements);
  // Lan's running count set to the living units of this world (after a load).
  void 清点全局单位();
  void _on_存档_button_down() { 保存(); }
  void _on_读档_button_down() { 加载(); }
  void _on_自动存档_pressed();
  void _on_自动存档_mouse_entered();
  void _on_自动保存定时_timeout();

  // ---- 5. window, news banner, world timers
  void _on_全屏按钮_pressed();
  void _on_退出游戏_pressed();
  void 播放游戏大事提醒(std::string_view 大事) override;
  void 启动世界定时器();
  eng::Timer* 世界定时器(std::string_view 名字) const;
  void _on_时间定时_timeout();
  void _on_生成祥云定时_timeout();
  void _on_最强修士小报定时_timeout();
  void _on_飞鸟定时_timeout();
  // Ambient scenery scattered at start-up and on the timers.
  void 生成祥云(int 数量);
  void 生成树影(int 数量);

 private:
  void 选择海域();
  // The toolbar's terrain, save, load, auto-save, window and quit buttons, found by name in the UI layer.
  void 连接界面按钮();
  eng::Task<> 绘制格子(eng::Vec2i cell, int 边缘ID, bool 内部);
  eng::Task<> 颤动过程();
  eng::Vec2 指针世界位置(const eng::InputEvent& ev);

  eng::Ref<eng::Timer> 烘焙定时_;
  eng::Vec2 last_pointer_screen_{};
  // A stroke: a mouse button went down on bare map with a terrain selected and is still held; each
  // cell the pointer enters is painted.
  bool 拖拽涂抹_ = false;
  // Until when (world time) a word about the save file stays on show: the pointer off the map does
  // not replace it with "当前位置有限制" before the player could read it.
  double 文件提示至_ = -1;
  void 播放文件提示词(std::string_view 提示词);
  eng::Vec2i 上次涂抹格_{};
  bool 正在颤动_ = false;
};

// The running main scene (first member of "主场景"), or nullptr.
主场景* 当前主场景();

}  // namespace game
