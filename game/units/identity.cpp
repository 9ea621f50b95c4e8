// Who a cultivator is: its name from three character tables, the rename box, the Dao title it takes at
// 金丹, the Dao-heart verse it finds at 元婴, and the faces and work icons above its head.

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/draw.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "engine/utf8.h"
#include "game/ui/layers.h"
#include "game/units/cultivator.h"

namespace game {

namespace {
std::string_view 抽取(eng::SceneTree* t, 字表 table) {
  if (table.empty() || !t) return {};
  return table[t->rng().pick(table.size())];
}

// A name as typed into the box: line breaks and other control characters out, at most 最大字数
// characters. Everything else, "%" included, stays as typed.
std::string 整理名字(std::string_view typed) {
  std::string clean = eng::utf8::remove_controls(typed);
  return std::string(eng::utf8::truncate(clean, 改名输入框::最大字数));
}
}  // namespace

// ---- the name -------------------------------------------------------------------------------------------

void Unit::随机姓名() {
  eng::SceneTree* t = tree();
  std::string name;
  name += 抽取(t, 档案().姓);
  name += 抽取(t, 档案().前名);
  name += 抽取(t, 档案().后名);
  角色名 = std::move(name);
  if (节点.输入框) 节点.输入框->text = 角色名;
}

void Unit::_on_输入框_text_submitted(const std::string& 新名) {
  const std::string name = 整理名字(新名);
  if (eng::utf8::is_blank_only(name)) {
    if (节点.输入框) 节点.输入框->text = 角色名;
    return;
  }
  const std::string old = 角色名;
  角色名 = name;
  if (节点.输入框) {
    节点.输入框->text = 角色名;
    节点.输入框->释放焦点();
  }
  // The names are joined in as text: a "%" in a name is a character of the name and nothing more.
  添加日志("昔名「" + old + "」已弃，今名「" + 角色名 + "」新生。");
}

// ---- titles and verses ----------------------------------------------------------------------------------

void Unit::随机道号() {
  if (当前境界 != "金丹") return;
  eng::SceneTree* t = tree();
  std::string title;
  title += 抽取(t, 档案().前道号);
  title += 抽取(t, 档案().中道号);
  title += 抽取(t, 档案().后道号);
  角色道号 = std::move(title);
  添加日志("随着境界进入金丹，逐渐在修真界中有了自己的名号" + 角色道号);
}

void Unit::随机道心() {
  if (当前境界 != "元婴") return;
  道心 = std::string(抽取(tree(), 档案().道心列表));
  添加日志("修为臻至大成，感悟到了道心");
}

// ---- emotes and head icons -------------------------------------------------------------------------------

// One face in the bubble: the others are hidden, or the last one drawn would cover it.
void Unit::显示表情(size_t i) {
  for (size_t k = 0; k < 表情列表.size(); ++k) 表情列表[k]->visible = k == i;
}

void Unit::随机表情() {
  for (eng::CanvasItem* e : 表情列表) e->hide();
  if (表情列表.empty() || !tree()) return;
  显示表情(tree()->rng().pick(表情列表.size()));
}

void Unit::播放表情动画() {
  随机表情();
  if (节点.表情系统动画) 节点.表情系统动画->play("显示表情动画");
}

void Unit::播放高兴表情动画() {
  显示表情(0);  // the happy face alone, whatever the last random pick left on show
  if (节点.表情系统动画) 节点.表情系统动画->play("显示表情动画");
}

namespace {
// The scale each work routine gives its icon just before showing it.
struct 图标缩放行 {
  std::string_view 名;
  float 缩放;
};
constexpr 图标缩放行 k图标缩放[] = {
    {"种田", 0.35f}, {"挖矿", 0.4f}, {"丹炉", 0.3f}, {"炉子", 0.25f}, {"符箓", 0.3f},
    {"法阵", 0.3f},  {"御兽", 0.25f}, {"书籍", 0.5f}, {"令牌", 0.3f},
};
}  // namespace

float 头顶图标缩放(std::string_view 图标名) {
  for (const 图标缩放行& r : k图标缩放)
    if (r.名 == 图标名) return r.缩放;
  return 0;  // 购物: the market trip sets its own
}

void Unit::设置图标并播放动画(std::string_view 图标名) {
  if (节点.头顶图标) {
    节点.头顶图标->图标名 = std::string(图标名);
    节点.头顶图标->texture = 头顶图标贴图查找 ? 头顶图标贴图查找(图标名) : 头顶图标画(图标名);
    if (const float k = 头顶图标缩放(图标名); k > 0) 节点.头顶图标->scale = {k, k};
  }
  播放头顶图标动画();
}

void Unit::播放头顶图标动画() {
  if (节点.表情系统动画) 节点.表情系统动画->play("头顶图标动画");
}

// ---- the rename box ---------------------------------------------------------------------------------------

改名输入框::改名输入框(eng::NodeName name) : Node2D(std::move(name)) { over_layer = 界面层; }

void 改名输入框::获得焦点() {
  if (tree()) tree()->set_focus(this);
}

void 改名输入框::释放焦点() {
  if (有焦点()) tree()->set_focus(nullptr);
}

bool 改名输入框::有焦点() const { return tree() && tree()->focused_node() == this; }

void 改名输入框::输入文字(std::string_view typed) {
  text += eng::utf8::remove_controls(typed);
  text = std::string(eng::utf8::truncate(text, 最大字数));
}

void 改名输入框::退格() {
  if (text.empty()) return;
  text.erase(eng::utf8::prev(text, text.size()));
}

void 改名输入框::提交() {
  const std::string submitted = text;  // a handler may rewrite the box
  text_submitted.emit(submitted);
}

namespace {
int 字号像素(float zoom) { return std::max(1, static_cast<int>(std::lround(改名输入框::字号 * zoom))); }
}  // namespace

eng::Rect2 改名输入框::框(eng::Vec2 c, float zoom, float text_width) {
  const float pad = 3 * zoom;
  const float w = std::max(最小宽度 * zoom, text_width + 2 * pad + 2 * zoom), h = 高度 * zoom;
  return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

eng::Rect2 改名输入框::text_rect() const {
  const eng::Camera2D* cam = tree() ? eng::current_camera(*tree()) : nullptr;
  const float zoom = cam ? cam->effective_zoom() : 1.f;
  const eng::Vec2 c = cam ? cam->world_to_screen(global_position()) : global_position();
  return 框(c, zoom, eng::canvas().measure_text(text + 组字, 字号像素(zoom)).x);
}

bool 改名输入框::keeps_focus() const {
  for (const eng::Node* n = parent(); n; n = n->parent())
    if (const auto* u = dynamic_cast<const Unit*>(n)) {
      if (u->离世 != 离世状态::在世) return false;
      break;
    }
  // Wholly outside the view: the player types into a box he cannot see, and the camera's keys are dead.
  const eng::Camera2D* cam = tree() ? eng::current_camera(*tree()) : nullptr;
  return !cam || eng::Rect2{{0, 0}, cam->viewport_size}.intersects(text_rect());
}

void 改名输入框::draw(eng::DrawContext& dc) {
  const int size = 字号像素(dc.zoom);
  const eng::Vec2 ts = dc.canvas.measure_text(text, size);
  const eng::Vec2 cs = 组字.empty() ? eng::Vec2{} : dc.canvas.measure_text(组字, size);
  const float pad = 3 * dc.zoom;
  const eng::Vec2 c = dc.to_screen(eng::Vec2{});
  const eng::Rect2 box = 框(c, dc.zoom, ts.x + cs.x);
  const eng::Color ink = eng::Color{0.12f, 0.09f, 0.06f, 1} * dc.tint;
  dc.canvas.draw_rect(box, eng::Color{0.98f, 0.95f, 0.86f, 0.95f} * dc.tint, true);
  dc.canvas.draw_rect(box, eng::Color{0.35f, 0.25f, 0.15f, 1} * dc.tint, false);
  const eng::Vec2 at{box.position.x + pad, c.y - ts.y * 0.5f};
  eng::TextStyle st;
  st.size = size;
  st.color = ink;
  if (!text.empty()) dc.canvas.draw_text(at, text, st);
  if (!组字.empty()) {
    // The composition stands after the text, underlined, until the input method types it.
    const eng::Vec2 ca{at.x + ts.x, c.y - cs.y * 0.5f};
    dc.canvas.draw_text(ca, 组字, st);
    const float y = ca.y + cs.y;
    dc.canvas.draw_line({ca.x, y}, {ca.x + cs.x, y}, ink, std::max(1.f, dc.zoom * 0.4f));
  }
  if (有焦点()) {
    const float x = at.x + ts.x + cs.x + dc.zoom;
    dc.canvas.draw_line({x, box.position.y + 2 * dc.zoom}, {x, box.end().y - 2 * dc.zoom}, ink,
                        std::max(1.f, dc.zoom * 0.6f));
  }
}

void 改名输入框::text_input(eng::InputEvent& ev) {
  switch (ev.type) {
    case eng::InputEvent::Type::Text:
      组字.clear();
      输入文字(ev.text);
      return;
    case eng::InputEvent::Type::Compose:
      组字 = eng::utf8::remove_controls(ev.text);
      return;
    case eng::InputEvent::Type::Key:
      if (ev.key == eng::Key::Backspace) 退格();
      else if (ev.key == eng::Key::Enter) 提交();
      else if (ev.key == eng::Key::Escape) 释放焦点();
      return;
    default:
      return;
  }
}

}  // namespace game
