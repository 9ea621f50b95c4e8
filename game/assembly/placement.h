// Cultivator placement and sect founding: what a cultivator placed by hand becomes. In one pass the
// spawner decides whether it founds a new sect (and places the sect's main building beside it),
// lives as a rogue cultivator, joins a sect of its own school whose buildings stand close by, or is
// refused.
//
// The decision reads only the world as it stands (the faction slots, the sect buildings and the
// member counts), so it is made before the cultivator is made: a refused cultivator is never born,
// and leaves no name in the ranking, no line, no grid entry and no count behind.
//
// Distances are straight lines between the press and a building's position; "the nearest building"
// is the nearest member of "全部建筑".
//   a faction is free for the school and d >= 220   founds the lowest free faction of its school
//   d > 220 and no faction is free                   becomes a rogue (散修)
//   otherwise                                        joins the first faction of its school, by number,
//                                                    with a building closer than 200 and fewer than 50
//                                                    members; else it is refused
#pragma once
#include <string>
#include <string_view>

#include "engine/math.h"
#include "game/world/factions.h"

namespace eng {
class SceneTree;
}

namespace game {

class 单位根节点;

inline constexpr float k创立距离 = 220.f;  // a building closer than this blocks founding
inline constexpr float k散修距离 = 220.f;  // every building farther than this: a rogue
inline constexpr float k加入距离 = 200.f;  // a building closer than this lets a cultivator join
inline constexpr int k主建筑寻点次数 = 100;
inline constexpr int k魔修键 = 37;         // the demonic school's key: factions six to eight

// Factions open to a school: one to five for every key but 37, six to eight for 37 only.
bool 势力向流派开放(int 势力号, int 键);
// The main-building prefab of a faction.
std::string_view 主建筑预制体(int 势力号);

// What a cultivator placed at a point becomes.
struct 放置决定 {
  enum 结果 { 创立, 散修, 加入, 拒绝 };
  结果 类型 = 拒绝;
  int 势力号 = 0;        // the faction founded or joined
  bool 遇到满员 = false;  // refused after meeting a full faction of its school
};
放置决定 判定修士放置(const 单位根节点& 生成器, eng::SceneTree& tree, int 键, eng::Vec2 位置);

}  // namespace game
