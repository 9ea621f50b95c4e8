/*
 * Makes a small cat wander about the interface, strolling to a random spot and then idling. A slow
 * timer picks the next idle clip and starts a walk if the cat stands still; a fast one moves it
 * and chooses the clip to play. The clips hold no pictures: their one method key hands a name to
 * show(), process() steps through that name's sheet and draw() paints the frame.
 */
#include "game/ui/cat.h"

#include <cmath>

#include "art/sprites.h"
#include "engine/canvas.h"
#include "engine/draw.h"
#include "engine/tree.h"
#include "game/world/textures.h"

namespace game {

namespace {
const art::SpriteSheet& sheet_of(std::string_view clip) {
  if (clip == "移动右" || clip == "移动左") return art::cat(art::CatClip::Walk);
  if (clip == "喵叫") return art::cat(art::CatClip::Meow);
  if (clip == "睡眠") return art::cat(art::CatClip::Sleep);
  if (clip == "躺卧1") return art::cat(art::CatClip::Lie);
  // 舔毛1 lands here, and so does a name that matches nothing, the empty one included.
  return art::cat(art::CatClip::Lick);
}
}  // namespace

猫动效::猫动效() : eng::Control("猫") {
  mouse_filter = MouseFilter::Ignore;
  const art::SpriteSheet& s = art::cat(art::CatClip::Walk);
  rect.size = {s.frame_w * 绘制倍数, s.frame_h * 绘制倍数};
  // The player holds the clips by name; each one just tells the cat which picture to show.
  auto* holder = make_child<eng::Node>("背包动效");
  auto* player = holder->make_child<eng::AnimationPlayer>("背包动效动画");
  for (std::string_view name : {"移动右", "移动左", "舔毛1", "喵叫", "睡眠", "躺卧1"}) {
    eng::Animation a;
    a.name = std::string(name);
    a.length = sheet_of(name).length_seconds();
    a.loop = true;
    std::string clip(name);
    a.tracks.push_back(eng::Track::method(eng::TrackTarget(static_cast<eng::Node*>(this)),
                                          {{0.0, [clip](eng::Node& n) {
                                              if (auto* c = dynamic_cast<猫动效*>(&n)) c->show(clip);
                                            }}}));
    player->add_animation(std::move(a));
  }
  make_child<eng::Timer>("移动定时", 6.0, false, true);
  make_child<eng::Timer>("动效定时", 1.0 / 60.0, false, true);
}

float 猫动效::centre_x() const { return 中心位置 ? 中心位置->rect.position.x : x(); }

void 猫动效::ready() {
  get<eng::Timer>("移动定时")->timeout.connect(this, [this] { _on_移动定时_timeout(); });
  get<eng::Timer>("动效定时")->timeout.connect(this, [this] { _on_动效定时_timeout(); });
  set_process(true);
  开始移动();
}

void 猫动效::开始移动() {
  eng::Random& rng = tree()->rng();
  const float c = centre_x();
  目标位置 = static_cast<float>(rng.randf_range(c - 200.0, c + 200.0));
  // A target less than 10 away gives no visible walk: with c and x() at 500, a roll of 504 becomes
  // 600 or 400.
  if (std::abs(目标位置 - x()) < 10) 目标位置 = rng.randf() > 0.5 ? c + 100 : c - 100;
  是否正在移动 = true;
}

void 猫动效::_on_移动定时_timeout() {
  // Drawn even in mid-walk; the pick shows once the cat has arrived.
  随机动画 = std::string(空闲动画列表[tree()->rng().pick(空闲动画列表.size())]);
  if (!是否正在移动) 开始移动();
}

void 猫动效::_on_动效定时_timeout() {
  auto* player = get<eng::AnimationPlayer>("背包动效/背包动效动画");
  if (!是否正在移动) {
    if (player && player->has_animation(随机动画)) player->play(随机动画);
    return;
  }
  const float d = 目标位置 - x();
  const float dir = d > 0 ? 1.f : d < 0 ? -1.f : 0.f;
  const char* clip = dir > 0 ? "移动右" : "移动左";
  if (player && player->has_animation(clip)) player->play(clip);
  速度x = dir * 移动速度;
  if (std::abs(d) <= 到达容差) {
    速度x = 0;
    // 目标位置 is meant for the cat's middle, so half the width comes off; the zeroed speed keeps the
    // step below from moving it on.
    rect.position.x = 目标位置 - rect.size.x * 0.5f;
    是否正在移动 = false;
  }
  rect.position.x += 速度x / 60.0f;
}

void 猫动效::show(std::string_view clip) {
  // A looping clip calls this again on each pass; without the early return the picture would jump
  // back to frame 0.
  if (shown_ == clip) return;
  shown_ = std::string(clip);
  frame_ = 0;
  frame_time_ = 0;
}

void 猫动效::process(double dt) {
  const art::SpriteSheet& s = sheet_of(shown_);
  if (s.fps <= 0 || s.frames <= 1) return;
  frame_time_ += dt;
  const double per = 1.0 / s.fps;
  // Leftover time carries over: at 10 fps a dt of 0.25 advances two frames and keeps 0.05.
  while (frame_time_ >= per) {
    frame_time_ -= per;
    frame_ = (frame_ + 1) % s.frames;
  }
}

void 猫动效::draw(eng::DrawContext& dc) {
  const art::SpriteSheet& s = sheet_of(shown_);
  const eng::Rect2 r = global_rect();
  const eng::Rect2 src{float(s.frame_w * (frame_ % std::max(1, s.frames))), 0, float(s.frame_w), float(s.frame_h)};
  // Both directions share the walk sheet, so only the leftward clip sets the last argument.
  dc.canvas.draw_texture(贴图(s.image), src, r, dc.tint, shown_ == "移动左");
}

}  // namespace game
