// Gear: the book in hand and how it changes. Equipping a book (from the market or a heaven-sent
// treasure), the book's picture after a load, the treasure's gift, and the check of the gear and
// fortune records that a save brings back.
//
// The book decides the blast the attack places; its bonus sits inside 攻击力. The routine that
// equips remembers the bonus before it (旧武器攻击值) and adds the difference when it is done, so a
// routine that equips nothing adds nothing.

#include <algorithm>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/units/cultivator.h"
#include "game/units/market.h"

namespace game {

namespace {

void 显示书卷图(Unit& u, std::string_view 图片) {
  u.武器图片 = std::string(图片);
  const eng::TextureId tex = 书卷贴图查找 ? 书卷贴图查找(图片) : eng::kNoTexture;
  for (eng::Sprite2D* s : {u.节点.主武器槽, u.节点.主武器虚影})
    if (s) s->texture = tex;
}

constexpr size_t k武器 = 0;

}  // namespace

void Unit::装备书卷(const 书卷行& 书) {
  显示书卷图(*this, 书.图片);
  武器路径 = std::string(书.爆破);
  武器槽 = nullptr;
  if (eng::PrefabRegistry::instance().has(武器路径)) 武器槽 = [key = 武器路径] { return eng::instantiate(key); };
  当前武器名称 = std::string(书.名称);
  武器攻击力值 = 书.攻击力值;
  if (const int r = 装备境界序号(书.境界); r >= 0) 已购买[static_cast<size_t>(r)][k武器] = false;
}

void Unit::恢复书卷武器() {
  if (当前武器名称.empty()) return;
  const 书卷行* 书 = 按名称查找书卷(当前武器名称);
  显示书卷图(*this, 书 ? 书->图片 : 起始书卷.图片);
}

void Unit::获得法器() {
  static const eng::GroupId k天降法宝 = eng::intern_group("天降法宝");
  Node2D* gift = 攻击目标.get();
  if (!gift || !gift->is_in_group(k天降法宝) || !tree()) return;
  旧武器攻击值 = 武器攻击力值;
  const int r = static_cast<int>(tree()->rng().randi_range(0, 2));
  const int realm = 装备境界序号(当前境界);
  const 书卷行* 书 = nullptr;
  if (realm >= 0 && 已购买[static_cast<size_t>(realm)][k武器]) {
    // 练气 has no 下品法器 book: a third of its treasures are sold at the market instead.
    static constexpr std::array<std::string_view, 3> k按签 = {k下品法器, k中品法器, k上品法器};
    书 = 查找书卷(当前境界, k按签[static_cast<size_t>(r)]);
  }
  if (书) {
    装备书卷(*书);
    添加日志(std::string(坊市开场词[static_cast<size_t>(realm)]) + std::string(书->赠价词) + "购买了" +
             std::string(书->名称));
  } else {
    添加日志(k变卖灵宝);
  }
  攻击力 += 武器攻击力值 - 旧武器攻击值;
}

// ---- a save's values, checked against the game's own tables ---------------------------------------------
// A save is a file on the player's disk: what it says of paths and keys is never taken on trust. A value
// the game does not know goes back to the value the unit was born with, so a broken or edited save can
// neither load a prefab of its choosing as a weapon nor open gifts the tables never gave.

void Unit::校验读档记录() {
  // The held weapon's blast: one of the books' blasts, or the school's own start weapon.
  if (武器路径 != 档案().武器路径 && !是书卷爆破(武器路径)) 武器路径 = std::string(档案().武器路径);

  // Meteoric-iron uses: exactly the three tiers, each within its three uses.
  std::map<std::string, int> 陨铁{{"低", 0}, {"中", 0}, {"高", 0}};
  for (auto& [tier, used] : 陨铁) {
    if (auto it = 陨铁上限.find(tier); it != 陨铁上限.end()) used = std::clamp(it->second, 0, 3);
  }
  陨铁上限 = std::move(陨铁);

  // Manual stages: only the three manuals' keys of the five realms, each taken or not.
  static const std::vector<std::string> k功法键 = [] {
    std::vector<std::string> keys;
    for (std::string_view m : {"生生造化功_", "万象金身_", "流光遁术_"})
      for (std::string_view realm : 境界名) keys.push_back(std::string(m) + std::string(realm));
    return keys;
  }();
  std::erase_if(功法触发记录, [](const auto& e) {
    return std::find(k功法键.begin(), k功法键.end(), e.first) == k功法键.end();
  });

  破阶丹丹毒 = std::clamp(破阶丹丹毒, 0, 3);
  增加寿命次数 = std::clamp(增加寿命次数, 0, 3);

  // The shopping tendency: one of the tiers, or a tendency the personalities give. "上级法器" names no
  // tier and so buys no weapon, robe or boots; it is what a greedy cultivator of some schools is given,
  // and it is kept.
  static constexpr std::array<std::string_view, 5> k倾向 = {"", k上品法器, k中品法器, k下品法器, "上级法器"};
  if (std::find(k倾向.begin(), k倾向.end(), 购物倾向) == k倾向.end()) 购物倾向.clear();
}

}  // namespace game
