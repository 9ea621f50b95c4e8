#include "game/prototypes/ascension_card.h"

#include <algorithm>

#include "art/sprites.h"
#include "engine/camera.h"
#include "engine/tree.h"
#include "game/world/textures.h"
#include "game/world/lan.h"

namespace game::原型 {

namespace {
// The card's words: a title, then one line for each of the later stages.
struct 文案行 {
  const char* 名;
  const char* 文本;
  float 字号, y;
  eng::Color 颜色;
};
constexpr eng::Color k金{1.f, 0.86f, 0.45f, 1}, k白{0.98f, 0.96f, 0.9f, 1};
constexpr std::array<文案行, 3> k文案 = {{
    {"标题", "渡劫成功", 18, 22, k金},  // over the dark peaks, below the light
    {"第二行", "雷劫散尽，肉身化霞，元神不灭", 9, 44, k白},
    {"第三行", "紫气东来，白日飞升，位列仙班", 9, 60, k白},
}};
}  // namespace

void 卡片文字::draw(eng::DrawContext& dc) {
  if (文本.empty()) return;
  const eng::Vec2 c = dc.to_screen(eng::Vec2{});
  const float k = (dc.to_screen(eng::Vec2{1, 0}) - c).length();  // screen pixels per background pixel
  const int size = std::max(8, int(字号 * k + 0.5f));
  const eng::Vec2 ts = dc.canvas.measure_text(文本, size);
  eng::TextStyle st;
  st.size = size;
  st.color = 颜色 * dc.tint;
  dc.canvas.draw_text(c - ts * 0.5f, 文本, st);
}

渡劫成功::渡劫成功() : eng::CanvasLayer("渡劫成功") {
  layer = 20;  // above the world and its interface
  背景 = make_child<eng::Sprite2D>("背景");
  const eng::Image& pic = art::ascension_backdrop();
  背景->texture = 贴图(pic);
  背景->centered = true;
  背景图片尺寸 = {float(pic.width), float(pic.height)};
  文案总节点 = 背景->make_child<eng::Node2D>("文案总节点");
  for (size_t i = 0; i < k文案.size(); ++i) {
    const 文案行& l = k文案[i];
    auto* line = 文案总节点->add_child(std::make_unique<卡片文字>(l.名, l.文本, l.字号, l.颜色));
    line->position = {0, l.y};
    line->visible = i == 0;  // the later lines come with their stages
  }
  点击框 = make_child<eng::Button>("点击框");
  点击框->flat = true;
  点击框->pressed.connect(this, [this] { _on_点击框_pressed(); });
  点击框->mouse_entered.connect(this, [] {
    if (Lan* lan = Lan::instance()) lan->鼠标进入();
  });
  点击框->mouse_exited.connect(this, [] {
    if (Lan* lan = Lan::instance()) lan->鼠标退出();
  });
  开场动画 = make_child<eng::AnimationPlayer>("开场动画");
  加空片段(*开场动画, {"开场"}, k片段时长);
  渡劫动画 = make_child<eng::AnimationPlayer>("渡劫动画");
  // Each stage shows one more of the card's text: the first the card's text itself, the later ones a line.
  for (auto [名, 行] : {std::pair{"一阶段", "背景/文案总节点"}, std::pair{"二阶段", "背景/文案总节点/第二行"},
                        std::pair{"三阶段", "背景/文案总节点/第三行"}}) {
    eng::Animation stage;
    stage.name = 名;
    stage.length = k片段时长;
    stage.tracks.push_back(eng::Track::visible(行, {{0.0, true}}));
    渡劫动画->add_animation(std::move(stage));
  }
  结尾动画 = make_child<eng::AnimationPlayer>("结尾动画");
  加空片段(*结尾动画, {"结尾"}, k片段时长);
  开场动画->animation_finished.connect(this, [this](const std::string&) { _on_开场动画_animation_finished(); });
  结尾动画->animation_finished.connect(this, [this](const std::string&) { _on_结尾动画_animation_finished(); });
}

void 渡劫成功::ready() {
  if (const eng::Camera2D* cam = eng::current_camera(*tree())) 屏幕尺寸 = cam->viewport_size;
  铺满屏幕();
  文案总节点->visible = false;
  开场动画->play("开场");
}

void 渡劫成功::铺满屏幕() {
  const eng::Vec2 pic{std::max(背景图片尺寸.x, 1.f), std::max(背景图片尺寸.y, 1.f)};
  const float s = std::max(屏幕尺寸.x / pic.x, 屏幕尺寸.y / pic.y);
  背景->position = 屏幕尺寸 * 0.5f;
  背景->scale = {s, s};
  点击框->rect = {0, 0, 屏幕尺寸.x, 屏幕尺寸.y};
}

void 渡劫成功::shown_fields(eng::FieldArchive& ar) {
  ar.field("一完成", 一完成);
  ar.field("二完成", 二完成);
  ar.field("三完成", 三完成);
}

void 渡劫成功::_on_开场动画_animation_finished() { 播放阶段("一阶段", 1); }

eng::Task<> 渡劫成功::播放阶段(std::string 片段, int 阶段) {
  // A stage asked for while it already plays runs on; every wait for it ends at its one end.
  渡劫动画->play(片段);
  co_await 等待片段结束(*渡劫动画, 片段);
  if (阶段 == 1) 一完成 = true;
  if (阶段 == 2) {
    二完成 = true;
    一完成 = false;
  }
  if (阶段 == 3) {
    三完成 = true;
    二完成 = false;
  }
}

void 渡劫成功::_on_点击框_pressed() {
  if (一完成) {
    播放阶段("二阶段", 2);
  } else if (二完成) {
    播放阶段("三阶段", 3);
  } else if (三完成) {
    结尾动画->play("结尾");
    三完成 = false;
  }
}

}  // namespace game::原型
