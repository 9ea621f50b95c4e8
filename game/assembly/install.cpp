#include "game/assembly/install.h"

#include "game/ui/damage_number.h"
#include "game/ui/ui_layer.h"
#include "game/world/ambience.h"
#include "game/world/sound_players.h"
#include "game/world/player_camera.h"
#include "game/assembly/world.h"

namespace game {

void 安装界面部件() {
  注册环境预制体();
  注册伤害飘字预制体();
  注册点击动效预制体();
  主场景部件工厂& f = 部件工厂();
  if (!f.UI) f.UI = [] { return std::make_unique<IU>(); };
  if (!f.相机) {
    f.相机 = [] {
      // The scene's part keeps the builder's name; it starts over the middle of the map.
      auto cam = std::make_unique<相机>("Camera2D");
      cam->position = {1248, 192};
      return cam;
    };
  }
}

void 添加界面单例(eng::SceneTree& tree) {
  tree.add_singleton(std::make_unique<背景音乐>());
  tree.add_singleton(std::make_unique<鼠标点击时音效>());
}

}  // namespace game
