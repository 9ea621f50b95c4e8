// The UI layer: building it, the tool state, the year and the ranking, the sliders, the hover hints
// and the saved fields. The tutorials are in ui_tutorial.cpp.
#include "game/ui/ui_layer.h"

#include <algorithm>
#include <cmath>

#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/archive.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "game/world/text.h"
#include "game/ui/cat.h"
#include "game/ui/flags.h"
#include "game/ui/layers.h"
#include "game/ui/panels.h"
#include "game/world/textures.h"
#include "game/world/sound_players.h"
#include "game/world/player_camera.h"
#include "game/world/lan.h"
#include "game/world/yin.h"

namespace game {

using eng::Animation;
using eng::Color;
using eng::Control;
using eng::Rect2;
using eng::Track;
using eng::Vec2;

namespace {

// The bag is docked to the bottom edge, so on a 720-high canvas it starts at y = 552. 布局 and the
// slide clips both work from this height, so a change here moves the map's lower border mask too.
constexpr float kBagHeight = 168;
constexpr float kTabHeight = 28;
constexpr float kButtonH = 34;
constexpr float kButtonGap = 6;
constexpr float kSideWidth = 196;
constexpr float kTutorialWidth = 116;

// Dereferences without a check, so Lan must exist before the layer enters the tree or any handler
// below can run.
Lan& L() { return *Lan::instance(); }

// The parent owns the new child. The pointer returned is only for reaching it, and stays valid for
// as long as the parent keeps the child.
template <class T>
T* add_ctl(Control& parent, std::string name, Rect2 r) {
  auto* c = parent.make_child<T>(std::move(name));
  c->rect = r;
  return c;
}

// The panel looks from the painted nine-slices.
eng::BoxStyle picture_box(art::PanelStyle s) {
  const art::NineSlice& n = art::panel(s);
  return eng::BoxStyle::picture(图区(n.image), float(n.border));
}

// The four frames cover the four button states. Font colours are set for normal, hover and pressed
// only, so a disabled button keeps the default font colour of its class.
void style_button(eng::Button& b) {
  auto frame = [](art::ButtonState s) {
    const art::NineSlice& n = art::button_frame(s);
    return eng::BoxStyle::picture(图区(n.image), float(n.border));
  };
  b.normal = frame(art::ButtonState::Normal);
  b.hover = frame(art::ButtonState::Hover);
  b.pressed_box = frame(art::ButtonState::Pressed);
  b.disabled_box = frame(art::ButtonState::Disabled);
  b.font_color = Color{0.18f, 0.14f, 0.10f, 1};
  b.font_hover_color = Color{0.05f, 0.05f, 0.05f, 1};
  b.font_pressed_color = Color{0.45f, 0.15f, 0.05f, 1};
}

// Show and hide clips of a panel: a short fade with the visibility switched at the ends.
void add_show_hide(eng::AnimationPlayer& p, Control& target, std::string show, std::string hide, double secs = 0.2) {
  // Visibility switches on at time 0, before the fade in, and off only at the end of the fade out.
  // The other way round, neither fade would be seen. The clip names passed in are the strings that
  // play() and the animation_finished handlers use later, so they must match exactly.
  Animation a;
  a.name = std::move(show);
  a.length = secs;
  a.tracks.push_back(Track::visible(&target, {{0.0, true}}));
  a.tracks.push_back(Track::modulate(&target, {{0.0, {1, 1, 1, 0}}, {secs, {1, 1, 1, 1}}}));
  p.add_animation(std::move(a));
  Animation b;
  b.name = std::move(hide);
  b.length = secs;
  b.tracks.push_back(Track::modulate(&target, {{0.0, {1, 1, 1, 1}}, {secs, {1, 1, 1, 0}}}));
  b.tracks.push_back(Track::visible(&target, {{secs, false}}));
  p.add_animation(std::move(b));
}

// The word on a toolbar button: the hover word, but the sea buttons say only their sea.
std::string_view button_label(const 工具栏控件& c) {
  // These cases put a different word on the button than the one shown on hover. Anything not
  // listed here falls through to the table's hover word, so a control with an empty hover word
  // needs a case of its own to have a label.
  if (c.名称 == "选择浅海") return "浅海";
  if (c.名称 == "选择近海") return "近海";
  if (c.名称 == "选择深海") return "深海";
  if (c.名称 == "关于游戏") return "关于";
  if (c.名称 == "全屏按钮") return "全屏";
  if (c.名称 == "退出游戏") return "退出";
  if (c.名称 == "自动存档") return "自动存档";
  if (c.名称 == "相机") return "重置视角";
  return c.提示词;
}

// Controls of the panels made elsewhere that keep the pointer flags (and show no word); leaving the
// two logs calls nothing, so a scroll inside them never counts as leaving the interface.
constexpr std::string_view kPanelWordless[] = {
    "单位信息总面板", "单位信息面板01", "单位信息面板02", "单位信息01", "单位信息02", "关闭", "武器框", "饰品框",
    "法袍框", "法靴框", "血量框", "战斗力值框", "经历", "势力面板屏蔽框", "势力面板关闭按钮", "宣战及停战详情",
};

// Names two toolbar controls as well as the two logs. For these four, wire_hover connects the
// entering handler but no leaving one.
bool silent_exit(std::string_view name) {
  return name == "经历" || name == "宣战及停战详情" || name == "天降灵宝" || name == "全部教程";
}

}  // namespace

// =================================================================================================
// 1. Building and start-up

IU::IU() : eng::CanvasLayer("UI") {
  // Joining the group is what lets 当前() find this layer. Every tutorial key gets a false flag
  // before the controls are built, so the map is complete from the start.
  layer = 界面层;
  add_to_group("UI信息");
  for (const auto& t : k按钮教程) 按钮教程状态[std::string(t.键)] = false;
  build();
}

IU::~IU() = default;

// Returns null when there is no running tree, or when the first node in the group is not an IU.
// Callers must check the result.
IU* IU::当前() {
  eng::SceneTree* t = eng::SceneTree::current();
  if (!t) return nullptr;
  return dynamic_cast<IU*>(t->first_in_group("UI信息"));
}

// Creation order is drawing order here, and the last two calls depend on everything before them:
// wire_hover walks the finished tree, and 布局 writes through the pointers that the build steps
// store.
void IU::build() {
  // Border masks first: everything else lies over them.
  for (int i = 0; i < 4; ++i) {
    // wire_hover recognises the masks by this name prefix and gives them the border handlers
    // instead of the ordinary hover ones. The prefix must stay the same in both places.
    auto* m = make_child<Control>("边界屏蔽" + std::to_string(i + 1));
    m->mouse_filter = Control::MouseFilter::Pass;
    边界屏蔽_[size_t(i)] = m;
  }

  // The calendar.
  auto* time = make_child<Control>("时间显示");
  time->rect = {12, 12, 76, 76};
  auto* cal = add_ctl<eng::Panel>(*time, "日历背景", {0, 0, 76, 76});
  cal->style = picture_box(art::PanelStyle::Jade);
  cal->mouse_filter = Control::MouseFilter::Ignore;
  日历标签_ = add_ctl<eng::Label>(*cal, "日历标签", {0, 0, 76, 76});
  日历标签_->h_align = eng::HAlign::Center;
  日历标签_->v_align = eng::VAlign::Center;
  日历标签_->font_size = 20;
  日历标签_->color = Color{1, 0.95f, 0.8f, 1};
  日历标签_->outline_color = Color{0, 0, 0, 0.7f};
  // Year 1 is only a starting text; ready() writes the stored year over it.
  日历标签_->text = 日历文本(1);

  build_hints();
  build_bag();

  // The close-all button sits just above the bag, in its own area that presses on the map avoid.
  关闭所有按钮_ = make_child<Control>("关闭所有按钮");
  // The container ignores the pointer so that only the button inside takes presses. The button
  // starts hidden and appears when 显示关闭按钮 plays its clip.
  关闭所有按钮_->mouse_filter = Control::MouseFilter::Ignore;
  auto* close = add_ctl<eng::Button>(*关闭所有按钮_, "关闭按钮", {0, 0, 104, 34});
  close->text = "取消选中";
  close->font_size = 14;
  close->icon = 图区(art::close_button());
  style_button(*close);
  close->visible = false;
  关闭按钮动画_ = 关闭所有按钮_->make_child<eng::AnimationPlayer>("关闭按钮动画");
  add_show_hide(*关闭按钮动画_, *close, "显示按钮", "关闭按钮", 0.15);
  close->button_down.connect(this, [this] {
    L().关闭所有按钮选项();
    关闭按钮动画_->play("关闭按钮");
    // The button fades away under the pointer, so the hover state is ended here by hand.
    L().鼠标退出();
  });

  build_panels();

  // The detail panels of another part of the interface hang over everything else here.
  add_child_node(创建单位信息面板());
  add_child_node(创建势力详情面板());

  // Must come after the two detail panels are added, because their controls get hover handlers by
  // name from this walk as well.
  wire_hover(*this);
  // A first layout for the design size; process() lays everything out again once the real surface
  // size is known and differs.
  布局({1280, 720});
}

void IU::build_hints() {
  按钮信息提示_ = make_child<Control>("按钮信息提示");
  按钮信息提示_->mouse_filter = Control::MouseFilter::Ignore;
  按钮信息提示_->z_index = 1;  // the hints read over every open panel
  auto* word = add_ctl<eng::Panel>(*按钮信息提示_, "按钮信息词", {200, 0, 200, 38});
  word->style = picture_box(art::PanelStyle::Dark);
  word->mouse_filter = Control::MouseFilter::Ignore;
  按钮信息词标签_ = add_ctl<eng::Label>(*word, "按钮信息词标签", {0, 0, 200, 38});
  按钮信息词标签_->h_align = eng::HAlign::Center;
  按钮信息词标签_->v_align = eng::VAlign::Center;
  按钮信息词标签_->font_size = 20;
  按钮信息词标签_->color = Color{1, 0.92f, 0.7f, 1};
  auto* box = add_ctl<eng::Panel>(*按钮信息提示_, "按钮信息提示框", {0, 46, 600, 40});
  box->style = picture_box(art::PanelStyle::Dark);
  box->mouse_filter = Control::MouseFilter::Ignore;
  按钮信息提示标签_ = add_ctl<eng::Label>(*box, "按钮信息提示标签", {0, 0, 600, 40});
  按钮信息提示标签_->h_align = eng::HAlign::Center;
  按钮信息提示标签_->v_align = eng::VAlign::Center;
  按钮信息提示标签_->font_size = 18;
  按钮信息提示标签_->color = Color{1, 1, 1, 1};

  // One player drives both boxes. Each clip turns its own box on and the other off, so a sentence
  // that follows a word never leaves the two showing together.
  按钮信息提示动画_ = 按钮信息提示_->make_child<eng::AnimationPlayer>("按钮信息提示动画");
  Animation w;
  w.name = "显示按钮信息词动画";
  // The word stays opaque for 1.2 seconds and fades over the last 0.4. The sentence clip below has
  // more to read, so it holds for 2.5 seconds and fades over 0.5.
  w.length = 1.6;
  w.tracks.push_back(Track::visible(按钮信息提示_, {{0.0, true}, {1.6, false}}));
  w.tracks.push_back(Track::visible(word, {{0.0, true}}));
  w.tracks.push_back(Track::visible(box, {{0.0, false}}));
  w.tracks.push_back(Track::modulate(word, {{0.0, {1, 1, 1, 1}}, {1.2, {1, 1, 1, 1}}, {1.6, {1, 1, 1, 0}}}));
  按钮信息提示动画_->add_animation(std::move(w));
  Animation s;
  s.name = "显示按钮信息提示";
  s.length = 3.0;
  s.tracks.push_back(Track::visible(按钮信息提示_, {{0.0, true}, {3.0, false}}));
  s.tracks.push_back(Track::visible(word, {{0.0, false}}));
  s.tracks.push_back(Track::visible(box, {{0.0, true}}));
  s.tracks.push_back(Track::modulate(box, {{0.0, {1, 1, 1, 1}}, {2.5, {1, 1, 1, 1}}, {3.0, {1, 1, 1, 0}}}));
  按钮信息提示动画_->add_animation(std::move(s));

  // The news banner: its text and clip are the main scene's to play.
  游戏大事提醒_ = make_child<Control>("游戏大事提醒");
  游戏大事提醒_->mouse_filter = Control::MouseFilter::Ignore;
  auto* bg = add_ctl<eng::Panel>(*游戏大事提醒_, "背景", {0, 0, 720, 50});
  bg->style = picture_box(art::PanelStyle::Banner);
  bg->mouse_filter = Control::MouseFilter::Ignore;
  大事文本_ = add_ctl<eng::RichTextLabel>(*bg, "实际文本", {16, 12, 688, 30});
  大事文本_->font_size = 18;
  大事文本_->mouse_filter = Control::MouseFilter::Ignore;
  // A fully transparent colour keeps the scrollbar from showing in the one-line banner.
  大事文本_->scrollbar_color = Color{0, 0, 0, 0};
  大事动画_ = 游戏大事提醒_->make_child<eng::AnimationPlayer>("游戏大事提醒动画");
  Animation b;
  b.name = "显示大事";
  b.length = 4.5;
  b.tracks.push_back(Track::visible(游戏大事提醒_, {{0.0, true}, {4.5, false}}));
  b.tracks.push_back(
      Track::modulate(游戏大事提醒_, {{0.0, {1, 1, 1, 0}}, {0.3, {1, 1, 1, 1}}, {4.0, {1, 1, 1, 1}}, {4.5, {1, 1, 1, 0}}}));
  大事动画_->add_animation(std::move(b));
}

// The table name serves three purposes: node name, key for the icon picture, and key by which
// wire_hover finds the hover word. Renaming a control therefore touches all three.
eng::Button* IU::make_tool_button(Control& parent, const 工具栏控件& c, Rect2 r) {
  auto* b = add_ctl<eng::Button>(parent, std::string(c.名称), r);
  b->text = std::string(button_label(c));
  b->font_size = 13;
  b->padding = 4;
  b->icon = 图区(art::icon(c.名称));
  style_button(*b);
  // Controls whose work the main scene does get no handler here, so a press on them never reaches
  // 控件触发 through this layer.
  if (c.作用 != 控件作用::主场景) {
    // The handler keeps a pointer to the table row, not a copy, so the rows of 工具栏控件表() must
    // outlive the buttons.
    const 工具栏控件* cp = &c;
    if (c.按下即触发) b->button_down.connect(this, [this, cp] { 控件触发(*cp); });
    else b->pressed.connect(this, [this, cp] { 控件触发(*cp); });
  }
  // The lock picture sits in the top right corner, 3 pixels in: on a 100-wide button a 16-wide
  // picture starts at x = 81. There is one pointer for each kind of lock, so only one control per
  // kind can have its icon hidden later.
  if (c.锁 != 解锁条件::无) {
    const eng::Image& lock = art::lock_icon();
    auto* icon = add_ctl<eng::TextureRect>(*b, c.锁 == 解锁条件::金丹 ? "锁头" : "聚气丹锁头",
                                         {r.size.x - float(lock.width) - 3, 2, float(lock.width), float(lock.height)});
    icon->texture = 图区(lock);
    (c.锁 == 解锁条件::金丹 ? 锁头_ : 聚气丹锁头_) = icon;
  }
  return b;
}

void IU::build_bag() {
  UI区域 = make_child<Control>("UI区域");
  背包区域 = add_ctl<eng::Panel>(*UI区域, "背包区域", {0, 0, 1280, kBagHeight});
  static_cast<eng::Panel*>(背包区域)->style = picture_box(art::PanelStyle::Paper);
  背包区域动画 = 背包区域->make_child<eng::AnimationPlayer>("背包区域动画");
  // The bag slides mostly out of the way while a finger drags the map; the tabs stay in sight.
  auto slide = [this](std::string name, float from, float to) {
    // The clip moves the bag inside UI区域, which itself stays put, so a new layout during a slide
    // does not disturb the motion.
    Animation a;
    a.name = std::move(name);
    a.length = 0.25;
    a.tracks.push_back(Track::property<float, Control>(
        背包区域, [](Control& c, float y) { c.rect.position.y = y; }, {{0.0, from}, {0.25, to}}));
    背包区域动画->add_animation(std::move(a));
  };
  // Lowered, the bag sits at y = 168 - 34 = 134 and keeps 34 pixels in view. The tab row ends at 4
  // + 28 = 32, so it just fits. The second clip is the exact reverse.
  slide("背包动画(向下)", 0, kBagHeight - 34);
  slide("背包动画(向上)", kBagHeight - 34, 0);

  选项卡 = add_ctl<eng::TabBar>(*背包区域, "选项卡", {8, 4, 4 * 84, kTabHeight});
  for (std::string_view t : k选项卡标题) 选项卡->add_tab(std::string(t));
  {
    const art::NineSlice& on = art::tab_frame(true);
    const art::NineSlice& off = art::tab_frame(false);
    选项卡->tab_selected = eng::BoxStyle::picture(图区(on.image), float(on.border));
    选项卡->tab_normal = eng::BoxStyle::picture(图区(off.image), float(off.border));
    选项卡->tab_hover = 选项卡->tab_normal;
    选项卡->font_size = 15;
    选项卡->font_color = Color{0.25f, 0.2f, 0.15f, 1};
    选项卡->font_selected_color = Color{0.1f, 0.05f, 0.02f, 1};
  }
  // Chosen before the handler is connected and without a signal, because 显示页 needs the pages, and
  // those are made further down.
  选项卡->set_current_tab_no_signal(0);
  // The page is switched first, so the tab handler already finds the new page visible.
  选项卡->tab_changed.connect(this, [this](int t) {
    显示页(t);
    _on_选项卡_tab_changed(t);
  });
  // Only a real tab index counts as entering the interface; negative values are ignored. Leaving
  // is reported through focus_exited below.
  选项卡->tab_hovered.connect(this, [](int t) {
    if (t >= 0) L().鼠标进入();
  });
  选项卡->focus_entered.connect(this, [] { L().鼠标进入(); });
  选项卡->focus_exited.connect(this, [] { L().鼠标退出(); });

  static constexpr const char* kPageNames[4] = {"生灵页", "地形页", "天降页", "工具页"};
  for (int i = 0; i < 4; ++i) {
    // 952 is what 布局 computes for a 1280-wide canvas: 1280 - 196 - 116 - 16. The buttons are all
    // created at the origin and only get their places in 布局. The table's tab number indexes this
    // array directly, so it must stay below 4.
    auto* p = add_ctl<Control>(*背包区域, kPageNames[i], {8, 36, 952, kBagHeight - 40});
    p->mouse_filter = Control::MouseFilter::Ignore;
    p->visible = i == 0;
    页[size_t(i)] = p;
  }
  for (const 工具栏控件& c : 工具栏控件表())
    if (c.页 >= 0) make_tool_button(*页[size_t(c.页)], c, {0, 0, 100, kButtonH});

  // The cat walks along the tab row.
  auto* centre = add_ctl<Control>(*背包区域, "中心位置", {600, 4, 1, 1});
  centre->mouse_filter = Control::MouseFilter::Ignore;
  auto cat = std::make_unique<猫动效>();
  cat->中心位置 = centre;
  // Half the cat's width is taken off so that its middle stands on the marker at x = 600. The
  // cat's size must be set by its constructor for this to work.
  cat->rect.position = {600 - cat->rect.size.x * 0.5f, -2};
  猫_ = 背包区域->add_child(std::move(cat));

  build_tutorial();
  build_side_column();
}

void IU::build_side_column() {
  侧栏_ = add_ctl<Control>(*背包区域, "侧栏", {0, 6, kSideWidth - 6, kBagHeight - 12});
  侧栏_->mouse_filter = Control::MouseFilter::Ignore;
  int i = 0;
  for (const 工具栏控件& c : 工具栏控件表()) {
    // Skipped rows do not advance i, so the side column has no gaps wherever its controls stand in
    // the table.
    if (c.页 >= 0) continue;
    // Fills downwards, five to a column: the sixth control has i = 5 and lands at x = 98, y = 0.
    // Two columns end at 98 + 92 = 190, the full width of the side column, so an eleventh control
    // would fall outside it.
    const float x = float(i / 5) * 98, y = float(i % 5) * 31;
    make_tool_button(*侧栏_, c, {x, y, 92, 28});
    ++i;
  }
}

void IU::build_panels() {
  // Builds the frame the four panels share: a hidden root, a dark sheet over the whole canvas, the
  // box and a player. 布局 tells the sheet from the box by its ColorRect type, so any other control
  // put directly under the root would be centred like a box.
  auto make_panel = [this](const char* root_name, const char* screen_name, const char* box_name, Vec2 size,
                           const char* player_name) {
    auto* root = make_child<Control>(root_name);
    root->mouse_filter = Control::MouseFilter::Ignore;
    root->visible = false;
    auto* screen = add_ctl<eng::ColorRect>(*root, screen_name, {0, 0, 1280, 720});
    screen->color = Color{0, 0, 0, 0.45f};
    auto* box = add_ctl<eng::Panel>(*root, box_name, {0, 0, size.x, size.y});
    box->style = picture_box(art::PanelStyle::Paper);
    auto* player = root->make_child<eng::AnimationPlayer>(player_name);
    return std::tuple{root, box, player};
  };
  auto title = [](Control& box, const char* text) {
    auto* l = add_ctl<eng::Label>(box, "标题", {0, 10, box.rect.size.x, 30});
    l->text = text;
    l->font_size = 22;
    l->h_align = eng::HAlign::Center;
    l->color = Color{0.3f, 0.12f, 0.05f, 1};
  };
  auto close_button = [](Control& box, const char* name) {
    auto* b = add_ctl<eng::Button>(box, name, {box.rect.size.x - 40, 10, 30, 30});
    b->icon = 图区(art::close_button());
    b->flat = true;
    return b;
  };

  // ---- the ranking
  {
    auto [root, box, player] = make_panel("天骄详情面板", "天骄面板屏蔽框", "天骄框", {440, 470}, "天骄详情面板动画");
    天骄详情面板_ = root;
    天骄详情面板动画_ = player;
    title(*box, "天骄榜");
    for (int i = 0; i < 10; ++i) {
      // Ten rows 38 apart: the last starts at 56 + 9 * 38 = 398 and ends at 428, inside the
      // 470-high box.
      const float y = 56 + float(i) * 38;
      auto* rank = add_ctl<eng::Label>(*box, "名次" + std::to_string(i + 1), {24, y, 40, 30});
      rank->text = std::to_string(i + 1);
      rank->font_size = 18;
      rank->color = 名次颜色(i);
      rank->outline_color = Color{0, 0, 0, 0.6f};
      auto* sect = add_ctl<eng::Label>(*box, "门派标签" + std::to_string(i + 1), {70, y, 150, 30});
      sect->font_size = 18;
      sect->color = Color{0.25f, 0.2f, 0.15f, 1};
      auto* name = add_ctl<eng::Label>(*box, "角色名标签" + std::to_string(i + 1), {230, y, 190, 30});
      name->font_size = 18;
      name->outline_color = Color{0, 0, 0, 0.7f};
      门派标签数组[size_t(i)] = sect;
      角色名标签数组[size_t(i)] = name;
    }
    add_show_hide(*player, *root, "显示天骄详情面板", "隐藏天骄详情面板");
    // The camera flag is released at the press, while the hover state is cleared only when the
    // fade has ended, through 面板隐藏完毕.
    close_button(*box, "天骄面板关闭按钮")->button_down.connect(this, [this] {
      L().进入ui = false;
      天骄详情面板动画_->play("隐藏天骄详情面板");
    });
    // The signal also fires for the showing clip, so the name has to be checked before the panel
    // is treated as closed.
    player->animation_finished.connect(this, [this](const std::string& clip) {
      if (clip == "隐藏天骄详情面板") 面板隐藏完毕("天骄榜");
    });
  }
  // ---- the settings
  {
    auto [root, box, player] = make_panel("设置面板", "设置屏蔽", "设置框", {420, 220}, "设置面板动画");
    设置面板_ = root;
    设置面板动画_ = player;
    title(*box, "设置");
    // The box is copied by an init-capture because it is a structured binding, which lambdas could
    // not capture directly before C++20.
    auto row = [&, box = box](const char* label, const char* name, float y) {
      auto* l = add_ctl<eng::Label>(*box, std::string(label) + "标签", {40, y, 60, 28});
      l->text = label;
      l->font_size = 18;
      l->v_align = eng::VAlign::Center;
      l->color = Color{0.25f, 0.2f, 0.15f, 1};
      auto* s = add_ctl<eng::HSlider>(*box, name, {110, y + 2, 260, 24});
      // The sliders count in whole percent, while Yin holds volumes as fractions; the handlers
      // convert by dividing by 100.
      s->min_value = 0;
      s->max_value = 100;
      s->step = 1;
      s->grabber_texture = 图区(art::slider_knob());
      return s;
    };
    音乐滑块_ = row("音乐", "音乐滑块", 70);
    音效滑块_ = row("音效", "音效滑块", 120);
    音乐滑块_->value_changed.connect(this, [this](double v) { _on_音乐滑块_value_changed(v); });
    音效滑块_->value_changed.connect(this, [this](double v) { _on_音效滑块_value_changed(v); });
    add_show_hide(*player, *root, "显示设置面板", "隐藏设置面板");
    close_button(*box, "关闭设置")->button_down.connect(this, [this] { 设置面板动画_->play("隐藏设置面板"); });
    player->animation_finished.connect(this, [this](const std::string& clip) {
      if (clip == "隐藏设置面板") 面板隐藏完毕("设置");
    });
  }
  // ---- about
  {
    auto [root, box, player] = make_panel("关于", "关于面板屏蔽框", "关于面板", {520, 300}, "关于面板动画");
    关于_ = root;
    关于面板动画_ = player;
    title(*box, "关于游戏");
    auto* text = add_ctl<eng::Label>(*box, "关于框", {30, 56, 460, 220});
    text->autowrap = true;
    text->font_size = 16;
    text->color = Color{0.25f, 0.2f, 0.15f, 1};
    text->mouse_filter = Control::MouseFilter::Stop;
    text->text =
        "青萍岚汐\n\n您即是天道：创造修士与妖兽，描画山川，降下天灾与机缘，看一方小世界自行生长。"
        "修士吐纳灵气、开宗立派、突破境界、彼此征伐，留下各自的经历。\n\n"
        "触屏：单指拖动地图，双指缩放。键盘：WASD 或方向键移动视角，Q/E 缩放，按住空格移动鼠标拖动地图。";
    // About and the tutorial list can use the same two clip names because each panel has a player
    // of its own.
    add_show_hide(*player, *root, "显示", "隐藏");
    close_button(*box, "关于关闭按钮")->pressed.connect(this, [this] {
      L().进入ui = false;
      关于面板动画_->play("隐藏");
      L().鼠标退出();
    });
    player->animation_finished.connect(this, [this](const std::string& clip) {
      if (clip == "隐藏") 面板隐藏完毕("关于");
    });
  }
  // ---- the tutorial list
  {
    auto [root, box, player] = make_panel("教程面板", "教程面板屏蔽框", "教程框", {560, 440}, "教程面板动画");
    教程面板_ = root;
    教程面板动画_ = player;
    title(*box, "教程");
    auto* list = add_ctl<eng::RichTextLabel>(*box, "教程列表", {30, 56, 500, 360});
    list->font_size = 16;
    list->default_color = Color{0.25f, 0.2f, 0.15f, 1};
    list->add_line(std::string(k欢迎第一句), Color{0.45f, 0.15f, 0.05f, 1});
    list->add_line(std::string(k欢迎第二句), Color{0.45f, 0.15f, 0.05f, 1});
    // Titles and texts are paired by index, so the two arrays must keep the same order and length.
    for (size_t i = 0; i < k选项卡标题.size(); ++i)
      list->add_line("【" + std::string(k选项卡标题[i]) + "】" + std::string(k选项卡教程[i]));
    for (const auto& t : k按钮教程) {
      // The list shows the control's hover word, and falls back on the tutorial key when no
      // control has that name.
      const 工具栏控件* c = 查找工具栏控件(t.键);
      list->add_line((c ? std::string(c->提示词) : std::string(t.键)) + "：" + std::string(t.文本));
    }
    add_show_hide(*player, *root, "显示", "隐藏");
    close_button(*box, "教程关闭按钮")->pressed.connect(this, [this] {
      L().进入ui = false;
      教程面板动画_->play("隐藏");
      L().鼠标退出();
    });
    player->animation_finished.connect(this, [this](const std::string& clip) {
      if (clip == "隐藏") 面板隐藏完毕("教程");
    });
  }
}

void IU::面板隐藏完毕(std::string_view 面板) {
  // The settings panel keeps the camera flag set through its whole fade out and releases it only
  // here. The other three release it in their close handlers.
  if (面板 == "设置") L().进入ui = false;
  L().鼠标退出();
}

void IU::布局(Vec2 s) {
  // Remembered so that process() can tell when the surface has changed size.
  laid_out_for_ = s;
  const float w = s.x, h = s.y;
  边界屏蔽_[0]->rect = {0, 0, w, 6};
  // The lower mask is a 6-pixel strip directly above the bag, at y = 546 on a 720-high canvas. The
  // side masks stop at the top of the bag, so the border handlers never apply over the toolbar.
  边界屏蔽_[1]->rect = {0, h - kBagHeight - 6, w, 6};
  边界屏蔽_[2]->rect = {0, 0, 6, h - kBagHeight};
  边界屏蔽_[3]->rect = {w - 6, 0, 6, h - kBagHeight};

  UI区域->rect = {0, h - kBagHeight, w, kBagHeight};
  背包区域->rect.size.x = w;
  侧栏_->rect.position.x = w - kSideWidth;
  新手教程_->rect.position.x = w - kSideWidth - kTutorialWidth;
  // The side column and the tutorial column are taken off first. The floor of 200 keeps a usable
  // width on a very narrow canvas.
  const float pages_w = std::max(200.f, w - kSideWidth - kTutorialWidth - 16);
  // The last button needs no gap after it, so one gap is added before dividing: (952 + 6) / 106
  // gives 9 columns. At least one column is kept, since cols is a divisor below.
  const int cols = std::max(1, int((pages_w + kButtonGap) / (100 + kButtonGap)));
  for (Control* p : 页) {
    p->rect.size.x = pages_w;
    int i = 0;
    // Only buttons take a place in the grid, left to right and then down. With 9 columns, the
    // tenth has i = 9 and goes to x = 0, y = 40.
    for (auto& c : p->children())
      if (auto* b = dynamic_cast<eng::Button*>(c.get())) {
        b->rect.position = {float(i % cols) * (100 + kButtonGap), float(i / cols) * (kButtonH + 6)};
        ++i;
      }
  }
  关闭所有按钮_->rect = {w - kSideWidth - kTutorialWidth - 110, h - kBagHeight - 40, 104, 34};
  按钮信息提示_->rect = {(w - 600) * 0.5f, 96, 600, 90};
  游戏大事提醒_->rect = {(w - 720) * 0.5f, 20, 720, 50};
  for (Control* root : {天骄详情面板_, 设置面板_, 关于_, 教程面板_}) {
    root->rect = {0, 0, w, h};
    for (auto& c : root->children()) {
      auto* ctl = dynamic_cast<Control*>(c.get());
      if (!ctl) continue;
      // The dark sheet is stretched over the canvas, while a box keeps its size and is centred 30
      // pixels above the middle. The 440 by 470 ranking box lands at x = 420, y = 95 on 1280 by
      // 720.
      if (dynamic_cast<eng::ColorRect*>(ctl)) ctl->rect = {0, 0, w, h};
      else ctl->rect.position = {(w - ctl->rect.size.x) * 0.5f, (h - ctl->rect.size.y) * 0.5f - 30};
    }
  }
}

void IU::process(double) {
  // A surface with a zero side is ignored, so the last good layout is kept until there is a real
  // size again.
  const Vec2 s = eng::canvas().surface_size();
  if (s.x > 0 && s.y > 0 && !(s == laid_out_for_)) 布局(s);
}

Control* IU::控件(std::string_view 名称) const { return dynamic_cast<Control*>(find_child(名称)); }
eng::BaseButton* IU::按钮(std::string_view 名称) const { return dynamic_cast<eng::BaseButton*>(find_child(名称)); }

void IU::显示页(int t) {
  // Exactly one page shows for an index from 0 to 3; any other index hides them all.
  for (int i = 0; i < 4; ++i) 页[size_t(i)]->visible = i == t;
}

void IU::ready() {
  Lan& lan = L();
  // A world starts with every panel closed, so nothing may keep the camera waiting for one to close
  // (a load pressed while a panel was open brings a new layer, with its panels hidden).
  设置面板_->visible = false;
  按钮信息提示_->visible = false;
  天骄详情面板_->visible = false;
  关于_->visible = false;
  游戏大事提醒_->visible = false;
  教程面板_->visible = false;
  lan.进入ui = false;
  lan.鼠标退出();

  // The data is read before the locks are updated, because 锁头随成就 looks at the achievement flags in
  // Lan.
  lan.读取数据();
  锁头随成就();
  当前播放的选项卡 = -1;
  // The welcome needs both conditions: 已初始化 is a saved field, so a world that has already been
  // started does not greet the player again. It is set to true only further down, after this test.
  if (!已初始化 && lan.新游戏) 欢迎();
  if (!lan.新游戏) 新手教程_->visible = false;
  // The layer's saved year is the source here. It must reach Lan before 写日历, which reads the year
  // from Lan.
  lan.当前年份数字 = 储存年份;
  写日历();
  已初始化 = true;

  // The sliders are set up at the end of the frame the layer entered, once Yin has its volumes.
  if (tree()) tree()->call_deferred(this, [this] { _初始化音量(); });
  set_process(true);
}

// =================================================================================================
// 2. Tool state

void IU::切换生成状态(std::string_view 类型, int 数字) {
  Lan& lan = L();
  lan.关闭功能按钮();
  lan.关闭地形按钮();
  // Worked out before the close-all call, so nothing reset there can change the answer. The number
  // is optional, hence the test that it holds a value before it is compared.
  const bool same = lan.当前选中类型 == 类型 && lan.生成数字 && *lan.生成数字 == 数字;
  lan.关闭所有按钮选项();
  // A second press on the entry already selected sets nothing again, which makes the button a
  // toggle. A kind outside the three strings would record its number and name but raise no flag.
  if (!same) {
    if (类型 == "单位") lan.生成单位 = true;
    else if (类型 == "怪物") lan.生成怪物单位 = true;
    else if (类型 == "一次性") lan.生成一次性伤害 = true;
    lan.生成数字 = 数字;
    lan.当前选中类型 = std::string(类型);
  }
  显示关闭按钮();
}

// Turns off spawning and terrain only. The click tools are left alone, because the callers go on
// to switch one of those through Lan.
void IU::使用功能按钮时关闭其他按钮() {
  L().关闭生成单位按钮();
  L().关闭地形按钮();
}

void IU::显示关闭按钮() { 关闭按钮动画_->play("显示按钮"); }

// A control without a lock falls into the default case and counts as unlocked.
bool IU::已解锁(const 工具栏控件& c) const {
  switch (c.锁) {
    case 解锁条件::金丹: return L().达成金丹成就;
    case 解锁条件::元婴: return L().达成元婴成就;
    default: return true;
  }
}

void IU::按钮教程步骤(const 工具栏控件& c) {
  if (c.教程键.empty()) return;
  const std::string key(c.教程键);
  if (L().按钮教程开关 && !按钮教程状态[key])
    if (const 按钮教程* t = 查找按钮教程(key)) 播放按钮教程(key, t->文本, t->索引);
  // Marked as seen even when the tutorials are switched off or the key has no text. Switching them
  // on later therefore does not bring up bubbles for controls that were already pressed.
  按钮教程状态[key] = true;
}

void IU::控件触发(const 工具栏控件& c) {
  Lan& lan = L();
  switch (c.作用) {
    case 控件作用::生成:
      // Runs before the lock test, so a locked control still explains itself on its first press.
      按钮教程步骤(c);
      if (!已解锁(c)) {
        显示提示框(c.锁 == 解锁条件::金丹 ? k金丹锁提示 : k元婴锁提示);
        return;
      }
      // 锁头随成就 hides the icons only at start-up and on loading, so for an achievement won during
      // play this press is what removes the lock picture.
      if (c.锁 == 解锁条件::金丹 && 锁头_) 锁头_->visible = false;
      if (c.锁 == 解锁条件::元婴 && 聚气丹锁头_) 聚气丹锁头_->visible = false;
      切换生成状态(c.类型, c.数字);
      return;
    case 控件作用::功能:
      按钮教程步骤(c);
      使用功能按钮时关闭其他按钮();
      switch (c.工具) {
        case 功能工具::单位信息: lan.选中单位信息面板(); break;
        case 功能工具::星标: lan.选中显示星标ui(); break;
        case 功能工具::恢复生命: lan.选中恢复生命按钮(); break;
        case 功能工具::更改姓名: lan.选中更改姓名按钮(); break;
        case 功能工具::增加寿命: lan.选中增加寿命按钮(); break;
        case 功能工具::兽巢: lan.选中兽巢按钮(); break;
        case 功能工具::无: break;
      }
      显示关闭按钮();
      return;
    case 控件作用::旗帜: {
      使用功能按钮时关闭其他按钮();
      lan.选中显示旗帜按钮();
      显示关闭按钮();
      // The flag is flipped first and then copied into the lambda, so every building gets the same
      // new state.
      旗帜显示状态 = !旗帜显示状态;
      const bool show = 旗帜显示状态;
      if (tree())
        tree()->call_group("全部建筑", [show](eng::Node& n) {
          // Members of the group that are not flag receivers are skipped.
          if (auto* f = dynamic_cast<势力旗帜接收者*>(&n)) show ? f->显示势力旗帜() : f->隐藏势力旗帜();
        });
      return;
    }
    // Panels are told apart by control name, so these strings must match the table; an unknown
    // name does nothing. Opening a panel raises 进入ui, which its closing path lowers again. The
    // camera button opens nothing and leaves that flag alone.
    case 控件作用::面板:
      if (c.名称 == "天骄榜") {
        lan.进入ui = true;
        // The rows are refreshed before the panel opens, so it does not show the state of the last
        // yearly update.
        更新天骄榜();
        使用功能按钮时关闭其他按钮();
        lan.选中显示天骄榜按钮();
        天骄详情面板动画_->play("显示天骄详情面板");
      } else if (c.名称 == "关于游戏") {
        lan.进入ui = true;
        使用功能按钮时关闭其他按钮();
        关于面板动画_->play("显示");
      } else if (c.名称 == "全部教程") {
        lan.进入ui = true;
        使用功能按钮时关闭其他按钮();
        教程面板动画_->play("显示");
      } else if (c.名称 == "设置") {
        lan.进入ui = true;
        lan.关闭所有按钮选项();
        设置面板动画_->play("显示设置面板");
      } else if (c.名称 == "相机") {
        if (tree())
          if (auto* cam = dynamic_cast<相机*>(eng::current_camera(*tree()))) cam->重置视角();
      }
      return;
    case 控件作用::主场景:
      return;
  }
}

// =================================================================================================
// 3. Year and ranking

Color IU::名次颜色(int row) {
  // Rows count from 0, so rank 1 is case 0. From the fourth rank on the colour is white.
  switch (row) {
    case 0: return 金色;
    case 1: return 银色;
    case 2: return 铜色;
    default: return Color{1, 1, 1, 1};
  }
}

std::string IU::日历文本(int 年) { return 数字文本(年) + "\n 年"; }

void IU::写日历() { 日历标签_->text = 日历文本(L().当前年份数字); }

void IU::接收单位信息数组(const std::string& 角色名, const std::string& 当前门派, double 单位战斗力) {
  所有单位数据.报告(角色名, 当前门派, 单位战斗力);
}

void IU::更新天骄榜() {
  // With no reports yet the board keeps its present text, which may be rows restored from a save.
  if (所有单位数据.empty()) return;
  const auto top = 所有单位数据.前列(10);
  // Writes only as many rows as there are entries. With four cultivators, rows 5 to 10 stay as
  // they were.
  for (size_t i = 0; i < top.size(); ++i) {
    门派标签数组[i]->text = top[i].条目->当前门派;
    角色名标签数组[i]->text = *top[i].角色名;
    角色名标签数组[i]->color = 名次颜色(int(i));
  }
}

void IU::更新显示() {
  if (所有单位数据.empty()) return;
  const auto top = 所有单位数据.前列(1);
  const std::string& 门派 = top[0].条目->当前门派;
  // The values go in the order of the placeholders: sect first, then name. Without a sect, the
  // shorter sentence takes the name alone.
  if (门派.empty()) 显示提示框(填充(k无门派最强修士提示, {*top[0].角色名}));
  else 显示提示框(填充(k最强修士提示, {门派, *top[0].角色名}));
}

void IU::_on_时间定时_timeout() {
  // The board is refreshed from the reports gathered so far, and then the year advances. 储存年份 is
  // updated with Lan's counter so that a save holds the current year, and 写日历 comes after both
  // because it reads the counter.
  更新天骄榜();
  Lan& lan = L();
  lan.当前年份数字 += 1;
  储存年份 = lan.当前年份数字;
  写日历();
  第二句();
}

void IU::播放提示词(std::string_view 提示词) {
  按钮信息词标签_->text = std::string(提示词);
  按钮信息提示动画_->play("显示按钮信息词动画");
}

void IU::显示提示框(std::string_view 句子) {
  按钮信息提示标签_->text = std::string(句子);
  按钮信息提示动画_->play("显示按钮信息提示");
}

void IU::播放游戏大事提醒(std::string_view 大事) {
  大事文本_->set_text(大事);
  大事动画_->play("显示大事");
}

// These two free functions let other code show a hint without holding the layer. When no layer is
// in the tree the call does nothing.
void 界面提示词(std::string_view 提示词) {
  if (IU* ui = IU::当前()) ui->播放提示词(提示词);
}
void 界面提示框(std::string_view 句子) {
  if (IU* ui = IU::当前()) ui->显示提示框(句子);
}

// =================================================================================================
// 4. Volume sliders

float IU::滑块分贝(double v) {
  // Zero has no logarithm, so it gets a fixed floor. Written as a negated test, this also catches
  // NaN.
  if (!(v > 0)) return -80.f;
  // Converts percent of amplitude to decibels: 100 gives 0 dB, 50 about -6 dB and 10 gives -20 dB.
  // Values above 100 are capped, so a slider never amplifies.
  return static_cast<float>(20.0 * std::log10(std::min(v, 100.0) / 100.0));
}

void IU::_初始化音量() {
  Yin* y = Yin::instance();
  if (y) {
    // Set without the signal, because the change handler would write the value straight back to
    // Yin. _应用音量 then passes the values to the audio device, even when there is no Yin and the
    // sliders keep what they had.
    音乐滑块_->set_value_no_signal(y->获取音乐音量() * 100);
    音效滑块_->set_value_no_signal(y->获取音效音量() * 100);
  }
  _应用音量();
}

void IU::_应用音量() {
  eng::AudioDevice& dev = eng::audio();
  auto apply = [&](eng::Bus bus, double v) {
    // At zero the bus is muted outright as well as turned down to -80 dB, so it is fully silent.
    dev.set_bus_mute(bus, !(v > 0));
    dev.set_bus_volume_db(bus, 滑块分贝(v));
  };
  apply(eng::Bus::Music, 音乐滑块_->value());
  apply(eng::Bus::Effects, 音效滑块_->value());
}

void IU::_on_音乐滑块_value_changed(double v) {
  // Sets both buses from both sliders, so either handler can call it without knowing which slider
  // moved.
  _应用音量();
  if (Yin* y = Yin::instance()) y->设置音乐音量(v / 100);
}

void IU::_on_音效滑块_value_changed(double v) {
  _应用音量();
  if (Yin* y = Yin::instance()) y->设置音效音量(v / 100);
}

// =================================================================================================
// 5. Hover hints

void IU::wire_hover(eng::Node& n) {
  // Handlers are chosen purely by node name, for this node and then for all its descendants. It
  // must run once per tree, since a second walk would connect every handler again.
  if (auto* c = dynamic_cast<Control*>(&n)) {
    const std::string& name = c->name();
    const 工具栏控件* t = 查找工具栏控件(name);
    std::string_view word = t ? t->提示词 : std::string_view{};
    if (name == "音乐滑块") word = "音乐";
    if (name == "音效滑块") word = "音效";
    const auto& wl = 无提示词控件();
    const bool wordless = std::find(wl.begin(), wl.end(), name) != wl.end() ||
                          std::find(std::begin(kPanelWordless), std::end(kPanelWordless), name) != std::end(kPanelWordless);
    const bool border = name.starts_with("边界屏蔽");
    // Border masks report to their own pair of Lan methods and never to the ordinary enter and
    // leave pair. Controls with no word that are on neither wordless list get no handler at all.
    if (border) {
      c->mouse_entered.connect(this, [] { L().鼠标进入边界(); });
      c->mouse_exited.connect(this, [] { L().鼠标退出边界(); });
    } else if (!word.empty() || wordless) {
      // The handler owns a copy of the word. For a wordless control the copy is empty, so entering
      // sets the pointer flag and plays no hint.
      std::string w(word);
      c->mouse_entered.connect(this, [this, w] {
        L().鼠标进入();
        if (!w.empty()) 播放提示词(w);
      });
      if (!silent_exit(name)) c->mouse_exited.connect(this, [] { L().鼠标退出(); });
    }
  }
  for (auto& ch : n.children()) wire_hover(*ch);
}

// =================================================================================================
// 7. Saved fields

void IU::saved_fields(eng::FieldArchive& ar) {
  ar.field_exact("已初始化", 已初始化);
  ar.field("储存年份", 储存年份);
  if (ar.saving()) {
    const auto all = 所有单位数据.按名();  // written where it is, in the order a map of it has
    ar.map_entries<排行条目>("所有单位数据", all.size(), [&](size_t i) { return all[i]; });
  } else {
    // Loading goes through a temporary map, which is handed to the table in one import.
    std::map<std::string, 排行条目> all;
    ar.map("所有单位数据", all);
    所有单位数据.导入(all);
  }

  std::vector<std::string> sects, names;
  if (ar.saving())
    for (size_t i = 0; i < 10; ++i) {
      sects.push_back(门派标签数组[i]->text);
      names.push_back(角色名标签数组[i]->text);
    }
  ar.field("天骄榜门派", sects, 64);  // the board's ten rows
  ar.field("天骄榜角色名", names, 64);
  if (ar.loading()) {
    // Always fills ten rows: a shorter list leaves the remaining rows blank, and extra entries are
    // ignored.
    for (size_t i = 0; i < 10; ++i) {
      门派标签数组[i]->text = i < sects.size() ? sects[i] : std::string();
      角色名标签数组[i]->text = i < names.size() ? names[i] : std::string();
    }
    // Row colours are not saved; they follow from the row number and are worked out again here.
    应用行颜色();
  }

  ar.field("教程开头", 教程开头);
  ar.field("教程人物", 教程人物);
  ar.field("教程地形", 教程地形);
  ar.field("教程一次", 教程一次);
  ar.field("教程查看", 教程查看);
  ar.field("全部教程完成", 全部教程完成);
  // Saved with the rest, though a bubble never survives a load: the start-up sets it to -1 again.
  ar.field("当前播放的选项卡", 当前播放的选项卡);
  std::map<std::string, bool> seen = 按钮教程状态;
  ar.map("按钮教程状态", seen, 256);  // one flag per button tutorial
  if (ar.loading())
    for (const auto& t : k按钮教程) {
      // Only keys in the tutorial table are taken over. A key absent from the save counts as not
      // yet seen, and a key the table does not know is dropped.
      auto it = seen.find(std::string(t.键));
      按钮教程状态[std::string(t.键)] = it != seen.end() && it->second;
    }

  // The icon's present state is the default, and a missing icon counts as visible, so both fields
  // are written either way.
  bool lock1 = 锁头_ ? 锁头_->visible : true, lock2 = 聚气丹锁头_ ? 聚气丹锁头_->visible : true;
  ar.field("锁头可见", lock1);
  ar.field("聚气丹锁头可见", lock2);
  if (ar.loading()) {
    if (锁头_) 锁头_->visible = lock1;
    if (聚气丹锁头_) 聚气丹锁头_->visible = lock2;
    // Called after the saved visibility is restored, so an achievement already won overrides a
    // lock that was saved as visible. It can only hide icons, never bring one back.
    锁头随成就();
  }
}

void IU::锁头随成就() {
  // An achievement earned in an earlier game opens its control from the start.
  if (锁头_ && L().达成金丹成就) 锁头_->visible = false;
  if (聚气丹锁头_ && L().达成元婴成就) 聚气丹锁头_->visible = false;
}

void IU::应用行颜色() {
  // Empty rows are skipped and keep whatever colour they had, which cannot be seen without text.
  for (size_t i = 0; i < 10; ++i)
    if (!角色名标签数组[i]->text.empty()) 角色名标签数组[i]->color = 名次颜色(int(i));
}

}  // namespace game
