// Stand-ins until the panels land: empty hidden controls with the panels' names and groups.
#include "game/ui/panels.h"

namespace game {

std::unique_ptr<eng::Control> 创建单位信息面板() {
  auto p = std::make_unique<eng::Control>("单位信息");
  p->visible = false;
  p->add_to_group("单位信息节点");
  return p;
}

std::unique_ptr<eng::Control> 创建势力详情面板() {
  auto p = std::make_unique<eng::Control>("势力详情面板");
  p->visible = false;
  p->add_to_group("势力详情节点");
  return p;
}

}  // namespace game
