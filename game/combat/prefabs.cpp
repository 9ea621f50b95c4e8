/*
 * Makes the string keys of the combat prefabs and registers a factory under each of them. Keys are
 * a folder plus a number or name, and 查找法杖飞弹 goes back from a key to its table row. 注册战斗物件预制体 also
 * registers the monsters' attacks, so one call covers both.
 */
#include "game/combat/prefabs.h"

#include <memory>

#include "engine/scene_archive.h"
#include "game/combat/hazards.h"
#include "game/combat/monster_bolt.h"

namespace game {

std::string 范围爆破预制键(int 编号) { return "一次性伤害场景/远程伤害2/范围" + std::to_string(编号); }

std::string 战斗物件预制键(战斗物件种类 k) { return "一次性伤害场景/战斗物件/" + std::string(种类名(k)); }

std::string 法杖飞弹预制键(std::string_view 名) { return std::string(k法杖飞弹目录) + std::string(名); }

const 法杖飞弹项* 查找法杖飞弹(std::string_view 预制键) {
  // The folder must be checked before it is cut off, as remove_prefix may not exceed the view's
  // length. What remains, such as 未定17, is compared with the whole name.
  if (!预制键.starts_with(k法杖飞弹目录)) return nullptr;
  预制键.remove_prefix(k法杖飞弹目录.size());
  for (const 法杖飞弹项& e : 法杖飞弹表)
    if (e.名 == 预制键) return &e;
  return nullptr;
}

namespace {

std::unique_ptr<eng::Node> 法杖飞弹(const 法杖飞弹项& e) {
  战斗物件外观 look;
  look.主图 = &art::staff_shot(e.元素, e.魔修);
  look.爆炸图 = &art::area_blast(e.元素);
  std::unique_ptr<战斗物件> n = 创建战斗物件(e.种类, look);
  n->随方向镜像 = e.名.starts_with("邪远程");  // the evil cultivators' shots face the side they fly to
  return n;
}

std::unique_ptr<eng::Node> 范围爆破(int 编号) {
  // Numbers start at 1 and rows at 0, so 编号 must be 1 to 13: 10 reads row 9, a travelling kind
  // with reach 28.
  const 范围爆破项& e = 范围爆破表[编号 - 1];
  战斗物件外观 look;
  look.触及半径 = e.触及半径;
  const bool travels = e.种类 == 战斗物件种类::范围法伤 || e.种类 == 战斗物件种类::范围法伤_金丹元婴 ||
                       e.种类 == 战斗物件种类::范围法伤_化神;
  // The book's own picture is what bursts; the shot's flight keeps the variant's look.
  if (travels) look.爆炸图 = &art::area_blast(编号);
  else look.主图 = &art::area_blast(编号);
  return 创建战斗物件(e.种类, look);
}

}  // namespace

void 注册战斗物件预制体() {
  auto& reg = eng::PrefabRegistry::instance();
  for (int n = 1; n <= k范围爆破数; ++n) reg.add(范围爆破预制键(n), [n] { return 范围爆破(n); });
  // The reference stays valid after the loop because the table has static storage; loop counters
  // are captured by value.
  for (const 法杖飞弹项& e : 法杖飞弹表) reg.add(法杖飞弹预制键(e.名), [&e] { return 法杖飞弹(e); });
  for (int i = 0; i < k战斗物件种类数; ++i) {
    const auto k = static_cast<战斗物件种类>(i);
    reg.add(战斗物件预制键(k), [k] { return 创建战斗物件(k); });
  }
  auto burst = [&](std::string_view key, 爆发种类 k) {
    reg.add(std::string(key), [k] { return std::make_unique<爆发危险>(k); });
  };
  burst(k旱雷预制, 爆发种类::旱雷);
  burst(k阴雷子预制, 爆发种类::阴雷子);
  burst(k鬼火预制, 爆发种类::鬼火);
  burst(k炸弹预制, 爆发种类::炸弹);
  burst(k陨星预制, 爆发种类::陨星);
  burst(k自爆金丹预制, 爆发种类::自爆金丹);
  reg.add(std::string(k火焰预制), [] { return std::make_unique<火焰>(); });
  reg.add(std::string(k毒雾预制), [] { return std::make_unique<毒雾>(); });
  reg.add(std::string(k罡风预制), [] { return std::make_unique<新罡风>(); });
  reg.add(std::string(k劫云预制), [] { return std::make_unique<劫云>(); });
  reg.add(std::string(k劫云闪电预制), [] { return std::make_unique<劫云闪电>(); });
  注册怪物攻击预制体();
}

}  // namespace game
