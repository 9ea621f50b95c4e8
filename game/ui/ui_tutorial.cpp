// The first-run guidance of the UI layer: a small cultivator in the tool bag greets the player in a
// new world, explains each tab the first time it is opened, and each control the first time it is
// pressed. Progress is kept per installation (Lan's first-run flags and the new-game file) and per
// world (the layer's saved flags).
#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/tree.h"
#include "game/world/textures.h"
#include "game/ui/ui_layer.h"
#include "game/world/sound_players.h"
#include "game/world/lan.h"

namespace game {

using eng::Animation;
using eng::Color;
using eng::Control;
using eng::Track;

namespace {
// Dereferences the instance without a check, so a Lan must exist before any method here that calls
// L() runs.
Lan& L() { return *Lan::instance(); }
}  // namespace

// 背包区域 must already exist, as the whole guide hangs under it. The nodes come first and the clips
// after, because each track is given the node it drives.
void IU::build_tutorial() {
  新手教程_ = 背包区域->make_child<Control>("新手教程");
  新手教程_->rect = {0, 30, 116, 134};
  新手教程_->mouse_filter = Control::MouseFilter::Ignore;

  教程人物_ = 新手教程_->make_child<Control>("教程人物");
  教程人物_->rect = {22, 12, 72, 72};
  教程人物_->mouse_filter = Control::MouseFilter::Ignore;
  教程人物_->visible = false;
  auto* face = 教程人物_->make_child<eng::TextureRect>("人物");
  face->rect = {0, 0, 72, 72};
  face->texture = 图区(art::portrait(art::make_palette(art::Body::Area09, art::Hue::Cyan)));
  face->stretch = eng::TextureRect::Stretch::KeepAspectCentered;
  auto* click = 教程人物_->make_child<eng::Button>("点击框");
  click->rect = {0, 0, 72, 72};
  click->flat = true;
  click->hover = eng::BoxStyle{};
  click->pressed_box = eng::BoxStyle{};
  click->pressed.connect(this, [this] { _on_点击框_pressed(); });

  // The bubble stands over the map above the bag, so it never hides a control.
  教程文字_ = 新手教程_->make_child<eng::Panel>("教程文字");
  // The offset counts from 新手教程_, which starts 30 below the top of the bag: 30 - 126 + 76 = -20,
  // so the bubble's lower edge ends 20 units above the bag.
  教程文字_->rect = {-330, -126, 440, 76};
  教程文字_->mouse_filter = Control::MouseFilter::Ignore;
  教程文字_->visible = false;
  {
    const art::NineSlice& n = art::panel(art::PanelStyle::Paper);
    static_cast<eng::Panel*>(教程文字_)->style = eng::BoxStyle::picture(图区(n.image), float(n.border));
  }
  文字_ = 教程文字_->make_child<eng::Label>("文字");
  // Leaves a margin of 16 at the sides and 10 above and below inside the 440 by 76 bubble; resize
  // the two together.
  文字_->rect = {16, 10, 408, 56};
  文字_->autowrap = true;
  文字_->font_size = 18;
  文字_->h_align = eng::HAlign::Center;
  文字_->v_align = eng::VAlign::Center;
  文字_->color = Color{0.25f, 0.12f, 0.05f, 1};

  人物动画_ = 教程人物_->make_child<eng::AnimationPlayer>("人物动画");
  {
    Animation show;
    show.name = "显示人物";
    show.length = 0.4;
    show.tracks.push_back(Track::visible(教程人物_, {{0.0, true}}));
    show.tracks.push_back(Track::modulate(教程人物_, {{0.0, {1, 1, 1, 0}}, {0.4, {1, 1, 1, 1}}}));
    人物动画_->add_animation(std::move(show));
    Animation hide;
    hide.name = "隐藏人物";
    hide.length = 0.4;
    hide.tracks.push_back(Track::modulate(教程人物_, {{0.0, {1, 1, 1, 1}}, {0.4, {1, 1, 1, 0}}}));
    // Both nodes are switched off at 0.4, when the character's fade has ended. An earlier key
    // would cut the fade short.
    hide.tracks.push_back(Track::visible(教程人物_, {{0.4, false}}));
    hide.tracks.push_back(Track::visible(教程文字_, {{0.4, false}}));
    人物动画_->add_animation(std::move(hide));
  }
  人物眨眼_ = 教程人物_->make_child<eng::AnimationPlayer>("人物眨眼");
  {
    Animation blink;
    blink.name = "人物眨眼";
    blink.length = 0.3;
    blink.tracks.push_back(
        Track::self_modulate(face, {{0.0, {1, 1, 1, 1}}, {0.12, {1.2f, 1.2f, 1.1f, 1}}, {0.3, {1, 1, 1, 1}}}));
    人物眨眼_->add_animation(std::move(blink));
  }
  气泡动画_ = 教程人物_->make_child<eng::AnimationPlayer>("动画");
  {
    // The welcome's bubble stays up until the second line replaces it.
    Animation a;
    a.name = "气泡动画";
    a.length = 0.3;
    a.tracks.push_back(Track::visible(教程人物_, {{0.0, true}}));
    a.tracks.push_back(Track::visible(教程文字_, {{0.0, true}}));
    // 隐藏人物 leaves the character at alpha 0. This key puts it back to 1, otherwise a later bubble
    // would show with no character beside it.
    a.tracks.push_back(Track::modulate(教程人物_, {{0.0, {1, 1, 1, 1}}}, eng::Interp::Step));
    a.tracks.push_back(Track::modulate(教程文字_, {{0.0, {1, 1, 1, 0}}, {0.3, {1, 1, 1, 1}}}));
    气泡动画_->add_animation(std::move(a));
    // Every other bubble shows for a while and then the character goes.
    Animation b;
    b.name = "气泡动画2";
    b.length = 4.0;
    b.tracks.push_back(Track::visible(教程人物_, {{0.0, true}}));
    b.tracks.push_back(Track::visible(教程文字_, {{0.0, true}}));
    b.tracks.push_back(Track::modulate(教程人物_, {{0.0, {1, 1, 1, 1}}}, eng::Interp::Step));
    b.tracks.push_back(
        Track::modulate(教程文字_, {{0.0, {1, 1, 1, 0}}, {0.3, {1, 1, 1, 1}}, {3.6, {1, 1, 1, 1}}, {4.0, {1, 1, 1, 0}}}));
    气泡动画_->add_animation(std::move(b));
  }
  // Only the timed clip leads on to hiding. Clearing 当前播放的选项卡 here lets 播放新手教程 accept the same
  // index again, and a welcome begun by 第二句() counts as finished only now, when its bubble has run
  // its full 4 seconds.
  气泡动画_->animation_finished.connect(this, [this](const std::string& clip) {
    if (clip != "气泡动画2") return;
    人物动画_->play("隐藏人物");
    当前播放的选项卡 = -1;
    if (第二句播放中_) {
      教程开头 = false;
      第二句播放中_ = false;
    }
  });
  // Second link of the welcome: once the character has faded in, the first line is set and its
  // bubble opened. 隐藏人物 ends on the same player, hence the test of the name.
  人物动画_->animation_finished.connect(this, [this](const std::string& clip) {
    if (clip != "显示人物") return;
    文字_->text = std::string(k欢迎第一句);
    气泡动画_->play("气泡动画");
  });
  教程音效_ = 新手教程_->make_child<音频播放器>("音效", art::sound(art::kSoundPanelOpen), eng::Bus::Effects);
}

// The label keeps its last text after the bubble goes, so visibility decides whether there is a
// text to report.
std::string IU::气泡文字() const { return 教程文字_->is_visible_in_tree() ? 文字_->text : std::string(); }

// Starts only the character's clips; the first line follows from the animation_finished handler
// 0.4 seconds later.
void IU::欢迎() {
  人物眨眼_->play("人物眨眼");
  人物动画_->play("显示人物");
}

// Does nothing once 教程开头 is false, for example when the player has already clicked the character
// and seen this line. The flag stays set here until the bubble ends.
void IU::第二句() {
  if (!教程开头) return;
  文字_->text = std::string(k欢迎第二句);
  气泡动画_->play("气泡动画2");
  第二句播放中_ = true;
}

// During the welcome a press jumps to the second line and clears 教程开头 at once, so 第二句() won't
// repeat it. Any later press sends the character away.
void IU::_on_点击框_pressed() {
  教程音效_->play();
  if (教程开头) {
    文字_->text = std::string(k欢迎第二句);
    气泡动画_->play("气泡动画2");
    教程开头 = false;
  } else {
    人物动画_->play("隐藏人物");
  }
}

void IU::_on_选项卡_tab_changed(int t) {
  教程完成设定();
  if (!L().新游戏 || 全部教程完成) return;
  // The index comes from the tab bar and is used on the table directly, so a value such as -1 has
  // to stop here.
  if (t < 0 || t >= int(k选项卡教程.size())) return;
  播放新手教程(k选项卡教程[size_t(t)], t);
}

void IU::播放新手教程(std::string_view 提示词, int 索引) {
  if (!L().按钮教程开关) return;
  if (当前播放的选项卡 == 索引) return;
  当前播放的选项卡 = 索引;
  文字_->text = std::string(提示词);
  if (索引 >= 0 && 索引 <= 3) {
    // The order is the tab order: index 0 is 教程人物 and index 3 is 教程查看. Moving a tab means moving
    // its flag.
    bool* flags[4] = {&教程人物, &教程地形, &教程一次, &教程查看};
    bool& due = *flags[索引];
    if (due) {
      气泡动画_->play("气泡动画2");
      // Cleared when the bubble starts, so a tab tutorial counts as shown even if it is cut short.
      due = false;
    }
  } else {
    气泡动画_->play("气泡动画2");
  }
  // Runs after the flag is cleared, so the fourth tab tutorial completes the set within this same
  // call.
  教程完成设定();
  教程音效_->play();
}

void IU::播放按钮教程(std::string_view 按钮名称, std::string_view 提示内容, int 索引) {
  // A key absent from the map counts as not shown yet. This method only reads the state and
  // doesn't mark the button as shown.
  auto it = 按钮教程状态.find(std::string(按钮名称));
  if (it != 按钮教程状态.end() && it->second) return;
  播放新手教程(提示内容, 索引);
}

bool IU::检查全部教程完成() const { return !教程人物 && !教程地形 && !教程一次 && !教程查看; }

bool IU::检查按钮教程完成() const {
  for (const auto& t : k按钮教程) {
    auto it = 按钮教程状态.find(std::string(t.键));
    if (it == 按钮教程状态.end() || !it->second) return false;
  }
  return true;
}

void IU::教程完成设定() {
  Lan& lan = L();
  // Each block tests the flag it then changes, so repeated calls save once per completion. The
  // flags change before 保存数据() so that the save finds the new values.
  if (检查全部教程完成() && !全部教程完成) {
    lan.新游戏 = false;
    全部教程完成 = true;
    lan.保存数据();
  }
  if (检查按钮教程完成() && lan.按钮教程开关) {
    lan.按钮教程开关 = false;
    lan.保存数据();
  }
}

}  // namespace game
