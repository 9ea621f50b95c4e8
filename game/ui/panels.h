// The two detail panels of the UI layer: the unit info panel `单位信息` and the sect panel
// `势力详情面板`. The UI layer makes them with these and hangs them under itself.
#pragma once
#include <memory>

#include "engine/ui/panel.h"

namespace game {

std::unique_ptr<eng::Control> 创建单位信息面板();
std::unique_ptr<eng::Control> 创建势力详情面板();

}  // namespace game
