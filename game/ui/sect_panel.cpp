/*
 * Builds the sect panel in code and fills it from payloads. The constructor names the nodes, and
 * later calls reach most labels by the same path strings, so a renamed node must change in both
 * places. 接收门派参数 opens the panel and fills the figures and the war list; 接收门派经历 replaces the
 * chronicle without opening anything. Closing takes two steps: the button starts the fade, and the
 * end of that clip calls 鼠标退出 on Lan.
 */
#include "game/ui/sect_panel.h"

#include <cmath>

#include "art/sprites.h"
#include "engine/services.h"
#include "game/ui/numerals.h"
#include "game/ui/panel_kit.h"
#include "game/world/textures.h"
#include "game/world/lan.h"

namespace game {

using eng::Color;
using eng::Control;
using eng::Rect2;

namespace {

// A row of the box: a caption, a value label 标签2 and, for two rows, a second value 标签4.
struct 行 {
  const char* 节点;
  const char* 标题;
  const char* 标题4;  // caption of 标签4, nullptr when the row has none
  float y;
};
constexpr 行 k行[] = {
    {"门派2", "门派人数", "宗门规模", 56}, {"练气2", "练气", nullptr, 90},  {"筑基2", "筑基", nullptr, 118},
    {"金丹2", "金丹", nullptr, 146},        {"元婴2", "元婴", nullptr, 174}, {"化神2", "化神", nullptr, 202},
    {"门派资源2", "门派资源", "资源上限", 236},
};

// Payload keys shown as numerals, and where.
struct 数字行 {
  const char* 路径;
  const char* 键;
};
// Each path must be a node of k行 plus one of its labels. 门派资源 and 门派等级 are not listed because they
// are shown as plain text, where a missing key reads "0" and not 零.
constexpr 数字行 k数字[] = {
    {"门派2/标签2", "门派人数"}, {"练气2/标签2", "练气"},     {"筑基2/标签2", "筑基"}, {"金丹2/标签2", "金丹"},
    {"元婴2/标签2", "元婴"},     {"化神2/标签2", "化神"},     {"门派资源2/标签4", "门派等级上限"},
};

// A count as numerals: whole numbers and reals (rounded); anything else, or a missing key, is 零.
std::string 数字文本(const 面板字典& d, std::string_view key) {
  auto it = d.find(key);
  if (it == d.end()) return "零";
  if (auto* n = std::get_if<int64_t>(&it->second)) return 转换为带单位简体中文(*n);
  // The finite test comes before llround, which has no meaningful result for NaN or infinity. 2.6
  // becomes 3 and reads 三.
  if (auto* r = std::get_if<double>(&it->second); r && std::isfinite(*r))
    return 转换为带单位简体中文(static_cast<int64_t>(std::llround(*r)));
  return "零";
}

}  // namespace

势力详情面板::势力详情面板() : Control("势力详情面板") {
  rect = {0, 0, 1280, 720};
  mouse_filter = MouseFilter::Ignore;
  visible = false;

  auto* screen = 加<eng::ColorRect>(*this, "势力面板屏蔽框", {0, 0, 1280, 720});
  screen->color = Color{0, 0, 0, 0.45f};
  auto* box = 加<eng::Panel>(*this, "底板", {340, 80, 600, 540});
  box->style = 图框(art::PanelStyle::Paper);
  底板_ = box;

  auto* 背景板 = 加<Control>(*box, "背景板", {0, 10, 600, 40});
  背景板->mouse_filter = MouseFilter::Ignore;
  auto* 名称 = 文字(*背景板, "门派名称", {0, 0, 600, 40}, 24);
  名称->h_align = eng::HAlign::Center;

  for (const 行& r : k行) {
    auto* row = 加<Control>(*box, r.节点, {30, r.y, 300, 26});
    row->mouse_filter = MouseFilter::Ignore;
    文字(*row, "标签1", {0, 0, 90, 26}, 15, k浅墨)->text = r.标题;
    文字(*row, "标签2", {92, 0, 110, 26}, 16);
    if (r.标题4) {
      // Widened because 标签4 reaches x 492 in the row; the narrow rows end at x 330 of the box,
      // where the war list begins.
      row->rect.size.x = 540;
      文字(*row, "标签3", {250, 0, 90, 26}, 15, k浅墨)->text = r.标题4;
      文字(*row, "标签4", {342, 0, 150, 26}, 16);
    }
  }

  文字(*box, "宣战标题", {330, 90, 240, 26}, 15, k浅墨)->text = "交战宗门";
  for (int i = 0; i < 8; ++i) {
    // Two columns of four: i = 5 is column 1, row 2, so x 450 and y 174. The last row ends at y
    // 228, above the treasury row at 236.
    auto* slot = 加<Control>(*box, "宣战门派" + std::to_string(i + 1),
                             {330 + float(i % 2) * 120, 118 + float(i / 2) * 28, 118, 26});
    slot->mouse_filter = MouseFilter::Ignore;
    auto* l = 文字(*slot, "标签2", {0, 0, 118, 26}, 14, Color{0.6f, 0.1f, 0.08f, 1});
    宣战门派标签列表[size_t(i)] = l;
  }

  auto* 详情 = 加<eng::RichTextLabel>(*box, "宣战及停战详情", {30, 276, 540, 240});
  详情->font_size = 14;
  详情->default_color = k墨色;
  详情->set_scroll_following(true);

  auto* close = 加<eng::Button>(*box, "势力面板关闭按钮", {box->rect.size.x - 44, 14, 30, 30});
  close->icon = 图区(art::close_button());
  close->flat = true;
  close->button_down.connect(this, [this] { _on_势力面板关闭按钮_button_down(); });

  动画_ = make_child<eng::AnimationPlayer>("势力详情面板动画");
  eng::Animation show;
  show.name = "显示势力详情面板";
  show.length = 0.25;
  show.tracks.push_back(eng::Track::visible(static_cast<eng::Node*>(this), {{0.0, true}}));
  show.tracks.push_back(eng::Track::modulate(static_cast<eng::Node*>(this), {{0.0, {1, 1, 1, 0}}, {0.25, {1, 1, 1, 1}}}));
  动画_->add_animation(std::move(show));
  eng::Animation hide;
  hide.name = "隐藏势力详情面板";
  hide.length = 0.2;
  hide.tracks.push_back(eng::Track::modulate(static_cast<eng::Node*>(this), {{0.0, {1, 1, 1, 1}}, {0.2, {1, 1, 1, 0}}}));
  // Hidden at 0.2 s, once the fade is complete; hiding at time 0 would leave no fade to see.
  hide.tracks.push_back(eng::Track::visible(static_cast<eng::Node*>(this), {{0.2, false}}));
  动画_->add_animation(std::move(hide));
  动画_->animation_finished.connect(this, [this](const std::string& n) { _on_势力详情面板动画_animation_finished(n); });
}

void 势力详情面板::ready() {
  set_process(true);
  add_to_group("势力详情节点");
  visible = false;
}

void 势力详情面板::process(double) {
  const eng::Vec2 screen = eng::canvas().surface_size();
  // The layout is redone just when the window size changes. At 1280 by 720 the box goes to (340,
  // 90), replacing the y of 80 from the constructor.
  if (screen == laid_out_for_) return;
  laid_out_for_ = screen;
  居中铺满(*this, *底板_, screen);
}

eng::Label* 势力详情面板::标签(std::string_view 路径) const { return 底板_->get<eng::Label>(路径); }
eng::RichTextLabel* 势力详情面板::详情() const { return 底板_->get<eng::RichTextLabel>("宣战及停战详情"); }

void 势力详情面板::接收门派参数(const 面板字典& 参数字典) {
  动画_->play("显示势力详情面板");
  visible = true;  // the clip's first frame, also when it was still running
  当前门派数据 = 参数字典;
  if (auto* l = 标签("背景板/门派名称")) l->text = 面板取文本(当前门派数据, "门派名");
  for (const 数字行& r : k数字)
    if (auto* l = 标签(r.路径)) l->text = 数字文本(当前门派数据, r.键);
  if (auto* l = 标签("门派资源2/标签2")) l->text = 面板取文本(当前门派数据, "门派资源");
  if (auto* l = 标签("门派2/标签4")) l->text = 面板取文本(当前门派数据, "门派等级");

  // A missing key leaves this empty, which blanks all eight labels; a value that is not a list
  // becomes a single entry holding its text.
  std::vector<std::string> 列表;
  if (auto it = 当前门派数据.find("宣战与停战列表"); it != 当前门派数据.end()) {
    if (auto* l = std::get_if<std::vector<std::string>>(&it->second)) 列表 = *l;
    else 列表 = {面板文本(it->second)};
  }
  更新宣战列表显示(列表);
}

void 势力详情面板::更新宣战列表显示(const std::vector<std::string>& 宣战列表) {
  // Cleared first, or names from a longer earlier list would stay: when two names follow five,
  // slots three to five must end up empty.
  for (eng::Label* l : 宣战门派标签列表) l->text.clear();
  for (size_t i = 0; i < std::min<size_t>(宣战列表.size(), 8); ++i) 宣战门派标签列表[i]->text = 宣战列表[i];
}

void 势力详情面板::接收门派经历(const std::vector<std::string>& 日志记录数组) {
  eng::RichTextLabel* box = 详情();
  if (!box) return;
  std::string all;
  for (size_t i = 0; i < 日志记录数组.size(); ++i) {
    // The break goes before each entry but the first, so no empty line trails the text.
    if (i) all += '\n';
    all += 日志记录数组[i];
  }
  box->set_text(all);
}

void 势力详情面板::_on_势力面板关闭按钮_button_down() {
  // The flag drops at the press, while 鼠标退出 waits for the end of the fade.
  if (Lan* lan = Lan::instance()) lan->进入ui = false;
  动画_->play("隐藏势力详情面板");
}

void 势力详情面板::_on_势力详情面板动画_animation_finished(const std::string& 动画名) {
  // Both clips report here; without this test the end of the opening fade would call 鼠标退出 while
  // the panel is on show.
  if (动画名 != "隐藏势力详情面板") return;
  if (Lan* lan = Lan::instance()) lan->鼠标退出();
}

}  // namespace game
