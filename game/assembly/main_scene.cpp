#include "game/assembly/main_scene.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "art/sounds.h"
#include "engine/animation.h"
#include "engine/background_writer.h"
#include "engine/scene_archive.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "game/units/unit_base.h"
#include "game/world/ambience.h"
#include "game/world/file_notice.h"
#include "game/world/lan.h"
#include "game/assembly/save_load.h"
#include "game/world/terrain.h"
#include "game/world/world_navigation.h"

namespace game {

using eng::Vec2;
using eng::Vec2i;

namespace {
// How many of each a scatter places.
constexpr int k祥云数量 = 30;
constexpr int k树影数量 = 55;
constexpr int k新世界怪物数量 = 10;

// Where ambient scenery and new-world monsters may land.
constexpr float kScatterX0 = -650.f, kScatterX1 = 3134.f;
constexpr float kScatterY0 = -1046.f, kScatterY1 = 1046.f;

// Trims the blanks a text may carry at either end (ASCII blanks and the wide space).
std::string_view strip_blank(std::string_view s) {
  auto blank_at_front = [&](std::string_view t) -> size_t {
    if (t.empty()) return 0;
    if (static_cast<unsigned char>(t.front()) <= 0x20) return 1;
    if (t.substr(0, 3) == "\u3000") return 3;
    return 0;
  };
  auto blank_at_back = [&](std::string_view t) -> size_t {
    if (t.empty()) return 0;
    if (static_cast<unsigned char>(t.back()) <= 0x20) return 1;
    if (t.size() >= 3 && t.substr(t.size() - 3) == "\u3000") return 3;
    return 0;
  };
  while (size_t n = blank_at_front(s)) s.remove_prefix(n);
  while (size_t n = blank_at_back(s)) s.remove_suffix(n);
  return s;
}

void set_label_text(eng::Node* n, std::string_view text) {
  if (auto* l = dynamic_cast<eng::Label*>(n)) l->text = std::string(text);
  else if (auto* r = dynamic_cast<eng::RichTextLabel*>(n)) r->set_text(text);
}

void play_if_has(eng::Node* n, std::string_view clip) {
  if (auto* p = dynamic_cast<eng::AnimationPlayer*>(n); p && p->has_animation(clip)) p->play(clip);
}
}  // namespace

主场景* 当前主场景() {
  auto* t = eng::SceneTree::current();
  return t ? dynamic_cast<主场景*>(t->first_in_group("主场景")) : nullptr;
}

主场景::主场景() : eng::Node2D("根节点") {
  add_to_group("主场景");
  set_process_input(true);
}

主场景::~主场景() = default;

void 主场景::saved_fields(eng::FieldArchive& ar) {
  ar.field("已初始化", 已初始化);
  ar.field("自动存档开关", 自动存档开关);
  ar.field("自动存档状态", 自动存档状态);
}

void 主场景::shown_fields(eng::FieldArchive& ar) {
  saved_fields(ar);
  ar.field("当前放置尺寸", 当前放置尺寸);
  ar.field("墙体边缘图块ID", 墙体边缘图块ID);
  ar.field("墙体中心图块ID", 墙体中心图块ID);
  ar.field("当前森林地块", 当前森林地块);
  ar.field("当前草地地块", 当前草地地块);
  ar.field("地图已更改", 地图已更改);
  std::string mode = 当前窗口状态 == WindowState::全屏模式 ? "全屏模式" : "窗口模式";
  ar.field("当前窗口状态", mode);
  ar.field("放置音效次数", 放置音效次数);
  ar.field("导航烘焙次数", 导航烘焙次数);
  ar.field("存档次数", 存档次数);
}

// ---- parts ----------------------------------------------------------------------------------------

eng::TileMapLayer* 主场景::地面层() const { return get<eng::TileMapLayer>("map/GrassLayer"); }
eng::TileMapLayer* 主场景::墙体层() const { return get<eng::TileMapLayer>("map/WallLayer"); }
eng::TileMapLayer* 主场景::装饰图层() const { return get<eng::TileMapLayer>("map/装饰层"); }
eng::Node2D* 主场景::单位根节点() const { return get<eng::Node2D>("单位根节点"); }
eng::Node* 主场景::界面层() const { return get_node("UI"); }

eng::Timer* 主场景::世界定时器(std::string_view 名字) const {
  return get<eng::Timer>("定时器/" + std::string(名字));
}

// ---- start-up ---------------------------------------------------------------------------------------

void 主场景::ready() {
  Lan& lan = game::lan();
  // 1. The map's layers go to the global state: the obstacle tests work from here on.
  lan.墙体图层 = 墙体层();
  lan.装饰层 = 装饰图层();
  // The walkers' map follows the painted terrain; after a load it is baked from the loaded map.
  if (auto* nav = 世界导航::instance()) {
    nav->从地图烘焙();
    ++导航烘焙次数;
    设置单位导航地图(&nav->地图());
  }
  // 2. The re-bake timer: at most one bake per half second, however fast the player paints.
  auto bake = std::make_unique<eng::Timer>("导航烘焙定时", k导航烘焙周期, false, false);
  bake->timeout.connect(this, [this] { _on_导航烘焙_timeout(); });
  烘焙定时_ = add_child(std::move(bake));
  烘焙定时_->start();
  // 3. Whatever brush was held in the world before is put down.
  lan.地块已选择 = false;
  // 4. The window may be resized freely from here on.
  eng::window().set_resizable(true, {64, 64});
  // 5. Chance: the program seeds the world's one random source from the clock when it starts (the
  //    headless checks fix it instead), and a load draws on from there.
  // 6. The sky and the forests' shade, in a new world; a loaded world keeps its own (scattering more
  //    at every load would pile them up without end).
  if (!已初始化) {
    生成祥云(k祥云数量);
    生成树影(k树影数量);
  }
  // 7. A loaded world says so, restarts its timers and is counted afresh; a new one gets its first
  //    monsters.
  if (已初始化) {
    const std::string damaged = 取出待告知文件();  // the achievements, read by the load
    播放提示词(damaged.empty() ? std::string("存档已加载") : "存档已加载，" + damaged);
    启动世界定时器();
    清点全局单位();
    存档属于本世界 = true;
  } else {
    生成怪物(k怪物01, k新世界怪物数量);
  }
  // 8.
  已初始化 = true;
  set_process(true);  // to hear back from the background writer
  连接界面按钮();
}

void 主场景::连接界面按钮() {
  eng::Node* ui = 界面层();
  if (!ui) return;
  auto button = [&](std::string_view name) { return dynamic_cast<eng::Control*>(ui->find_child(name, true)); };
  auto on_pressed = [&](std::string_view name, void (主场景::*fn)()) {
    if (eng::Control* b = button(name)) b->pressed.connect(this, [this, fn] { (this->*fn)(); });
  };
  auto on_down = [&](std::string_view name, void (主场景::*fn)()) {
    if (eng::Control* b = button(name)) b->button_down.connect(this, [this, fn] { (this->*fn)(); });
  };
  on_pressed("选择沙地", &主场景::_on_选择沙地_pressed);
  on_pressed("选择森林", &主场景::_on_选择森林_pressed);
  on_pressed("选择草地", &主场景::_on_选择草地_pressed);
  on_pressed("选择山峰", &主场景::_on_选择山峰_pressed);
  on_pressed("选择高峰", &主场景::_on_选择高峰_pressed);
  on_pressed("选择雪地", &主场景::_on_选择雪地_pressed);
  on_pressed("选择浅海", &主场景::_on_选择浅海_pressed);
  on_pressed("选择近海", &主场景::_on_选择近海_pressed);
  on_pressed("选择深海", &主场景::_on_选择深海_pressed);
  on_down("大", &主场景::_on_大_button_down);
  on_down("中", &主场景::_on_中_button_down);
  on_down("小", &主场景::_on_小_button_down);
  on_down("存档", &主场景::_on_存档_button_down);
  on_down("读档", &主场景::_on_读档_button_down);
  on_pressed("自动存档", &主场景::_on_自动存档_pressed);
  if (eng::Control* b = button("自动存档")) b->mouse_entered.connect(this, [this] { _on_自动存档_mouse_entered(); });
  on_pressed("全屏按钮", &主场景::_on_全屏按钮_pressed);
  on_pressed("退出游戏", &主场景::_on_退出游戏_pressed);
}

void 主场景::exit_tree() {
  // The walkers' map outlives the scene, but nothing of this world walks on after it.
  Lan* lan = Lan::instance();
  if (lan && lan->墙体图层.get() == 墙体层()) lan->墙体图层.reset();
  if (lan && lan->装饰层.get() == 装饰图层()) lan->装饰层.reset();
}

// ---- hint word --------------------------------------------------------------------------------------

void 主场景::播放提示词(std::string_view 提示词) {
  eng::Node* ui = 界面层();
  if (!ui) return;
  set_label_text(ui->get_node("按钮信息提示/按钮信息词/按钮信息词标签"), 提示词);
  // Already showing: it runs on with the new word.
  play_if_has(ui->get_node("按钮信息提示/按钮信息提示动画"), "显示按钮信息词动画");
}

void 主场景::播放文件提示词(std::string_view 提示词) {
  播放提示词(提示词);
  constexpr double k提示时长 = 1.6;  // the hint word's showing, fade included
  if (eng::SceneTree* t = tree()) 文件提示至_ = t->time() + k提示时长;
}

std::string 主场景::当前提示词() const {
  eng::Node* ui = 界面层();
  if (!ui) return {};
  if (auto* l = dynamic_cast<eng::Label*>(ui->get_node("按钮信息提示/按钮信息词/按钮信息词标签"))) return l->text;
  return {};
}

// ---- terrain buttons --------------------------------------------------------------------------------

void 主场景::选择地形(std::string_view 按钮) {
  auto it = std::find_if(k地形按钮.begin(), k地形按钮.end(), [&](const 地形按钮& b) { return b.按钮 == 按钮; });
  if (it == k地形按钮.end()) {
    选择海域();
    return;
  }
  Lan& lan = game::lan();
  lan.地块已选择 = true;
  lan.关闭生成单位按钮();
  lan.关闭功能按钮();
  if (eng::Node* ui = 界面层()) play_if_has(ui->get_node("关闭所有按钮/关闭按钮动画"), "显示按钮");
  墙体边缘图块ID = it->墙体边缘图块ID;
  墙体中心图块ID = it->墙体中心图块ID;
  当前森林地块 = it->森林;
  当前草地地块 = it->草地;
}

void 主场景::选择海域() {
  Lan& lan = game::lan();
  lan.关闭生成单位按钮();
  lan.关闭功能按钮();
  if (lan.地块已选择) 播放提示词("敬请期待");
}

// ---- presses on the map -----------------------------------------------------------------------------

Vec2 主场景::指针世界位置(const eng::InputEvent& ev) {
  const bool pointer = ev.type == eng::InputEvent::Type::MouseButton || ev.type == eng::InputEvent::Type::MouseMotion ||
                       ev.type == eng::InputEvent::Type::Touch || ev.type == eng::InputEvent::Type::Drag;
  if (pointer) last_pointer_screen_ = ev.position;
  // Keys carry no point of their own: they are judged where the pointer last was.
  const Vec2 screen = last_pointer_screen_;
  eng::SceneTree* t = tree();
  return t && t->screen_to_world ? t->screen_to_world(screen) : screen;
}

void 主场景::input(eng::InputEvent& ev) {
  Lan& lan = game::lan();
  const bool mouse = ev.type == eng::InputEvent::Type::MouseButton;
  if (mouse && !ev.pressed) 拖拽涂抹_ = false;
  const Vec2 world = 指针世界位置(ev);
  if (!lan.is_in_map(world)) {
    if (!tree() || tree()->time() >= 文件提示至_) 播放提示词("当前位置有限制");
    return;
  }
  const bool press = (mouse && ev.pressed) || (ev.type == eng::InputEvent::Type::Touch && ev.pressed);
  if (!lan.地块已选择) {
    拖拽涂抹_ = false;
    return;
  }
  eng::TileMapLayer* wall = 墙体层();
  if (!wall) return;
  const Vec2i cell = wall->local_to_map(wall->to_local(world));
  if (press) {
    // A press that a control takes (a toolbar button, the close-all button) is the control's alone.
    if (tree() && tree()->control_at(ev.position)) return;
    add_wall(cell);
    地图已更改 = true;
    // A held mouse button draws on; a wheel notch has no release and a finger pans the map.
    const bool wheel = mouse && ev.button >= eng::MouseButton::WheelUp;
    拖拽涂抹_ = mouse && !wheel;
    上次涂抹格_ = cell;
    return;
  }
  if (拖拽涂抹_ && ev.type == eng::InputEvent::Type::MouseMotion && cell != 上次涂抹格_) {
    // A quick stroke jumps cells between two motions: the cells on the line between are entered too.
    Vec2i at = 上次涂抹格_;
    const int dx = std::abs(cell.x - at.x), dy = -std::abs(cell.y - at.y);
    const int sx = at.x < cell.x ? 1 : -1, sy = at.y < cell.y ? 1 : -1;
    int err = dx + dy;
    while (at != cell) {
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        at.x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        at.y += sy;
      }
      add_wall(at);
    }
    地图已更改 = true;
    上次涂抹格_ = cell;
  }
}

// ---- the brush --------------------------------------------------------------------------------------

bool 主场景::has_wall(Vec2i cell) const {
  eng::TileMapLayer* wall = 墙体层();
  eng::TileMapLayer* deco = 装饰图层();
  return (wall && wall->get_cell_source_id(cell) == 墙体边缘图块ID) ||
         (deco && deco->get_cell_source_id(cell) == 墙体中心图块ID);
}

void 主场景::add_wall(Vec2i cell) {
  const int r = (当前放置尺寸 - 1) / 2;
  for (int x = -r; x <= r; ++x)
    for (int y = -r; y <= r; ++y) {
      const Vec2i c{cell.x + x, cell.y + y};
      check_and_destroy_units(c);
      update_wall(c);
    }
  // The ring around the square is drawn again against its new neighbours; nothing is removed there.
  for (int x = -r - 1; x <= r + 1; ++x)
    for (int y = -r - 1; y <= r + 1; ++y) {
      if (std::abs(x) <= r && std::abs(y) <= r) continue;
      const Vec2i c{cell.x + x, cell.y + y};
      if (has_wall(c)) update_wall(c);
    }
  const double now = tree() ? static_cast<double>(tree()->msec()) / 1000.0 : 0.0;
  if (now - 上次播放时间 >= 音效间隔) {
    eng::audio().play(art::sound(art::kSoundPlaceTile), eng::Bus::Effects);
    ++放置音效次数;
    上次播放时间 = now;
  }
}

void 主场景::update_wall(Vec2i cell) {
  eng::TileMapLayer* wall = 墙体层();
  eng::TileMapLayer* deco = 装饰图层();
  if (!wall || !deco) return;
  const bool inside = has_wall({cell.x - 1, cell.y}) && has_wall({cell.x + 1, cell.y});
  deco->erase_cell(cell);
  wall->erase_cell(cell);
  if (inside) game::lan().temp_center_grids.push_back(cell);
  // The reveal runs on by itself; the brush goes on at once.
  绘制格子(cell, 墙体边缘图块ID, inside);
}

eng::Task<> 主场景::绘制格子(Vec2i cell, int 边缘ID, bool 内部) {
  if (auto* wall = 墙体层()) wall->set_cell(cell, 边缘ID, kRevealFirst);
  co_await eng::wait(0.1);
  if (auto* wall = 墙体层()) wall->set_cell(cell, 边缘ID, kRevealSecond);
  co_await eng::wait(0.1);
  if (auto* wall = 墙体层()) wall->set_cell(cell, 边缘ID, kLasting);
  if (!内部 || !tree()) co_return;
  eng::Random& rng = tree()->rng();
  if (!(rng.randf() < kDecorationChance)) co_return;
  // The terrain selected now decides, not the one the stroke began with.
  int id = -1;
  if (当前森林地块) id = static_cast<int>(rng.randi_range(kForestDecoFirst, kForestDecoLast));
  else if (当前草地地块) id = static_cast<int>(rng.randi_range(kGrassDecoFirst, kGrassDecoLast));
  if (id < 0) co_return;
  if (auto* deco = 装饰图层()) deco->set_cell(cell, id, kLasting);
  game::lan().temp_center_grids.remove_one(cell);
}

void 主场景::check_and_destroy_units(Vec2i cell) {
  eng::TileMapLayer* wall = 墙体层();
  if (!wall || !tree()) return;
  const Vec2 centre = wall->to_global(wall->map_to_local(cell));
  const float half = static_cast<float>(wall->grid.cell_size()) * 0.5f;
  const eng::Rect2 area{centre.x - half, centre.y - half, half * 2, half * 2};
  // Removed outright at the end of the frame: no death, no log, no chest, no change of the count.
  for (eng::Node* n : tree()->members("全局单位"))
    if (auto* n2 = dynamic_cast<eng::Node2D*>(n); n2 && area.has_point(n2->global_position())) n2->queue_free();
}

void 主场景::生成怪物(std::string_view 预制体, int 数量) {
  Lan& lan = game::lan();
  eng::SceneTree* t = tree();
  eng::Node2D* spawner = 单位根节点();
  if (!t || !spawner || lan.当前全局单位数量 >= lan.全局单位数量限制) return;
  eng::Random& rng = t->rng();
  for (int i = 0; i < 数量; ++i) {
    bool placed = false;
    for (int attempt = 0; attempt < 20 && !placed; ++attempt) {
      const Vec2 p{static_cast<float>(rng.randf_range(kScatterX0, kScatterX1)),
                   static_cast<float>(rng.randf_range(kScatterY0, kScatterY1))};
      bool near_building = false;
      for (eng::Node* b : t->members("全部建筑"))
        if (auto* b2 = dynamic_cast<eng::Node2D*>(b); b2 && b2->global_position().distance_to(p) < 150.f) {
          near_building = true;
          break;
        }
      if (near_building) continue;
      auto monster = eng::instantiate(预制体);
      auto* m2 = dynamic_cast<eng::Node2D*>(monster.get());
      if (!m2) return;
      m2->position = spawner->to_local(p);
      m2->set_mark(eng::kDynamicMark, 1);
      spawner->add_child_node(std::move(monster));
      ++lan.当前全局单位数量;
      placed = true;
    }
    if (!placed) return;  // the rest of the scatter is given up
  }
}

void 主场景::装饰颤动() {
  if (正在颤动_) return;
  颤动过程();
}

eng::Task<> 主场景::颤动过程() {
  eng::TileMapLayer* deco = 装饰图层();
  if (!deco) co_return;
  正在颤动_ = true;
  const float x0 = deco->position.x;
  const float steps[4][2] = {{x0, x0 + 0.2f}, {x0 + 0.2f, x0}, {x0, x0 + 0.2f}, {x0 + 0.2f, x0}};
  for (auto& s : steps) {
    const double start = tree()->time();
    for (;;) {
      const double k = std::min(1.0, (tree()->time() - start) / 0.05);
      if (auto* d = 装饰图层()) d->position.x = s[0] + (s[1] - s[0]) * static_cast<float>(k);
      if (k >= 1.0) break;
      co_await eng::next_frame();
    }
  }
  正在颤动_ = false;
}

void 主场景::_on_导航烘焙_timeout() {
  if (!地图已更改) return;
  地图已更改 = false;
  if (auto* nav = 世界导航::instance()) {
    nav->从地图烘焙();
    ++导航烘焙次数;
  }
}

// ---- save and load ----------------------------------------------------------------------------------

bool 主场景::保存() {
  ++存档次数;
  播放提示词("存档中请稍等..");
  // Everything marked dynamic hangs in this scene already; the packing takes it wherever it hangs.
  // The snapshot is taken now, within this frame; the file is written in the background (a failure
  // there is shown when it comes back, in process()). After a load in this frame the file already
  // holds the world that goes on show at its end, and stays as it is.
  const std::optional<eng::WriteResult> world = 读档待换 ? std::nullopt : 保存世界存档(*this);
  const bool world_ok = !world || world->ok;
  const bool achievements_ok = 保存成就();
  if (world_ok) 存档属于本世界 = true;
  告知存档失败(!world_ok, !achievements_ok);
  return world_ok && achievements_ok;
}

void 主场景::告知存档失败(bool world, bool achievements) {
  // The world's own failure says the most; the achievements' alone says the world was written.
  if (world) 播放文件提示词(k存档失败);
  else if (achievements) 播放文件提示词(k成就存档失败);
}

void 主场景::process(double) {
  // What the background writer finished: a save or achievement write that failed says so.
  bool world = false, achievements = false;
  for (const eng::BackgroundWriter::Done& d : eng::BackgroundWriter::instance().take_done())
    if (!d.result.ok && (d.tag == kWorldSaveTag || d.tag == kAchievementTag)) {
      std::fprintf(stderr, "%s: %s\n", d.tag == kWorldSaveTag ? k存档失败 : k成就存档失败, d.result.message.c_str());
      (d.tag == kWorldSaveTag ? world : achievements) = true;
    }
  告知存档失败(world, achievements);
  // A damaged settings, achievement or new-game file, once; one a load found is told by the world
  // that goes on show at the frame's end.
  if (!读档待换)
    if (const std::string word = 取出待告知文件(); !word.empty()) 播放提示词(word);
}

bool 主场景::加载() {
  if (读档待换) {
    // A second press in the frame of an accepted load: the world built from the file comes in at
    // the frame's end, and the file still holds that world (nothing writes it while the load waits,
    // see 保存), so building it again would only keep two loaded worlds alive beside this one.
    等待存档写完();
    加载成就();
    return true;
  }
  读档结果 r = 读取世界存档();
  if (r.status == 读档结果::无存档) return false;
  std::unique_ptr<主场景> loaded;
  if (r.status == 读档结果::可用) {
    // The world this one replaced may still be being freed: it goes first, so the build takes its
    // memory and no more than this world and the loaded one are alive at once, however fast the
    // presses come.
    tree()->make_room_for_scene();
    loaded = 由存档构建主场景(r.数据, &r.why);
  }
  if (!loaded) {
    // Refused: the world, the achievements and every flag stay as they are, and the file is put
    // aside, so that no save of this world can write over what the player may still want back.
    std::fprintf(stderr, "存档无法读取: %s\n", r.why.c_str());
    存档另存();
    播放文件提示词("存档无法读取");
    return false;
  }
  // Accepted: only now may the achievement file speak.
  加载成就();
  读档待换 = true;
  auto holder = std::make_shared<std::unique_ptr<主场景>>(std::move(loaded));
  tree()->change_scene([holder]() -> std::unique_ptr<eng::Node> { return std::move(*holder); });
  return true;
}

void 主场景::清点全局单位() {
  int n = 0;
  if (eng::SceneTree* t = tree())
    for (eng::Node* m : t->members("全局单位"))
      if (auto* d = dynamic_cast<Damageable*>(m); d && d->计入全局单位数量()) ++n;
  game::lan().当前全局单位数量 = n;
}

bool 主场景::保存成就() {
  const std::optional<bool> r = 写成就文件();
  return !r || *r;  // queued: its outcome comes back through process()
}
bool 主场景::加载成就() { return 读成就文件(); }

void 主场景::_on_自动存档_pressed() {
  game::lan().关闭所有按钮选项();
  自动存档开关 = !自动存档开关;
  自动存档状态 = 自动存档开关;
  播放提示词(自动存档开关 ? "自动存档(开)" : "自动存档(关)");
}

void 主场景::_on_自动存档_mouse_entered() { 播放提示词(自动存档开关 ? "自动存档(开)" : "自动存档(关)"); }

void 主场景::_on_自动保存定时_timeout() {
  if (!自动存档开关) return;
  // The save slot holds the player's world: a world that neither came from it nor was saved into it
  // leaves it alone (a fresh start played for three minutes must not replace it).
  if (!存档属于本世界 && 存档存在()) return;
  if (保存()) 播放提示词("自动保存中");
}

// ---- window, news, world timers ---------------------------------------------------------------------

void 主场景::_on_全屏按钮_pressed() {
  eng::Window& w = eng::window();
  if (当前窗口状态 == WindowState::窗口模式) {
    w.set_fullscreen(true);
    当前窗口状态 = WindowState::全屏模式;
    return;
  }
  w.set_fullscreen(false);
  w.set_size({1280, 720});
  const Vec2i screen = w.screen_size();
  w.set_position({(screen.x - 1280) / 2, (screen.y - 720) / 2});
  当前窗口状态 = WindowState::窗口模式;
}

void 主场景::_on_退出游戏_pressed() { eng::window().request_quit(); }

void 主场景::播放游戏大事提醒(std::string_view 大事) {
  if (strip_blank(大事).empty()) return;
  eng::Node* ui = 界面层();
  if (!ui) return;
  eng::Node* label = ui->get_node("游戏大事提醒/背景/实际文本");
  eng::Node* player = ui->get_node("游戏大事提醒/游戏大事提醒动画");
  if (!label || !player) return;
  set_label_text(label, 大事);
  // A showing already running carries the new text to its end; there is no queue.
  play_if_has(player, "显示大事");
}

void 主场景::启动世界定时器() {
  for (const char* name : k世界定时器)
    if (eng::Timer* t = 世界定时器(name)) t->start();
}

void 主场景::_on_时间定时_timeout() {
  if (auto* ui = dynamic_cast<时间定时接收者*>(界面层())) ui->_on_时间定时_timeout();
  生成树影(k树影数量);
}

void 主场景::_on_生成祥云定时_timeout() { 生成祥云(k祥云数量); }

void 主场景::_on_最强修士小报定时_timeout() {
  if (auto* ui = dynamic_cast<最强修士小报接收者*>(界面层())) ui->_on_最强修士小报定时_timeout();
}

void 主场景::_on_飞鸟定时_timeout() {
  if (auto* s = dynamic_cast<飞鸟定时接收者*>(单位根节点())) s->_on_飞鸟定时_timeout();
}

void 主场景::生成祥云(int 数量) {
  if (eng::Node2D* spawner = 单位根节点()) game::生成祥云(*spawner, k祥云预制体, 数量);
}

void 主场景::生成树影(int 数量) {
  if (eng::Node2D* spawner = 单位根节点()) game::生成祥云(*spawner, k阴影预制体, 数量);
}

}  // namespace game
