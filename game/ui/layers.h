// The screen layer of the interface, which the toolbar, panels, hints and news banner share, and
// over which a unit's rename box is drawn.
#pragma once

namespace game {

constexpr int 界面层 = 10;

}  // namespace game
