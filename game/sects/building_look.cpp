/*
 * Assembles a building's pictures, name plate, flag and clips, and answers whether a press landed
 * on it. 搭建图层 must run before 搭建标牌与动画, because the construction clip's tracks point at the sprites
 * the first one makes. 应用势力 then colours the roof and picks the flag's picture, while showing and
 * hiding the flag is left to clips. The parts share one origin, which also places the rectangle
 * that 按中 tests.
 */
#include "game/sects/building_look.h"

#include <algorithm>
#include <cmath>

#include "engine/control.h"
#include "engine/draw.h"
#include "engine/tree.h"
#include "game/world/textures.h"

namespace game {

using eng::Color;
using eng::Vec2;

// ---- 1. faction identity ---------------------------------------------------------------------------

const std::array<势力身份, 8> 势力身份表 = {{
    {"一号势力主建筑", "一号势力建筑", "一号势力单位", "被一号势力宣战", "被一号势力和谈", Color::rgba8(0xe6, 0xb4, 0x22), 1},
    {"二号势力主建筑", "二号势力建筑", "二号势力单位", "被二号势力宣战", "被二号势力和谈", Color::rgba8(0xbc, 0x6c, 0x25), 2},
    {"三号势力主建筑", "三号势力建筑", "三号势力单位", "被三号势力宣战", "被三号势力和谈", Color::rgba8(0x9d, 0x4e, 0xdd), 3},
    {"四号势力主建筑", "四号势力建筑", "四号势力单位", "被四号势力宣战", "被四号势力和谈", Color::rgba8(0x3a, 0x86, 0xff), 4},
    {"五号势力主建筑", "五号势力建筑", "五号势力单位", "被五号势力宣战", "被五号势力和谈", Color::rgba8(0x00, 0x6d, 0x77), 5},
    // The demonic factions show flags 8 to 10, not 6 to 8.
    {"六号势力主建筑", "六号势力建筑", "六号势力单位", "被六号势力宣战", "被六号势力和谈", Color{0, 0.5f, 0.5f, 1}, 8},
    {"七号势力主建筑", "七号势力建筑", "七号势力单位", "被七号势力宣战", "被七号势力和谈", Color{0.6f, 0.2f, 0.8f, 1}, 9},
    {"八号势力主建筑", "八号势力建筑", "八号势力单位", "被八号势力宣战", "被八号势力和谈", Color{1, 0, 0.5f, 1}, 10},
}};

// Gives the row's place counted from 1, and 0 for a group not in the table. This is not the flag
// number: "六号势力建筑" gives 6 while its row shows flag 8.
int 建筑组势力号(std::string_view 建筑组) {
  for (size_t i = 0; i < 势力身份表.size(); ++i)
    if (势力身份表[i].建筑组 == 建筑组) return int(i) + 1;
  return 0;
}

// ---- 2. world text ---------------------------------------------------------------------------------

void 世界文字::draw(eng::DrawContext& dc) {
  if (text.empty()) return;
  // The text scales with the zoom: 字号 8 at zoom 1.5 is drawn at 12. Far out the rounding could
  // reach 0, so the size is held at 1 or more.
  const int size = std::max(1, static_cast<int>(std::lround(字号 * dc.zoom)));
  const Vec2 ts = dc.canvas.measure_text(text, size);
  eng::TextStyle st;
  st.size = size;
  st.color = 颜色 * dc.tint;
  // Multiplied by the tint as the fill is, so that the outline fades along with the letters.
  st.outline = Color{0, 0, 0, 0.8f} * dc.tint;
  dc.canvas.draw_text(dc.to_screen(Vec2{}) - ts * 0.5f, text, st);
}

// ---- 3. the look -----------------------------------------------------------------------------------

void 建筑外观::搭建图层(eng::Node2D& self, const art::BuildingArt& look) {
  const Vec2 origin = 原点(look);
  auto 图 = [&](const char* name, const eng::Image& img) {
    auto* s = self.make_child<eng::Sprite2D>(name);
    s->texture = 贴图(img);
    s->centered = false;
    // One shared offset for all three pictures puts the art's origin on the node's own, which
    // keeps roof, body and construction picture aligned.
    s->offset = -origin;
    return s;
  };
  建造建筑图包 = 图("建造建筑图包", look.construction);
  建造建筑图包->visible = false;
  建筑图包 = 图("建筑图包", look.body);
  屋顶 = 图("屋顶", look.roof);
  // Local coordinates, sized by the body picture alone. With origin (32, 48) and a 64 by 64 body
  // it runs from -32 to 32 across and from -48 to 16 down.
  点击区域 = {-origin, {float(look.body.width), float(look.body.height)}};
}

void 建筑外观::搭建标牌与动画(eng::Node2D& self, const art::BuildingArt& look) {
  const Vec2 origin = 原点(look);
  // The name plate; shown by the press clip.
  标签图包 = self.make_child<eng::Sprite2D>("标签图包");
  标签图包->texture = 贴图(art::name_plate().image);
  标签图包->position = Vec2{float(look.name_plate.x), float(look.name_plate.y)} - origin;
  标签图包->visible = false;
  建筑名 = 标签图包->make_child<世界文字>("建筑名", "", 8);

  // The faction flag; its picture comes with the faction.
  势力旗帜 = self.make_child<eng::AnimatedSprite2D>("势力旗帜");
  势力旗帜->position = Vec2{float(look.flag_pole.x), float(look.flag_pole.y)} - origin;
  势力旗帜->centered = false;
  势力旗帜->autoplay = "旗帜";
  势力旗帜->visible = false;

  eng::Node* me = &self;
  动画 = self.make_child<eng::AnimationPlayer>("动画");
  {
    eng::Animation a;
    a.name = "建造建筑";
    a.length = 1.2;
    // The swap sits on the last key: until the clip reaches 1.2 the construction picture stands in
    // for both body and roof.
    a.tracks.push_back(eng::Track::visible(建造建筑图包, {{0.0, true}, {1.2, false}}));
    a.tracks.push_back(eng::Track::visible(建筑图包, {{0.0, false}, {1.2, true}}));
    a.tracks.push_back(eng::Track::visible(屋顶, {{0.0, false}, {1.2, true}}));
    a.tracks.push_back(eng::Track::scale(建造建筑图包, {{0.0, {0.9f, 0.9f}}, {1.2, {1, 1}}}));
    动画->add_animation(std::move(a));
  }
  {
    // A press: the building bounces and its name shows for a moment.
    eng::Animation a;
    a.name = "点击动画";
    a.length = 2.0;
    // The bounce is over at 0.2; the rest of the clip only keeps the name plate up until its key
    // at 2.0.
    a.tracks.push_back(eng::Track::scale(me, {{0.0, {1, 1}}, {0.08, {1.06f, 0.94f}}, {0.2, {1, 1}}}));
    a.tracks.push_back(eng::Track::visible(标签图包, {{0.0, true}, {2.0, false}}));
    动画->add_animation(std::move(a));
  }
  // A player of its own, so that a press clip on 动画 does not cut the flag off. Showing and hiding
  // share this player, so one replaces the other.
  旗帜动画 = self.make_child<eng::AnimationPlayer>("旗帜动画");
  {
    eng::Animation a;
    a.name = "旗帜动画";
    a.length = 0.3;
    a.tracks.push_back(eng::Track::visible(势力旗帜, {{0.0, true}}));
    a.tracks.push_back(eng::Track::scale(势力旗帜, {{0.0, {1, 0.2f}}, {0.3, {1, 1}}}));
    旗帜动画->add_animation(std::move(a));
    eng::Animation h;
    h.name = "隐藏旗帜动画";
    h.length = 0.2;
    h.tracks.push_back(eng::Track::scale(势力旗帜, {{0.0, {1, 1}}, {0.2, {1, 0.2f}}}));
    // Hidden only once the shrink is done; the flag is left at a height of 0.2, where the showing
    // clip picks it up.
    h.tracks.push_back(eng::Track::visible(势力旗帜, {{0.2, false}}));
    旗帜动画->add_animation(std::move(h));
  }
  旗帜晃动 = self.make_child<eng::AnimationPlayer>("旗帜晃动");
  {
    eng::Animation a;
    a.name = "旗帜晃动动画";
    a.length = 2.0;
    a.loop = true;
    // Starts and ends at 0, so the loop closes without a jump; the swing reaches 0.05 radians to
    // either side.
    a.tracks.push_back(eng::Track::rotation(势力旗帜, {{0.0, 0.f}, {0.5, 0.05f}, {1.5, -0.05f}, {2.0, 0.f}}));
    旗帜晃动->add_animation(std::move(a));
  }
}

void 建筑外观::应用势力(const 势力身份& row) {
  屋顶->modulate = row.屋顶色;
  // Asked again on every check: the flag keeps waving when its picture is already the faction's.
  auto flag = 帧组(art::flag(row.旗帜), "旗帜");
  if (势力旗帜->frames != flag) {
    势力旗帜->set_frames(std::move(flag));
    势力旗帜->play("旗帜");
  }
}

void 建筑外观::显示旗帜() {
  旗帜动画->play("旗帜动画");
  旗帜晃动->play("旗帜晃动动画");
}

// Leaves the sway clip running, which goes unseen once the flag is hidden.
void 建筑外观::隐藏旗帜() { 旗帜动画->play("隐藏旗帜动画"); }

bool 建筑外观::按中(const eng::Node2D& self, const eng::InputEvent& ev) const {
  const bool 按下 = ev.type == eng::InputEvent::Type::MouseButton && ev.pressed && ev.button == eng::MouseButton::Left;
  if (!按下 || !self.is_visible_in_tree()) return false;
  eng::SceneTree* t = self.tree();
  // Two spaces are in play: the building is tested at the world point, the interface controls at
  // the raw event position. Without a mapping the event position serves as both.
  const Vec2 world = t->screen_to_world ? t->screen_to_world(ev.position) : ev.position;
  // Only the position is subtracted, not the scale, so the bounce of an earlier press does not
  // alter the clickable area.
  if (!点击区域.has_point(world - self.global_position())) return false;
  // Interface controls over the map (the toolbar, an open panel) take the press before the world.
  for (eng::Control* c : t->controls())
    if (c->mouse_filter == eng::Control::MouseFilter::Stop && c->is_visible_in_tree() && c->has_point(ev.position))
      return false;
  return true;
}

}  // namespace game
