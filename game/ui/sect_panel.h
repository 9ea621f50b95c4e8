// `势力详情面板`: the sect panel. It shows one sect as its main building sent it when the player
// pressed the building with the info tool: name, members in all and per realm, treasury against the
// rank's treasury mark, rank, the sects at war with it (the first eight) and its chronicle. Counts and
// the mark are written in Chinese numerals, the treasury in digits. It does not refresh while open.
//
// Node layout (the names the code addresses):
//   势力详情面板 (this)
//     势力面板屏蔽框                     the dimmed screen behind the box
//     底板
//       背景板/门派名称                  the sect's name
//       门派2/标签2, 门派2/标签4          members in all, rank
//       练气2/标签2 ... 化神2/标签2        members per realm
//       门派资源2/标签2, 门派资源2/标签4   treasury (digits), treasury mark (numerals)
//       宣战门派1/标签2 ... 宣战门派8/标签2  the war list
//       宣战及停战详情                    the chronicle
//       势力面板关闭按钮
//     势力详情面板动画                   "显示势力详情面板", "隐藏势力详情面板"
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/ui/ui.h"
#include "game/ui/panels.h"

namespace game {

class 势力详情面板 : public eng::Control, public 门派信息接收者 {
 public:
  势力详情面板();

  面板字典 当前门派数据;  // the last payload (nothing is saved)
  std::array<eng::Label*, 8> 宣战门派标签列表{};

  void ready() override;
  void process(double dt) override;  // keeps the box in the middle of the screen

  void 接收门派参数(const 面板字典& 参数字典) override;
  void 接收门派经历(const std::vector<std::string>& 日志记录数组) override;
  // Fills the eight war labels with the first eight names; the rest stay empty.
  void 更新宣战列表显示(const std::vector<std::string>& 宣战列表);
  void _on_势力面板关闭按钮_button_down();
  void _on_势力详情面板动画_animation_finished(const std::string& 动画名);

  // A label by its path below the box ("门派2/标签2", "背景板/门派名称").
  eng::Label* 标签(std::string_view 路径) const;
  eng::RichTextLabel* 详情() const;

 private:
  eng::Control* 底板_ = nullptr;
  eng::Vec2 laid_out_for_;
  eng::AnimationPlayer* 动画_ = nullptr;
};

}  // namespace game
