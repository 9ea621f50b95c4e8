// `单位信息`: the unit info panel. Page one shows a cultivator's name, realm, sect, portrait,
// attributes, gear (named on hover), health icons and combat stars; page two its position,
// personality, Dao title, Dao heart, current activity, spirit root and life log. It shows the snapshot
// a cultivator sent when the player pressed it with the info tool, and does not refresh while open.
//
// Node layout (the names the code addresses):
//   单位信息 (this)
//     单位信息动画面板/单位信息动画节点   the player of "单位信息动画"
//     单位信息总面板                    the paper box
//       单位信息01, 单位信息02, 关闭      the two tabs and the close button
//       单位信息面板01                    page one
//         武器图片 ... 饰品图片            gear pictures (never changed)
//         标签                             value labels, 单位头像, 血量1 ... 血量5
//         标签指引                         一星 ... 五星, 战斗力值
//         武器框 ... 战斗力值框            hover frames
//       单位信息面板02/标签2              page two's labels and the life log 经历
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.h"
#include "engine/ui/ui.h"
#include "game/ui/panels.h"

namespace game {

// Combat power needed for 1 to 5 stars, per realm (`境界星级阈值`).
struct 星级阈值行 {
  std::string_view 境界;
  std::array<double, 5> 阈值;
};
inline constexpr std::array<星级阈值行, 5> 境界星级阈值 = {{
    {"练气", {80, 110, 120, 155, 205}},
    {"筑基", {200, 215, 230, 260, 310}},
    {"金丹", {380, 395, 426, 450, 515}},
    {"元婴", {759, 775, 798, 853, 940}},
    {"化神", {1500, 1580, 1625, 1652, 1680}},
}};
// Stars for a power in a realm: 0 to 5, strict comparisons; -1 for a realm without thresholds.
int 星级(std::string_view 境界, double 战力);

class 单位信息面板 : public eng::Control, public 单位信息接收者 {
 public:
  单位信息面板();

  // ---- state (nothing is saved)
  面板字典 当前单位数据;       // the last payload received
  double 单位星级值 = 0;       // its "单位战力"
  std::string 单位境界;        // its "当前境界"
  int 百分比血量 = 100;        // its "血量百分比"
  eng::Rect2 单位头像裁剪区域;  // its "角色矩形"

  void ready() override;
  void process(double dt) override;  // keeps the box in the middle of the screen

  void 接收单位参数(const 面板字典& 参数字典) override;
  void 接收单位经历(const std::vector<std::string>& 日志记录数组) override;
  void 显示菜单();  // panel and page one shown, page two hidden
  void 隐藏菜单();  // panel and both pages hidden

  // Buttons and hover frames, as the scene wires them.
  void _on_关闭_pressed();
  void _on_单位信息01_pressed();
  void _on_单位信息02_pressed();
  void 悬停(std::string_view 框, bool 进入);  // entering shows the frame's labels, leaving hides them

  // Parts, by the names of the layout above.
  eng::Label* 标签(std::string_view 名称) const;  // any value label of either page
  eng::Control* 部件(std::string_view 名称) const;
  int 显示星数() const;  // stars now visible
  int 显示血量图标数() const;

 private:
  void 更新血量图标();
  void 更新星级();
  void 设置星数(int k);

  eng::Control* 底板_ = nullptr;
  eng::Vec2 laid_out_for_;
  eng::Control* 第一页_ = nullptr;
  eng::Control* 第二页_ = nullptr;
  eng::AnimationPlayer* 动画_ = nullptr;
  eng::TextureRect* 头像_ = nullptr;
  eng::RichTextLabel* 经历_ = nullptr;
  std::array<eng::Control*, 5> 星_{};
  std::array<eng::Control*, 5> 血量图标_{};
};

}  // namespace game
