// The market trip: with no enemy near and its errand's building reached, the cultivator goes through
// its four slots (weapon, robe, boots, ring) and buys each slot's item of its realm once, at the tier
// of its shopping tendency and within its purse. Where a weapon, robe or boots is out of reach it buys
// a cheap sundry instead; a ring out of reach is simply not bought.

#include "game/units/market.h"

#include <iostream>
#include <string>

#include "engine/tree.h"
#include "game/units/cultivator.h"

namespace game {

std::function<void(const std::string&)> 调试输出 = [](const std::string& 行) {
  // One write for the line and its end: the error stream is unbuffered.
  thread_local std::string buf;
  buf.assign(行);
  buf += '\n';
  std::cerr.write(buf.data(), static_cast<std::streamsize>(buf.size()));
};

// ---- look-ups --------------------------------------------------------------------------------------------

int 装备境界序号(std::string_view 境界) {
  for (size_t i = 0; i < 境界名.size(); ++i)
    if (境界名[i] == 境界) return static_cast<int>(i);
  return -1;
}

const 武器行* 查找武器(std::span<const 武器行> 表, std::string_view 境界, std::string_view 品阶) {
  if (境界.empty()) return nullptr;
  for (const 武器行& b : 表)
    if (b.境界 == 境界 && b.品阶 == 品阶) return &b;
  return nullptr;
}

const 护具行* 查找护具(std::span<const 护具行> 表, std::string_view 境界, std::string_view 品阶) {
  for (const 护具行& r : 表)
    if (r.境界 == 境界 && r.品阶 == 品阶) return &r;
  return nullptr;
}

const 武器行* 按名称查找武器(std::span<const 武器行> 表, std::string_view 名称) {
  for (const 武器行& b : 表)
    if (b.名称 == 名称) return &b;
  return nullptr;
}

bool 表含爆破(std::span<const 武器行> 表, std::string_view 路径) {
  if (路径.empty()) return false;
  for (const 武器行& b : 表)
    if (b.爆破 == 路径) return true;
  return false;
}

const 武器档案& 核心武器档案() {
  static const 武器档案 d{书卷表};
  return d;
}

// ---- the tendency ----------------------------------------------------------------------------------------

void Unit::随机购物倾向属性() {
  if (!购物倾向已选择 || !tree()) return;
  switch (tree()->rng().next_u64() % 4) {
    case 0: 购物倾向 = std::string(k上品法器); break;
    case 1: 购物倾向 = std::string(k中品法器); break;
    default: 购物倾向 = std::string(k下品法器); break;
  }
}

// ---- the trip -----------------------------------------------------------------------------------------------

namespace {

enum 槽 : size_t { 武器槽位 = 0, 法袍槽位 = 1, 法靴槽位 = 2, 戒指槽位 = 3 };

std::string 购买日志(size_t 境界, std::string_view 价词, std::string_view 名称) {
  std::string line(坊市开场词[境界]);
  line += 价词;
  line += "购买了";
  line += 名称;
  return line;
}

void 本境界杂项(Unit& u, size_t 境界) {
  switch (境界) {
    case 0: u.练气期购买杂项(); break;
    case 1: u.筑基期购买杂项(); break;
    case 2: u.金丹期购买杂项(); break;
    case 3: u.元婴期购买杂项(); break;
    default: u.化神期购买杂项(); break;
  }
}

// A robe or boots of the trip: bought at the tendency's tier within the purse, or a sundry instead.
// Answers the change of the slot's bonus.
int 购买护具(Unit& u, size_t 境界, std::span<const 护具行> 表, size_t 槽位, std::string& 名称, int& 防御值) {
  if (!u.已购买[境界][槽位]) return 0;
  const int before = 防御值;
  const 护具行* row = 查找护具(表, 境界名[境界], u.购物倾向);
  if (row && u.总灵石 >= row->价格) {
    名称 = std::string(row->名称);
    防御值 = row->防御值;
    u.总灵石 -= row->价格;
    u.已购买[境界][槽位] = false;
    u.添加日志(购买日志(境界, row->价词, row->名称));
  } else {
    本境界杂项(u, 境界);
  }
  return 防御值 - before;
}

}  // namespace

void Unit::执行行为坊市购物() {
  if (附近敌人存在 || !tree()) return;
  // A sect cultivator buys at the market it walked to; an outlaw wherever it stands.
  if (!档案().立场形式().就地购物() && !到达目标()) return;

  if (节点.头顶图标) 节点.头顶图标->scale = {0.3f, 0.3f};
  设置图标并播放动画("购物");

  const int realm = 装备境界序号(当前境界);
  if (realm < 0) return;  // 渡劫: nothing is sold to an ascending cultivator
  const size_t r = static_cast<size_t>(realm);

  // Weapon.
  旧武器攻击值 = 武器攻击力值;
  if (已购买[r][武器槽位]) {
    const 武器行* book = 查找武器(档案().武器数据().表, 境界名[r], 购物倾向);
    if (book && 总灵石 >= book->价格) {
      装备武器(*book);
      总灵石 -= book->价格;
      添加日志(购买日志(r, book->市价词, book->名称));
    } else {
      本境界杂项(*this, r);
    }
  }
  攻击力 += 武器攻击力值 - 旧武器攻击值;

  // Robe, then boots: armour raises health and its cap alike.
  const int 袍 = 购买护具(*this, r, 法袍表, 法袍槽位, 法袍槽, 法袍防御值);
  血量 += 袍;
  最大血量 += 袍;
  const int 靴 = 购买护具(*this, r, 法靴表, 法靴槽位, 法靴槽, 法靴防御值);
  血量 += 靴;
  最大血量 += 靴;

  // Ring: the tendency plays no part; a ring out of reach is not bought, a ring already bought sends
  // the cultivator to the sundries.
  const 戒指行& ring = 境界戒指血量范围[r];
  if (!已购买[r][戒指槽位]) {
    本境界杂项(*this, r);
  } else if (总灵石 >= ring.消耗) {
    eng::Random& rng = tree()->rng();
    戒指槽 = std::string(修仙戒指列表[rng.pick(修仙戒指列表.size())]);
    const int old = 戒指血量加成;
    戒指血量加成 = static_cast<int>(rng.randi_range(ring.最小, ring.最大));
    总灵石 -= ring.消耗;
    血量 += 戒指血量加成 - old;
    最大血量 += 戒指血量加成 - old;
    已购买[r][戒指槽位] = false;
    添加日志("前往坊市后，购买了" + 戒指槽 + "，消耗" + std::to_string(ring.消耗) + "灵石，戒指蕴含的灵气增加了" +
             std::to_string(戒指血量加成) + "点护甲");
  }
}

// ---- sundries --------------------------------------------------------------------------------------------------

namespace {

void 购买杂项(Unit& u, size_t 境界) {
  const 杂项行& row = 杂项表[境界];
  const bool 叹气 = u.档案().记囊中羞涩;
  if (row.先叹气 && 叹气) u.记录囊中羞涩日志();
  if (u.总灵石 > row.门槛) {
    eng::Random& rng = u.tree()->rng();
    const int64_t spent = rng.randi_range(row.最少, row.最多);
    u.选中物品 = std::string(row.物品[rng.pick(row.物品.size())]);
    u.添加日志(std::string(坊市开场词[境界]) + "购买了" + u.选中物品);
    u.总灵石 -= spent;
  }
  if (!row.先叹气 && 叹气) u.记录囊中羞涩日志();
}

}  // namespace

void Unit::记录囊中羞涩日志() {
  eng::SceneTree* t = tree();
  if (!t || t->rng().randf() >= 0.5) return;
  添加日志(囊中羞涩表达[t->rng().pick(囊中羞涩表达.size())]);
}

void Unit::练气期购买杂项() {
  if (tree()) 购买杂项(*this, 0);
}
void Unit::筑基期购买杂项() {
  if (tree()) 购买杂项(*this, 1);
}
void Unit::金丹期购买杂项() {
  if (tree()) 购买杂项(*this, 2);
}
void Unit::元婴期购买杂项() {
  if (tree()) 购买杂项(*this, 3);
}
void Unit::化神期购买杂项() {
  if (tree()) 购买杂项(*this, 4);
}

}  // namespace game
