// The scenery that makes the map feel alive and takes no part in the world's life: drifting clouds
// and fading tree shadows. Both are world objects, saved and restored with the world.
#pragma once
#include <string_view>

#include "engine/animation.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/timer.h"

namespace game {

inline constexpr std::string_view k祥云预制体 = "地图场景/祥云场景";
inline constexpr std::string_view k阴影预制体 = "地图场景/阴影场景";

// `祥云脚本`: a cloud drifting 1000 units along x, then fading out.
class 祥云脚本 : public eng::Node2D {
 public:
  祥云脚本();

  // ---- record
  float 移动速度 = 20.0f;         // saved: world units per second, drawn once (20 to 25)
  int 移动方向 = 1;               // saved: +1 right, -1 left; drawn at the first start-up
  float 目标距离 = 1000.0f;       // travel after which the cloud fades out
  float 已移动距离 = 0.0f;        // saved: travel so far
  int 随机祥云 = 0;               // saved: which of the six pictures (0 to 5)
  bool 已初始化 = false;          // saved: the first start-up is done

  static constexpr float k最大移动速度 = 100.f;     // a saved speed beyond this is none the game draws
  static constexpr float k最大移动距离 = 10 * 1000.f;  // nor a travel beyond this
  static constexpr float k淡出时长 = 2.f;            // seconds of the fade out, drifting on
  static constexpr double 步进间隔 = 0.016;  // the drift step
  static constexpr double 保险时长 = 90;     // a cloud is gone by then, whatever happened

  void ready() override;
  void saved_fields(eng::FieldArchive& ar) override;

  // One drift step.
  void _on_步进_timeout();

 private:
  void show_picture();
};

// `阴影脚本`: a tree shadow that fades in where it is scattered and fades out after a while.
class 阴影脚本 : public eng::Node2D {
 public:
  阴影脚本();
  int 随机祥云 = 0;        // saved: which of the six pictures (0 to 5)
  bool 已初始化 = false;   // saved
  static constexpr double 存在时长 = 60;  // `消失定时`: about one year of the world

  void ready() override;
  void saved_fields(eng::FieldArchive& ar) override;

 private:
  void show_picture();
};

// Registers the cloud and shadow prefabs (replacing any registered before under their keys).
void 注册环境预制体();

// The scatter of clouds and shadows (`生成祥云` of the main scene): `数量` objects of the prefab,
// each at a point drawn uniformly with x from -650 to 3134 and y from -1046 to 1046, put under
// `父节点` (the spawner) and marked dynamic so the save keeps them.
void 生成祥云(eng::Node& 父节点, std::string_view 预制体, int 数量);

}  // namespace game
