/*
 * Builds a terrain block and repaints it as the pointer enters. Toolbar buttons set one choice
 * flag; entering with the action held strikes the units inside, clears the decorations and starts
 * the chosen placing clip. The end of that clip, not the pointer event, switches the tile layers
 * and arms the decoration flags. A one-second timer then reads those flags to roll trees, plants
 * and waves, with trees also depending on whether a side range touches another forest block.
 */
#include "game/prototypes/map_block.h"

#include "engine/control.h"
#include "game/combat/combat_object.h"

namespace game::原型 {

namespace {
size_t idx(地块地形 t) { return static_cast<size_t>(t); }
}  // namespace

像素地图UI::像素地图UI() : eng::Node2D("像素地图UI") {
  const eng::Vec2 full{k边长, k边长};
  auto* 地图块 = make_child<eng::Node2D>("地图块");
  auto* 动画集合 = make_child<eng::Node2D>("动画集合");
  auto* 动画用地块 = 动画集合->make_child<eng::Node2D>("动画用地块");
  auto* 动画 = 动画集合->make_child<eng::Node2D>("动画");
  for (size_t i = 0; i < k地块地形数; ++i) {
    const 地块地形项& e = k地块地形表[i];
    auto* layer = 地图块->make_child<eng::TileMapLayer>(std::string(e.名), 16);
    for (int y = -2; y < 2; ++y)
      for (int x = -2; x < 2; ++x) layer->set_cell({x, y}, static_cast<int>(i));
    图层[i] = layer;
    动画块[i] = 动画用地块->make_child<eng::Node2D>(std::string(e.动画块));
    // The placing clip shows the animation block, and at its end shows the terrain's layer again.
    const bool nested = e.播放器.starts_with("动画/");
    // Players listed under "动画/" sit one level deeper than the forest's, which hangs directly
    // under 动画集合. Track paths start from the player's parent, so the nested ones need an extra
    // "../" to reach the same nodes.
    eng::Node* holder = nested ? static_cast<eng::Node*>(动画) : 动画集合;
    auto* player = holder->make_child<eng::AnimationPlayer>(std::string(nested ? e.播放器.substr(std::string_view("动画/").size()) : e.播放器));
    const std::string up = nested ? "../" : "";
    eng::Animation clip;
    clip.name = std::string(e.片段);
    clip.length = k放置时长;
    clip.tracks.push_back(eng::Track::visible(up + "动画用地块/" + std::string(e.动画块), {{0.0, true}, {k放置时长, false}}));
    // visible and enabled are separate switches: 放置结束 sets enabled, while _on_初始化_timeout clears
    // visible on the forest, mountain, peak and sand layers. Without this key a painted forest
    // would stay hidden.
    clip.tracks.push_back(eng::Track::visible(up + "../地图块/" + std::string(e.名), {{k放置时长, true}}));
    player->add_animation(std::move(clip));
    const auto t = static_cast<地块地形>(i);
    player->animation_finished.connect(this, [this, t](const std::string&) { 放置结束(t); });
    放置播放器[i] = player;
  }
  检测范围 = make_child<eng::Area2D>("检测范围");
  检测范围->shape = eng::Shape2D::rect(full);
  检测范围->monitorable = false;
  auto* 森林检测 = make_child<eng::Node2D>("地块检测")->make_child<eng::Node2D>("森林检测");
  左森林检测范围 = 森林检测->make_child<eng::Area2D>("左森林检测范围");
  右森林检测范围 = 森林检测->make_child<eng::Area2D>("右森林检测范围");
  // Each strip is centred on a side edge, at x -32 or 32. A block placed 64 to the right has its
  // left strip at 64 - 32 = 32, right on this block's right strip. The height of 48 reaches only
  // 24 above and below the centre, so strips of blocks in the next row do not touch.
  for (auto [range, x] : {std::pair{左森林检测范围, -k边长 / 2}, std::pair{右森林检测范围, k边长 / 2}}) {
    range->position = {x, 0};
    range->shape = eng::Shape2D::rect({8, k边长 - 16});
    range->monitor_areas = true;
    range->mask = 0;  // ranges look for ranges, never for bodies
  }
  左森林检测范围->area_entered.connect(this, [this](eng::Node*) { 左兼顾树木显示 = true; });
  左森林检测范围->area_exited.connect(this, [this](eng::Node*) {
    左兼顾树木显示 = false;
    树木消失();
  });
  右森林检测范围->area_entered.connect(this, [this](eng::Node*) { 右兼顾树木显示 = true; });
  右森林检测范围->area_exited.connect(this, [this](eng::Node*) {
    右兼顾树木显示 = false;
    树木消失();
  });
  检测 = make_child<eng::Area2D>("检测");
  检测->shape = eng::Shape2D::rect(full);
  检测->input_pickable = true;
  检测->monitoring = false;
  检测->monitorable = false;
  检测->mouse_entered.connect(this, [this] { _on_检测_mouse_entered(); });

  auto* 随机植物 = make_child<eng::Node2D>("随机植物");
  auto* 森林时 = 随机植物->make_child<eng::Node2D>("森林地形时");
  for (size_t i = 0; i < 树木.size(); ++i) 树木[i] = 森林时->make_child<eng::Node2D>(std::string(k树木槽[i]));
  auto* 草地时 = 随机植物->make_child<eng::Node2D>("草地地形时");
  for (size_t i = 0; i < 植物.size(); ++i) {
    植物[i] = 草地时->make_child<eng::Node2D>(std::string(k植物槽[i]));
    植物[i]->visible = false;  // the scene starts without a plant
  }
  auto* 杂项 = make_child<eng::Node2D>("杂项装饰");
  大海浪动画 = 杂项->make_child<eng::Node2D>("大海浪根节点")->make_child<eng::AnimationPlayer>("大海浪动画");
  for (std::string_view c : k大海浪片段) 加空片段(*大海浪动画, {c}, k海浪时长);
  横海浪动画 = 杂项->make_child<eng::Node2D>("横海浪根节点")->make_child<eng::AnimationPlayer>("横海浪动画");
  for (std::string_view c : k横海浪片段) 加空片段(*横海浪动画, {c}, k海浪时长);

  auto* 初始化 = make_child<eng::Timer>("初始化", k初始化周期, true, true);
  初始化->timeout.connect(this, [this] { _on_初始化_timeout(); });
  auto* 刷新 = make_child<eng::Timer>("定时刷新树木", k刷新周期, false, true);
  刷新->timeout.connect(this, [this] { _on_定时刷新树木_timeout(); });
}

void 像素地图UI::shown_fields(eng::FieldArchive& ar) {
  for (size_t i = 0; i < k地块地形数; ++i) {
    const std::string name(k地块地形表[i].名);
    ar.field(name + "被选择", 被选择[i]);
    ar.field(name + "图层开启", 图层[i]->enabled);
  }
  ar.field("树木已随机完毕", 树木已随机完毕);
  ar.field("植物已随机完毕", 植物已随机完毕);
  ar.field("深海已显示", 深海已显示);
  ar.field("近海已显示", 近海已显示);
  ar.field("左兼顾树木显示", 左兼顾树木显示);
  ar.field("右兼顾树木显示", 右兼顾树木显示);
  ar.field("已连接按钮", 已连接按钮);
}

void 像素地图UI::ready() {
  绑定左键动作(*tree());
  for (eng::CanvasItem* b : 动画块) b->visible = false;
  树木消失();
  连接按钮();
  设置森林检测(false);
  for (size_t i = 0; i < k地块地形数; ++i) 图层[i]->enabled = i == idx(地块地形::草地);
}

void 像素地图UI::连接按钮() {
  // The toolbar's terrain folder two levels up; a block placed beside the live world listens to the
  // live toolbar's buttons of the same names instead.
  eng::Node* folder = get_node("../../UI/UI区域/地形区");
  eng::Node* ui = nullptr;
  if (!folder && tree()->current_scene()) ui = tree()->current_scene()->find_child("UI", false);
  // A button that is not found is skipped, and its terrain then cannot be chosen from the toolbar;
  // 已连接按钮 counts the ones that were found.
  for (size_t i = 0; i < k地块地形数; ++i) {
    const std::string name(k地块地形表[i].按钮);
    eng::Node* n = folder ? folder->find_child(name, false) : ui ? ui->find_child(name, true) : nullptr;
    auto* button = dynamic_cast<eng::Control*>(n);
    if (!button) continue;
    const auto t = static_cast<地块地形>(i);
    button->pressed.connect(this, [this, t] { 选择地形(t); });
    ++已连接按钮;
  }
}

void 像素地图UI::选择地形(地块地形 t) {
  for (size_t i = 0; i < k地块地形数; ++i) 被选择[i] = i == idx(t);
}

void 像素地图UI::设置森林检测(bool on) {
  for (eng::Area2D* r : {左森林检测范围, 右森林检测范围}) {
    r->monitoring = on;
    r->monitorable = on;
  }
}

void 像素地图UI::_on_初始化_timeout() {
  图层之(地块地形::草地)->visible = true;
  for (地块地形 t : {地块地形::森林, 地块地形::山峰, 地块地形::高峰, 地块地形::沙地}) 图层之(t)->visible = false;
}

// ---- painting -----------------------------------------------------------------------------------------------

void 像素地图UI::_on_检测_mouse_entered() {
  // Only entering paints: pressing while the pointer is already inside does nothing until it
  // leaves and comes back. With no terrain chosen the block returns before any damage or clearing.
  if (!tree()->actions().is_pressed(k左键动作)) return;
  size_t chosen = k地块地形数;
  for (size_t i = 0; i < k地块地形数 && chosen == k地块地形数; ++i)
    if (被选择[i]) chosen = i;
  if (chosen == k地块地形数) return;
  检测进入范围();
  树木消失();
  植物消失();
  放置播放器[chosen]->play(k地块地形表[chosen].片段);
}

void 像素地图UI::检测进入范围() {
  // Runs over a snapshot, because the damage can remove units from the world during the loop.
  for (eng::Node* m : tree()->group_snapshot("全局单位"))
    if (身体在区域内(*检测范围, m)) 造成伤害(m, k扫荡伤害, this);
}

void 像素地图UI::树木消失() {
  for (eng::CanvasItem* t : 树木) t->visible = false;
}

void 像素地图UI::植物消失() {
  for (eng::CanvasItem* p : 植物) p->visible = false;
}

// Each flag is assigned, not just set, so painting a new terrain also disarms the decorations of
// the one before. The forest ranges work only while the block is forest.
void 像素地图UI::放置结束(地块地形 t) {
  for (size_t i = 0; i < k地块地形数; ++i) 图层[i]->enabled = i == idx(t);
  设置森林检测(t == 地块地形::森林);
  树木已随机完毕 = t == 地块地形::森林;
  植物已随机完毕 = t == 地块地形::草地;
  深海已显示 = t == 地块地形::深海;
  近海已显示 = t == 地块地形::近海;
}

void 像素地图UI::检测建筑进入树木范围() {
  for (eng::Node* b : tree()->members("全部建筑"))
    if (身体在区域内(*检测范围, b)) {
      树木消失();
      return;
    }
}

// ---- decorations --------------------------------------------------------------------------------------------

void 像素地图UI::_on_定时刷新树木_timeout() {
  是否随机生成树木();
  是否随机生成植物();
  随机大海浪();
  随机横海浪();
}

void 像素地图UI::是否随机生成树木() {
  eng::Random& rng = tree()->rng();
  auto roll = [&](size_t first) -> bool {  // true when a tree showed
    // Two draws decide a tree. The first passes on 7 to 10, 4 of 11 values; the second picks the
    // slot by the first bound above it, so 15 gives the second slot of the side, and 80 to 101
    // give none.
    if (rng.randi_range(0, 10) <= 6) return false;
    const int64_t r = rng.randi_range(0, 101);
    for (size_t k = 0; k < k树木界限.size(); ++k)
      if (r < k树木界限[k]) {
        树木[first + k]->visible = true;
        return true;
      }
    return false;
  };
  // The left side goes first, and the right is tried only when the left has no forest neighbour.
  // On the left a failed roll keeps the flag, so it repeats each second until a tree shows. With
  // no neighbour on either side the trees are hidden on every tick.
  if (左兼顾树木显示) {
    if (树木已随机完毕 && roll(0)) 树木已随机完毕 = false;
  } else if (右兼顾树木显示) {
    if (树木已随机完毕) {
      roll(5);
      树木已随机完毕 = false;  // one try per forest painting on this side
    }
  } else {
    树木消失();
  }
}

// One try per grassland painting: 4 chances in 11 of a plant, each of the 12 equally likely. A
// plant that shows stays until the block is painted again.
void 像素地图UI::是否随机生成植物() {
  if (!植物已随机完毕) return;
  eng::Random& rng = tree()->rng();
  if (rng.randi_range(0, 10) > 6) 植物[rng.pick(植物.size())]->visible = true;
  植物已随机完毕 = false;
}

void 像素地图UI::随机大海浪() {
  if (!深海已显示) return;
  eng::Random& rng = tree()->rng();
  // The clip is picked before the even draw that decides whether it plays, so each tick takes the
  // same draws from the shared generator either way.
  const std::string_view clip = k大海浪片段[rng.pick(k大海浪片段.size())];
  if (rng.randi_range(0, 1) == 1) 大海浪动画->play(clip);
}

void 像素地图UI::随机横海浪() {
  if (!近海已显示) return;
  eng::Random& rng = tree()->rng();
  const std::string_view clip = k横海浪片段[rng.pick(k横海浪片段.size())];
  if (rng.randi_range(0, 1) == 1) 横海浪动画->play(clip);
}

}  // namespace game::原型
