#include "game/assembly/placement.h"

#include <limits>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/sects/main_building.h"
#include "game/units/cultivator.h"
#include "game/world/lan.h"
#include "game/assembly/spawner.h"

namespace game {

using eng::Vec2;

bool 势力向流派开放(int 势力号, int 键) { return 键 == k魔修键 ? 势力号 >= 6 : 势力号 <= 5; }

std::string_view 主建筑预制体(int 势力号) { return 势力号 <= 5 ? k建筑主建筑预制体 : k魔建筑主建筑预制体; }

放置决定 判定修士放置(const 单位根节点& 生成器, eng::SceneTree& tree, int 键, Vec2 位置) {
  // Squared distances: a building exactly on a threshold is judged exactly.
  auto sq = [](float d) { return d * d; };
  float 最近 = std::numeric_limits<float>::infinity();
  for (eng::Node* b : tree.members("全部建筑"))
    if (auto* b2 = dynamic_cast<eng::Node2D*>(b)) 最近 = std::min(最近, b2->global_position().distance_squared_to(位置));

  int 空位 = 0;
  for (int n = 1; n <= 8 && !空位; ++n)
    if (势力向流派开放(n, 键) && 生成器.势力已选择[size_t(n - 1)]) 空位 = n;
  // Only the lowest free faction is tried: any other would fail the same distance test.
  if (空位 && !(最近 < sq(k创立距离))) return {放置决定::创立, 空位};
  if (最近 > sq(k散修距离)) return {放置决定::散修, 0};

  放置决定 d;
  for (int n = 1; n <= 8; ++n) {
    if (!势力向流派开放(n, 键)) continue;
    const 势力名称 f = 势力名(n);
    auto it = 生成器.势力单位类型限制.find(f.势力);
    if (it == 生成器.势力单位类型限制.end() || it->second != 键) continue;
    for (eng::Node* b : tree.members(f.建筑组)) {
      auto* b2 = dynamic_cast<eng::Node2D*>(b);
      if (!b2 || !(b2->global_position().distance_squared_to(位置) < sq(k加入距离))) continue;
      if (int(tree.group_size(f.单位组)) >= 生成器.宗门数量限制) {
        d.遇到满员 = true;  // full: the next faction of the school may still take it
        break;
      }
      return {放置决定::加入, n};
    }
  }
  return d;
}

void 单位根节点::生成单位(int group, Vec2 生成位置) {
  Lan& lan = game::lan();
  eng::SceneTree* t = tree();
  if (!lan.is_in_map(生成位置)) {
    播放提示词("当前位置超出边界");
    return;
  }
  if (int(t->group_size("全局单位")) > lan.全局单位数量限制) {
    播放提示词("当前世界生灵过多...");
    return;
  }
  // A cultivator this world cannot place, or the hall its founding would raise: nothing at all.
  const std::string_view 预制键 = 选取预制键(group);
  if (预制键.empty() || !存档容得下(预制键)) return;
  const 放置决定 d = 判定修士放置(*this, *t, group, 生成位置);
  if (d.类型 == 放置决定::创立 && !可放置预制体(主建筑预制体(d.势力号))) {
    播放提示词(k敬请期待);
    return;
  }

  if (d.类型 == 放置决定::拒绝) {
    显示提示框(d.遇到满员 ? "达到宗门数量上限" : "势力内无法放置其他流派修士");
    播放禁止音效();
    return;
  }

  // Born first (its start-up runs now), then given what it became.
  eng::Node* u = 放置(eng::instantiate(预制键), 生成位置);
  if (!u) return;
  switch (d.类型) {
    case 放置决定::创立: {
      const 势力名称 f = 势力名(d.势力号);
      u->add_to_group(f.单位组);
      u->add_to_group("全局好人");
      u->add_to_group("全局单位");
      lan.当前全局单位数量 += 1;
      势力单位类型限制[f.势力] = group;
      随机生成主建筑(d.势力号, 生成位置, group);
      势力已选择[size_t(d.势力号 - 1)] = false;
      break;
    }
    case 放置决定::散修:
      u->add_to_group("空白势力单位");
      u->add_to_group("全局好人");
      u->add_to_group("全局单位");
      lan.当前全局单位数量 += 1;
      if (auto* c = dynamic_cast<Unit*>(u)) c->成为散修 = true;
      break;
    case 放置决定::加入:
      u->add_to_group(势力名(d.势力号).单位组);
      u->add_to_group("全局好人");
      u->add_to_group("全局单位");
      lan.当前全局单位数量 += 1;
      break;
    case 放置决定::拒绝:
      break;
  }
}

void 单位根节点::随机生成主建筑(int 势力号, Vec2 position, int group) {
  if (势力号 < 1 || 势力号 > 8) return;
  Lan& lan = game::lan();
  Vec2 点;
  for (int i = 0; i < k主建筑寻点次数 && 点 == Vec2{}; ++i) 点 = lan.随机建筑坐标(position);
  // No site at all: the founder keeps its faction without a hall until the faction watch frees it.
  if (点 == Vec2{}) return;

  auto b = eng::instantiate(主建筑预制体(势力号));
  if (!b) return;
  eng::Node* placed = add_child_node(std::move(b));  // its start-up waits a frame for what follows
  placed->set_mark(eng::kDynamicMark, 1);
  placed->add_to_group("建筑");
  if (auto* b2 = dynamic_cast<eng::Node2D*>(placed)) b2->position = 点;
  const 势力名称 f = 势力名(势力号);
  placed->add_to_group(f.建筑组);
  placed->add_to_group(f.主建筑组);
  placed->add_to_group("全部建筑");
  placed->add_to_group("全局单位");
  if (auto* hall = dynamic_cast<建筑主建筑*>(placed)) hall->势力单位类型 = group;
}

}  // namespace game
