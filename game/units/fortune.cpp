// Fortune: what a destroyed gift gives the cultivator whose blast broke it. The attack form says which
// body's item group tells the gift (机缘对象): for a blast that lands on its target, the target of the
// most recent cast; for a staff's shot, which breaks whatever it meets first on its way, the body the
// shot broke. Each effect has its own record, so that a gift gives its
// effect only as often as the game allows: three breakthrough pills, three irons per realm tier, one
// stage of each manual per realm, one successful marrow washing in a life. Every refusal is a line in
// the life log and nothing more.
//
// Index
//   1. Tables: meteoric iron, the three manuals, marrow washing
//   2. 获得机缘 and its branches, in the order the groups are tested

#include <array>
#include <string>

#include "engine/tree.h"
#include "game/units/cultivator.h"

namespace game {

namespace {

// ---- 1. tables --------------------------------------------------------------------------------------------

// 境界数据: meteoric iron melted into the book, by realm. Realms share a tier's uses.
struct 陨铁行 {
  std::string_view 境界, 档位;
  int 攻击力;
  int 上限;
};
constexpr std::array<陨铁行, 5> 境界数据 = {{
    {"练气", "低", 1, 3},
    {"筑基", "低", 2, 3},
    {"金丹", "中", 4, 3},
    {"元婴", "中", 8, 3},
    {"化神", "高", 12, 3},
}};

// A manual's stage per realm: its gain and the words of the stage.
struct 功法行 {
  std::string_view 境界;
  int 增益;
  std::string_view 文本;
};
using 功法表 = std::array<功法行, 5>;

constexpr 功法表 生生造化功法 = {{
    {"练气", 5, "天道赐福，获得上古流传的生生造化功法（练气篇），修炼初步感悟生命法则"},
    {"筑基", 10, "天道赐福，领悟生生造化功法（筑基篇），血气旺盛，生命力显著增强"},
    {"金丹", 20, "天道赐福，顿悟生生造化功法（金丹篇），金丹滋养，生命本源壮大如江河"},
    {"元婴", 40, "天道赐福，参透生生造化功法（元婴篇），元婴不灭，生命力生生不息如潮涌"},
    {"化神", 80, "天道赐福，通达生生造化功法（化神篇），元神与天地共鸣，生命力大增如山海"},
}};

constexpr 功法表 万象金身功法 = {{
    {"练气", 3, "天道赐福，得传金刚不坏神功（练气篇），初炼金身，刀枪难入"},
    {"筑基", 7, "天道赐福，明悟金刚不坏神功（筑基篇），金身小成，防御大增"},
    {"金丹", 17, "天道赐福，通晓金刚不坏神功（金丹篇），身如金刚，万法不侵"},
    {"元婴", 30, "天道赐福，洞彻金刚不坏神功（元婴篇），金身大成，可抗劫雷"},
    {"化神", 70, "天道赐福，圆满金刚不坏神功（化神篇），万象金身，诸邪辟易，防御已达极致"},
}};

constexpr 功法表 流光遁术功法 = {{
    {"练气", 1, "天道赐福，获得流光遁术（练气篇），初步掌握身法，步履轻盈"},
    {"筑基", 1, "天道赐福，领悟流光遁术（筑基篇），身如疾风，速度大增"},
    {"金丹", 1, "天道赐福，顿悟流光遁术（金丹篇），速度如电，来去如影"},
    {"元婴", 1, "天道赐福，参透流光遁术（元婴篇），瞬移百里，空间挪移"},
    {"化神", 1, "天道赐福，通达流光遁术（化神篇），身化流光，一念千里，遁术已至大成"},
}};

// One manual as the routine uses it: its table, the record key's stem, what follows the stage's words
// in the log, and the line once the realm's stage is taken.
struct 功法 {
  const 功法表& 表;
  std::string_view 键;
  std::string_view 增益词;
  std::string_view 已满;
  enum class 作用 { 血量, 攻击范围 } 加在;
};
const 功法 k生生造化功{生生造化功法, "生生造化功_", ",血量+", "生生造化功已达当前境界上限，需突破瓶颈方能更进一步",
                       功法::作用::血量};
const 功法 k万象金身{万象金身功法, "万象金身_", "护甲+", "万象金身已达当前境界上限，金身稳固无法继续淬炼",
                     功法::作用::血量};
const 功法 k流光遁术{流光遁术功法, "流光遁术_", "遁术+", "流光遁术已达当前境界极限，速度无法再提升",
                     功法::作用::攻击范围};

// Marrow washing that succeeds: one impure root washed away, by the aptitude before it.
struct 洗髓行 {
  int 资质前, 资质后;
  std::string_view 灵根;
  std::string_view 文本;
};
constexpr std::array<洗髓行, 4> 洗髓表 = {{
    {18, 24, "四灵根", "天道赐福，洗髓经洗去一条杂质灵根，从五灵根进化为四灵根，灵气吸收效率大增"},
    {24, 37, "三灵根", "天道赐福，洗髓经再度洗去一条杂质灵根，从四灵根进化为三灵根，灵根品质显著提升"},
    {37, 63, "双灵根", "天道赐福，洗髓经洗去第三条杂质灵根，从三灵根进化为双灵根，灵根品质已达上佳"},
    {63, 105, "天灵根", "天道赐福，洗髓经洗去最后一条杂质灵根，从双灵根进化为天灵根，灵根纯粹无瑕，修炼速度倍增"},
}};
constexpr std::array<std::string_view, 4> 洗髓失败 = {
    "天道赐福，获得提升资质秘法洗髓经，然而洗髓经运转过程中灵力失控，未能成功洗炼灵根",
    "天道赐福，获得提升资质秘法洗髓经，然而灵根抵抗洗炼之力，洗髓经未能成功净化灵根",
    "天道赐福，获得提升资质秘法洗髓经，然而洗髓经洗炼失败，灵根暂时无法承受进一步的净化",
    "天道赐福，获得提升资质秘法洗髓经，然而灵力不足，洗髓经未能完成灵根的洗炼过程",
};

// The item groups of the gifts, in the order they are tested.
enum class 机缘 { 筑基丹, 聚气丹, 破阶丹, 陨铁, 生生造化功, 万象金身, 流光遁术, 洗髓经, 玄铁矿, 庚金矿, 无 };
机缘 机缘种类(const eng::Node& gift) {
  static const std::array<std::pair<eng::GroupId, 机缘>, 10> k组 = {{
      {eng::intern_group("筑基丹"), 机缘::筑基丹},
      {eng::intern_group("聚气丹"), 机缘::聚气丹},
      {eng::intern_group("破阶丹"), 机缘::破阶丹},
      {eng::intern_group("陨铁"), 机缘::陨铁},
      {eng::intern_group("生生造化功"), 机缘::生生造化功},
      {eng::intern_group("万象金身"), 机缘::万象金身},
      {eng::intern_group("流光遁术"), 机缘::流光遁术},
      {eng::intern_group("洗髓经"), 机缘::洗髓经},
      {eng::intern_group("玄铁矿"), 机缘::玄铁矿},
      {eng::intern_group("庚金矿"), 机缘::庚金矿},
  }};
  for (const auto& [g, k] : k组)
    if (gift.is_in_group(g)) return k;
  return 机缘::无;
}

template <size_t N, class Row>
const Row* 按境界(const std::array<Row, N>& 表, std::string_view 境界) {
  for (const Row& r : 表)
    if (r.境界 == 境界) return &r;
  return nullptr;
}

// A manual stage: once per realm; a realm without a stage (渡劫) gets nothing and hears nothing.
void 领悟功法(Unit& u, const 功法& m) {
  const 功法行* row = 按境界(m.表, u.当前境界);
  if (!row) return;
  std::string key(m.键);
  key += u.当前境界;
  if (auto it = u.功法触发记录.find(key); it != u.功法触发记录.end() && it->second) {
    u.添加日志(m.已满);
    return;
  }
  u.获得机缘后反馈();
  u.添加日志(std::string(row->文本) + std::string(m.增益词) + std::to_string(row->增益));
  if (m.加在 == 功法::作用::血量) {
    u.血量 += row->增益;
    if (u.档案().功法加血上限) u.最大血量 += row->增益;
  } else {
    u.攻击范围 += row->增益;
  }
  u.功法触发记录[key] = true;
}

// Marrow washing; false when the routine stops here (the roots were washed before).
bool 洗髓(Unit& u) {
  if (u.已洗髓) {
    u.添加日志("灵根已洗炼至当前极限，无法继续净化灵根");
    return false;
  }
  eng::Random& rng = u.tree()->rng();
  if (rng.randi_range(1, 10) != 10) {
    u.添加日志(洗髓失败[rng.pick(洗髓失败.size())]);
    return true;
  }
  if (u.资质 == 106) {
    u.添加日志("雷灵根乃变异灵根，已是最佳品质，洗髓经无法继续提升");
    return true;
  }
  if (u.资质 == 105) {
    u.添加日志("天灵根已达灵根极致，洗髓经已无法继续提升灵根品质");
    return true;
  }
  for (const 洗髓行& row : 洗髓表) {
    if (u.资质 != row.资质前) continue;
    u.资质 = row.资质后;
    u.单位灵根 = std::string(row.灵根);
    u.添加日志(row.文本);
    u.已洗髓 = true;
    break;
  }
  return true;
}

// An ore: the school's share for the purse and for the sect (an outlaw keeps it all).
void 炼化矿产(Unit& u, const 矿产行& 矿) {
  u.上缴灵石 += 矿.上缴;
  u.总灵石 += 矿.灵石;
  u.添加日志(矿.日志);
}

}  // namespace

// ---- 2. the routine --------------------------------------------------------------------------------------------

void Unit::获得机缘() {
  Node2D* gift = 机缘对象();
  if (!gift || !tree()) return;
  switch (机缘种类(*gift)) {
    case 机缘::筑基丹:
      灵根突破次数 += 3;
      添加日志("吸收筑基丹精华,药力流转，境界松动");
      break;
    case 机缘::聚气丹:
      if (当前境界 == "练气" || 当前境界 == "筑基") {
        获得机缘后反馈();
        添加日志("天道赐福，巧得机缘聚气丹，灵气灌顶！修为暴涨，离大道更近一步。修为+500");
        修为 += 赐予修为值;
      } else {
        添加日志("道法高深，机缘虽至，初阶丹药入体却如石沉大海，再无进境。");
      }
      break;
    case 机缘::破阶丹:
      if (破阶丹丹毒 < 3) {
        获得机缘后反馈();
        添加日志("偶得破阶丹一枚，丹入腹中，药力化作澎湃灵力，修为壁垒顿有松动之意。突破成功率+4");
        破阶丹加成 += 4;
        破阶丹丹毒 += 1;
      } else {
        添加日志("丹毒已深，经脉淤塞，再服此丹竟如泥牛入海，不见半分波澜。");
      }
      break;
    case 机缘::陨铁:
      if (const 陨铁行* row = 按境界(境界数据, 当前境界)) {
        int& used = 陨铁上限[std::string(row->档位)];
        if (used < row->上限) {
          获得机缘后反馈();
          添加日志("以丹火淬炼陨铁精华，本命法宝灵光大盛，攻击力+" + std::to_string(row->攻击力));
          攻击力 += row->攻击力;
          used += 1;
        } else {
          添加日志("法器已达承载极限，法器无法再融入更多陨铁精华");
        }
      }
      break;
    case 机缘::生生造化功: 领悟功法(*this, k生生造化功); break;
    case 机缘::万象金身: 领悟功法(*this, k万象金身); break;
    case 机缘::流光遁术: 领悟功法(*this, k流光遁术); break;
    case 机缘::洗髓经:
      if (!洗髓(*this)) return;
      break;
    case 机缘::玄铁矿: 炼化矿产(*this, 档案().玄铁矿); break;
    case 机缘::庚金矿: 炼化矿产(*this, 档案().庚金矿); break;
    case 机缘::无: break;
  }
  获得法器();
}

void Unit::获得机缘后反馈() {
  if (节点.单位提升修为动画) 节点.单位提升修为动画->play("单位提升修为");
  播放高兴表情动画();
}

}  // namespace game
