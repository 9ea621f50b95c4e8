/*
 * Builds the unit info panel once, hidden, and refills it each time a cultivator's snapshot
 * arrives. Tables tie label names to payload keys and hover frames to labels, and the labels are
 * looked up by name at run time, so a name must match in the table and in the constructor. 接收单位参数
 * opens the panel, stores the snapshot and then derives the health icons and stars from it, while
 * the life log comes through a separate call. Opening sets 进入ui in Lan and the close button clears
 * it.
 */
#include "game/ui/unit_panel.h"

#include <cmath>
#include <cstdio>

#include "art/sprites.h"
#include "engine/services.h"
#include "game/ui/panel_kit.h"
#include "game/world/textures.h"
#include "game/world/lan.h"

namespace game {

using eng::Color;
using eng::Control;
using eng::Rect2;

namespace {

// Page one's value labels and the payload keys they show.
struct 标签行 {
  const char* 标签;
  const char* 键;
};
// Label and key can share a word and mean different things: the label 武器 shows the key 当前武器名称,
// while the key 武器 fills the label 武器值.
constexpr 标签行 k第一页[] = {
    {"角色名", "角色名"},     {"当前境界", "当前境界"},   {"门派", "当前门派"},     {"攻击力", "attack"},
    {"修为", "level"},        {"修为瓶颈", "当前瓶颈"},   {"寿命", "寿命"},         {"寿命上限", "寿命上限"},
    {"灵石", "总灵石"},       {"血量", "hp"},             {"武器", "当前武器名称"}, {"武器值", "武器"},
    {"法袍", "法袍槽"},       {"法袍值", "法袍"},         {"法靴", "法靴槽"},       {"法靴值", "法靴"},
    {"饰品", "戒指槽"},       {"饰品值", "戒指"},
};
constexpr 标签行 k第二页[] = {
    {"职位", "职位"}, {"性格", "性格"}, {"道号", "道号"}, {"道心", "道心"}, {"正在行为", "正在行为"}, {"灵根", "单位灵根"},
};

// What each hover frame shows while the pointer is over it.
struct 悬停行 {
  const char* 框;
  // A frame with a single label has nullptr in second place, so loops over this array must skip
  // null.
  std::array<const char*, 2> 标签;
};
constexpr 悬停行 k悬停[] = {
    {"武器框", {"武器", "武器值"}}, {"法袍框", {"法袍", "法袍值"}}, {"法靴框", {"法靴", "法靴值"}},
    {"饰品框", {"饰品", "饰品值"}}, {"血量框", {"血量", nullptr}},  {"战斗力值框", {"战斗力值", nullptr}},
};

// Health icons shown per health stage (`可见性映射`); any other stage shows all five.
int 血量图标数(int 阶段) {
  switch (阶段) {
    case 80: return 5;
    case 60: return 4;
    case 40: return 3;
    case 20: return 2;
    case 10: return 1;
    // Stages are matched exactly, not rounded: 75 shows five icons, and so do the field's initial
    // 100 and the 0 used when the payload has no stage.
    default: return 5;
  }
}

}  // namespace

int 星级(std::string_view 境界, double 战力) {
  for (const 星级阈值行& row : 境界星级阈值) {
    if (row.境界 != 境界) continue;
    // A power equal to a threshold has reached it. For 练气, 110 gives 2 stars, and 115 also gives 2
    // because it is below 120. The test k < 5 comes first, so the array isn't read past its end.
    int k = 0;
    while (k < 5 && !(战力 < row.阈值[size_t(k)])) ++k;
    return k;
  }
  // Kept apart from 0, which means a known realm with a power below its first threshold.
  return -1;
}

单位信息面板::单位信息面板() : Control("单位信息") {
  rect = {0, 0, 1280, 720};
  mouse_filter = MouseFilter::Ignore;
  visible = false;

  auto* 动画面板 = 加<Control>(*this, "单位信息动画面板", {0, 0, 0, 0});
  动画面板->mouse_filter = MouseFilter::Ignore;
  动画_ = 动画面板->make_child<eng::AnimationPlayer>("单位信息动画节点");

  auto* box = 加<eng::Panel>(*this, "单位信息总面板", {390, 100, 500, 470});
  box->style = 图框(art::PanelStyle::Paper);
  底板_ = box;

  auto* tab1 = 加<eng::Button>(*box, "单位信息01", {24, 16, 96, 30});
  tab1->text = "基本信息";
  tab1->font_size = 15;
  auto* tab2 = 加<eng::Button>(*box, "单位信息02", {126, 16, 96, 30});
  tab2->text = "生平经历";
  tab2->font_size = 15;
  // 44 is the button's width of 30 plus a right margin of 14.
  auto* close = 加<eng::Button>(*box, "关闭", {box->rect.size.x - 44, 14, 30, 30});
  close->icon = 图区(art::close_button());
  close->flat = true;
  tab1->pressed.connect(this, [this] { _on_单位信息01_pressed(); });
  tab2->pressed.connect(this, [this] { _on_单位信息02_pressed(); });
  close->pressed.connect(this, [this] { _on_关闭_pressed(); });

  // ---- page one
  第一页_ = 加<Control>(*box, "单位信息面板01", {0, 56, 500, 414});
  第一页_->mouse_filter = MouseFilter::Ignore;
  auto* 页1 = 第一页_;
  // Gear pictures along the bottom; their names and values appear on hover.
  const char* 装备[4][2] = {{"武器图片", "武器"}, {"法袍图片", "法袍"}, {"法靴图片", "法靴"}, {"饰品图片", "饰品"}};
  // The pictures stand at x 40, 150, 260 and 370. The hover frames further down repeat these
  // numbers, so move both together.
  for (int i = 0; i < 4; ++i) {
    auto* pic = 加<eng::TextureRect>(*页1, 装备[i][0], {40 + float(i) * 110, 300, 36, 36});
    // The loop index is cast to a gear slot, so the rows of 装备 must keep the order of
    // art::GearSlot.
    pic->texture = 图区(art::gear_slot(art::GearSlot(i)));
    pic->stretch = eng::TextureRect::Stretch::KeepAspectCentered;
  }
  // This local hides the method 标签() for the rest of the constructor.
  auto* 标签 = 加<Control>(*页1, "标签", {0, 0, 500, 414});
  标签->mouse_filter = MouseFilter::Ignore;
  头像_ = 加<eng::TextureRect>(*标签, "单位头像", {28, 10, 96, 96});
  头像_->stretch = eng::TextureRect::Stretch::KeepAspectCentered;
  struct 位置 {
    const char* 标题;
    const char* 标签;
    Rect2 r;
  };
  const 位置 行[] = {
      {"", "角色名", {140, 8, 200, 30}},        {"境界", "当前境界", {140, 44, 120, 26}},
      {"门派", "门派", {300, 44, 180, 26}},      {"攻击", "攻击力", {140, 76, 120, 26}},
      {"灵石", "灵石", {300, 76, 180, 26}},      {"修为", "修为", {70, 150, 120, 26}},
      {"瓶颈", "修为瓶颈", {250, 150, 120, 26}}, {"寿命", "寿命", {70, 184, 120, 26}},
      {"寿元", "寿命上限", {250, 184, 120, 26}},
  };
  for (const 位置& p : 行) {
    // A row with an empty title gets no title label. The others get one 44 to the left of the
    // value: 修为 at x 70 has its title at 26. The prefix 标题 keeps its name different from the value
    // label, which is looked up by name.
    if (*p.标题) 文字(*标签, std::string("标题") + p.标签, {p.r.position.x - 44, p.r.position.y, 44, p.r.size.y}, 14, k浅墨)->text = p.标题;
    文字(*标签, p.标签, p.r, std::string_view(p.标签) == "角色名" ? 20 : 15);
  }
  文字(*标签, "标题血量", {26, 224, 44, 26}, 14, k浅墨)->text = "气血";
  for (int i = 0; i < 5; ++i) {
    auto* h = 加<eng::TextureRect>(*标签, "血量" + std::to_string(i + 1), {70 + float(i) * 22, 228, 18, 18});
    h->texture = 图区(art::icon("生命"));
    h->stretch = eng::TextureRect::Stretch::KeepAspectCentered;
    血量图标_[size_t(i)] = h;
  }
  文字(*标签, "血量", {190, 224, 120, 26}, 15);
  for (int i = 0; i < 4; ++i) {
    const float x = 20 + float(i) * 110;
    // These share the names of the hover table; ready() hides them until the pointer enters a
    // frame.
    文字(*标签, 装备[i][1], {x, 340, 100, 24}, 13)->h_align = eng::HAlign::Center;
    文字(*标签, std::string(装备[i][1]) + "值", {x, 362, 100, 24}, 13)->h_align = eng::HAlign::Center;
  }
  auto* 指引 = 加<Control>(*页1, "标签指引", {0, 0, 500, 414});
  指引->mouse_filter = MouseFilter::Ignore;
  const char* 星名[5] = {"一星", "二星", "三星", "四星", "五星"};
  for (int i = 0; i < 5; ++i) {
    auto* s = 加<eng::TextureRect>(*指引, 星名[i], {140 + float(i) * 22, 110, 18, 18});
    s->texture = 图区(art::rating_star(true));
    s->stretch = eng::TextureRect::Stretch::KeepAspectCentered;
    星_[size_t(i)] = s;
  }
  文字(*指引, "战斗力值", {260, 106, 200, 26}, 15);
  // Hover frames over what they explain.
  const Rect2 框[] = {{40, 300, 36, 36}, {150, 300, 36, 36}, {260, 300, 36, 36}, {370, 300, 36, 36},
                      {70, 224, 110, 26}, {140, 106, 110, 26}};
  // 框 is paired with k悬停 by position, so both need the same order and length. The first rectangle
  // belongs to 武器框 and the last to 战斗力值框.
  for (size_t i = 0; i < std::size(k悬停); ++i) {
    auto* f = 加<Control>(*页1, k悬停[i].框, 框[i]);
    f->mouse_filter = MouseFilter::Pass;
    const std::string name = k悬停[i].框;
    f->mouse_entered.connect(this, [this, name] { 悬停(name, true); });
    f->mouse_exited.connect(this, [this, name] { 悬停(name, false); });
  }

  // ---- page two
  第二页_ = 加<Control>(*box, "单位信息面板02", {0, 56, 500, 414});
  第二页_->mouse_filter = MouseFilter::Ignore;
  auto* 标签2 = 加<Control>(*第二页_, "标签2", {0, 0, 500, 414});
  标签2->mouse_filter = MouseFilter::Ignore;
  const 位置 行2[] = {
      {"职位", "职位", {80, 6, 150, 26}},     {"性格", "性格", {300, 6, 170, 26}},
      {"道号", "道号", {80, 36, 150, 26}},     {"灵根", "灵根", {300, 36, 170, 26}},
      {"行为", "正在行为", {80, 66, 390, 26}}, {"道心", "道心", {80, 96, 390, 44}},
  };
  for (const 位置& p : 行2) {
    文字(*标签2, std::string("标题") + p.标签, {p.r.position.x - 50, p.r.position.y, 50, 26}, 14, k浅墨)->text = p.标题;
    auto* l = 文字(*标签2, p.标签, p.r, 15);
    // Only 道心 may wrap; its box is 44 high where the others have 26.
    l->autowrap = std::string_view(p.标签) == "道心";
  }
  经历_ = 加<eng::RichTextLabel>(*标签2, "经历", {24, 150, 452, 250});
  经历_->font_size = 14;
  经历_->default_color = k墨色;
  经历_->set_scroll_following(true);

  // The clip opens the panel on page one and fades the box in.
  eng::Animation a;
  a.name = "单位信息动画";
  a.length = 0.25;
  a.tracks.push_back(eng::Track::visible(static_cast<eng::Node*>(this), {{0.0, true}}));
  a.tracks.push_back(eng::Track::visible(static_cast<eng::Node*>(第一页_), {{0.0, true}}));
  a.tracks.push_back(eng::Track::visible(static_cast<eng::Node*>(第二页_), {{0.0, false}}));
  // Both pages are children of the box, so fading the box alone fades everything the player sees.
  a.tracks.push_back(eng::Track::modulate(static_cast<eng::Node*>(底板_), {{0.0, {1, 1, 1, 0}}, {0.25, {1, 1, 1, 1}}}));
  动画_->add_animation(std::move(a));
}

void 单位信息面板::ready() {
  set_process(true);
  隐藏菜单();
  // The info tool finds the panel through this group. Outside it, a press on a cultivator would
  // open nothing.
  add_to_group("单位信息节点");
  // Filling the panel changes only the text of these labels, so they have to start hidden here and
  // are then switched by 悬停.
  for (const 悬停行& h : k悬停)
    for (const char* n : h.标签)
      if (n)
        if (auto* l = 标签(n)) l->visible = false;
  设置星数(0);
}

void 单位信息面板::process(double) {
  const eng::Vec2 screen = eng::canvas().surface_size();
  // The layout is redone only when the canvas size differs from the last one handled.
  if (screen == laid_out_for_) return;
  laid_out_for_ = screen;
  居中铺满(*this, *底板_, screen);
}

// Gives nullptr when the name is absent or belongs to a node that isn't a label, so callers test
// the result. The search starts at the box, while 部件 starts at the panel itself and also reaches
// the box and the animation nodes.
eng::Label* 单位信息面板::标签(std::string_view 名称) const { return dynamic_cast<eng::Label*>(底板_->find_child(名称)); }
Control* 单位信息面板::部件(std::string_view 名称) const { return dynamic_cast<Control*>(find_child(名称)); }

void 单位信息面板::显示菜单() {
  visible = true;
  第一页_->visible = true;
  第二页_->visible = false;
}

void 单位信息面板::隐藏菜单() {
  visible = false;
  第一页_->visible = false;
  第二页_->visible = false;
}

void 单位信息面板::接收单位参数(const 面板字典& 参数字典) {
  if (Lan* lan = Lan::instance()) lan->进入ui = true;
  动画_->play("单位信息动画");
  显示菜单();  // the clip's first frame, also when it was still running from the last press

  // The panel works on its own copy from here on, which is why the display stays a snapshot.
  当前单位数据 = 参数字典;
  for (const 标签行& r : k第一页)
    if (auto* l = 标签(r.标签)) l->text = 面板取文本(当前单位数据, r.键);
  for (const 标签行& r : k第二页)
    if (auto* l = 标签(r.标签)) l->text = 面板取文本(当前单位数据, r.键);

  // The region and the texture are both reset first, so a payload without a portrait doesn't keep
  // the previous unit's picture. The region is read before the texture because the texture is
  // built with it.
  单位头像裁剪区域 = {};
  if (auto it = 当前单位数据.find("角色矩形"); it != 当前单位数据.end())
    if (auto* r = std::get_if<Rect2>(&it->second)) 单位头像裁剪区域 = *r;
  头像_->texture = {};
  if (auto it = 当前单位数据.find("角色头像"); it != 当前单位数据.end())
    if (auto* p = std::get_if<面板图像>(&it->second)) 头像_->texture = {p->贴图, 单位头像裁剪区域};

  单位境界 = 面板取文本(当前单位数据, "当前境界");
  百分比血量 = static_cast<int>(面板取数(当前单位数据, "血量百分比", 0));
  单位星级值 = 面板取数(当前单位数据, "单位战力", 0);
  // Filled apart from the tables because of its suffix.
  if (auto* l = 标签("战斗力值")) l->text = 面板取文本(当前单位数据, "单位战力") + " 战力值";
  // Both updates read the fields set just above, so they must come last. A 筑基 unit with a power of
  // 235 passes 200, 215 and 230 but not 260, and shows 3 stars.
  更新血量图标();
  更新星级();
}

void 单位信息面板::接收单位经历(const std::vector<std::string>& 日志记录数组) {
  // The line break goes before each entry but the first, so none trails at the end. An empty list
  // gives an empty text and so clears the log of the unit shown before.
  std::string all;
  for (size_t i = 0; i < 日志记录数组.size(); ++i) {
    if (i) all += '\n';
    all += 日志记录数组[i];
  }
  经历_->set_text(all);
}

void 单位信息面板::更新血量图标() {
  const int n = 血量图标数(百分比血量);
  for (int i = 0; i < 5; ++i) 血量图标_[size_t(i)]->visible = i < n;
}

void 单位信息面板::更新星级() {
  const int k = 星级(单位境界, 单位星级值);
  if (k < 0) {
    // No cultivator has such a realm; the stars stay as they were.
    std::fprintf(stderr, "未知境界: %s\n", 单位境界.c_str());
    // Passing -1 on to 设置星数 would hide all five stars.
    return;
  }
  设置星数(k);
}

void 单位信息面板::设置星数(int k) {
  for (int i = 0; i < 5; ++i) 星_[size_t(i)]->visible = i < k;
}

// Counts the stars' own flags, so the result holds even while the panel or page one is hidden.
int 单位信息面板::显示星数() const {
  int n = 0;
  for (auto* s : 星_) n += s->visible;
  return n;
}

int 单位信息面板::显示血量图标数() const {
  int n = 0;
  for (auto* s : 血量图标_) n += s->visible;
  return n;
}

void 单位信息面板::_on_关闭_pressed() {
  // The panel closes even when there is no Lan. The last payload is kept; closing only hides.
  if (Lan* lan = Lan::instance()) {
    lan->进入ui = false;
    lan->鼠标退出();
  }
  隐藏菜单();
}

void 单位信息面板::_on_单位信息01_pressed() {
  visible = true;
  第一页_->visible = true;
  第二页_->visible = false;
}

// Switching tabs changes visibility alone, since both pages were filled when the snapshot arrived.
void 单位信息面板::_on_单位信息02_pressed() {
  visible = true;
  第一页_->visible = false;
  第二页_->visible = true;
}

// An unknown frame name matches no row and changes nothing. Entering 武器框 shows both the weapon's
// name and its value, and leaving hides both.
void 单位信息面板::悬停(std::string_view 框, bool 进入) {
  for (const 悬停行& h : k悬停) {
    if (框 != h.框) continue;
    for (const char* n : h.标签)
      if (n)
        if (auto* l = 标签(n)) l->visible = 进入;
  }
}

}  // namespace game
