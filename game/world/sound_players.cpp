#include "game/world/sound_players.h"

#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/animation.h"
#include "engine/input.h"
#include "engine/scene_archive.h"
#include "engine/services.h"
#include "engine/sprite.h"
#include "engine/tree.h"
#include "game/world/textures.h"

namespace game {

// ---- the sound player --------------------------------------------------------------------------

音频播放器::音频播放器(eng::NodeName name, eng::SoundRef clip, eng::Bus bus)
    : eng::Node(std::move(name)), 音频(std::move(clip)), 总线(bus) {}

void 音频播放器::play() {
  if (!音频) return;
  if (音频->loop && playing()) return;  // a loop already on runs on
  voice_ = eng::audio().play(音频, 总线, 音量分贝);
  ++plays_;
}

void 音频播放器::stop() {
  if (voice_) eng::audio().stop(voice_);
  voice_ = 0;
}

bool 音频播放器::playing() const { return voice_ != 0 && eng::audio().is_playing(voice_); }

void 音频播放器::exit_tree() { stop(); }

// ---- the music -----------------------------------------------------------------------------------

背景音乐::背景音乐() : 音频播放器("背景音乐", nullptr, eng::Bus::Music) {}

void 背景音乐::ready() {
  if (eng::audio().audible()) {
    音乐_ = art::music_async();  // made on its own thread; the first frames do not wait for it
  } else {
    // A device that plays nothing (the headless driver, the tests) gets the music's name alone:
    // the start is counted, a minute of samples is never made.
    auto clip = std::make_shared<eng::SoundClip>();
    clip->name = std::string(art::kMusic);
    clip->loop = true;
    音频 = std::move(clip);
  }
  set_process(true);
}

void 背景音乐::process(double) {
  if (!tree() || tree()->group_size("主场景") == 0) return;
  if (!音频) {
    if (!音乐_.valid() || 音乐_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    音频 = 音乐_.get();
  }
  // Started once; the headless device never reports a voice as playing, so the count decides.
  if (播放次数() == 0) play();
  set_process(false);
}

// ---- the click feedback ----------------------------------------------------------------------------

namespace {

// The ripple: one pass of the ring picture, then gone. It carries no dynamic mark and is never saved.
class 点击涟漪 : public eng::Node2D {
 public:
  点击涟漪() : eng::Node2D("鼠标点击动效") {
    const art::SpriteSheet& sheet = art::effect(art::Effect::ClickRipple);
    auto* pic = make_child<eng::Sprite2D>("动效");
    pic->texture = 贴图(sheet.image);
    pic->hframes = std::max(1, sheet.frames);
    pic->centered = true;
    pic->offset = {float(sheet.frame_w) * 0.5f - float(sheet.origin.x), float(sheet.frame_h) * 0.5f - float(sheet.origin.y)};
    auto* player = make_child<eng::AnimationPlayer>("鼠标点击动画");
    eng::Animation a;
    a.name = "点击动画";
    const int frames = std::max(1, sheet.frames);
    const double fps = sheet.fps > 0 ? sheet.fps : 20;
    a.length = frames / fps;
    std::vector<std::pair<double, int>> keys;
    for (int i = 0; i < frames; ++i) keys.emplace_back(i / fps, i);
    a.tracks.push_back(eng::Track::frame("动效", std::move(keys)));
    player->add_animation(std::move(a));
    player->animation_finished.connect(this, [this](const std::string&) { queue_free(); });
  }
  void ready() override { get<eng::AnimationPlayer>("鼠标点击动画")->play("点击动画"); }
};

}  // namespace

void 注册点击动效预制体() {
  eng::PrefabRegistry::instance().add(std::string(k点击动效预制体), [] { return std::make_unique<点击涟漪>(); });
}

鼠标点击时音效::鼠标点击时音效() : eng::Node("鼠标点击时音效") {
  鼠标点击_ = make_child<音频播放器>("鼠标点击", nullptr, eng::Bus::Effects);
  // The ripples live in screen space above the interface, so a press on the toolbar shows its ring
  // too, right where the finger or pointer came down.
  auto* layer = make_child<eng::CanvasLayer>("涟漪层");
  layer->layer = 120;
  涟漪层_ = layer;
}

void 鼠标点击时音效::ready() {
  鼠标点击_->音频 = art::sound(art::kSoundClick);
  set_process_input(true);
}

void 鼠标点击时音效::input(eng::InputEvent& ev) {
  if (ev.type != eng::InputEvent::Type::MouseButton || !ev.pressed) return;
  if (ev.button != eng::MouseButton::Left && ev.button != eng::MouseButton::Right) return;
  鼠标点击_->play();
  auto ripple = std::make_unique<点击涟漪>();
  ripple->position = ev.position;
  涟漪层_->add_child(std::move(ripple));
}

int 鼠标点击时音效::涟漪数量() const {
  int n = 0;
  for (auto& c : 涟漪层_->children())
    if (!c->is_queued_for_deletion()) ++n;
  return n;
}

}  // namespace game
