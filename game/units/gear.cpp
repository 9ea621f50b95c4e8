// Gear: the weapon in hand and how it changes. Equipping a weapon of the school's table (from the market
// or a heaven-sent treasure), the weapon's picture after a load, the treasure's gift, and the check of
// the gear and fortune records that a save brings back.
//
// A weapon's bonus sits inside 攻击力; a weapon that names a prefab (the core's books, the staffs)
// decides what the attack places or fires. The routine that equips remembers the bonus before it
// (旧武器攻击值) and adds the difference when it is done, so a routine that equips nothing adds nothing.

#include <algorithm>
#include <span>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/units/cultivator.h"
#include "game/units/market.h"
#include "game/world/textures.h"

namespace game {

void 套上武器贴图(eng::Sprite2D& s, const 武器贴图& 图) {
  s.texture = 图.贴图;
  s.hframes = 图.帧数;
  s.offset = 图.偏移;
}

namespace {

// The number at the end of a picture path ("剑7.png", "法杖22", a numbered copy "32 (9).png"), or -1.
int 图号(std::string_view 图片) {
  if (图片.ends_with(".png")) 图片.remove_suffix(4);
  if (图片.ends_with(")")) {  // a numbered copy: its number
    图片.remove_suffix(1);
    const size_t open = 图片.rfind('(');
    if (open == std::string_view::npos || open + 1 == 图片.size()) return -1;
  }
  size_t b = 图片.size();
  while (b > 0 && 图片[b - 1] >= '0' && 图片[b - 1] <= '9') --b;
  if (b == 图片.size() || 图片.size() - b > 3) return -1;
  int n = 0;
  for (size_t i = b; i < 图片.size(); ++i) n = n * 10 + (图片[i] - '0');
  return n;
}

bool 含(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The painted picture behind a path: a held weapon by its set (书, 法杖, 刀剑) and number, where the
// robbers' blades and books (分类2) come after the first sets' pictures; or a look of the sword light.
std::optional<武器贴图> 画出武器(std::string_view 图片) {
  const int n = 图号(图片);
  if (n < 0) return std::nullopt;
  if (含(图片, "/剑修元婴化神剑光合集包/")) {
    for (int look : art::kSwordLightLooks) {
      if (look != n) continue;
      const art::SpriteSheet& s = art::sword_light(look);
      return 武器贴图{贴图(s.image), s.frames,
                      {float(s.frame_w) * 0.5f - float(s.origin.x), float(s.frame_h) * 0.5f - float(s.origin.y)},
                      {float(s.frame_w), float(s.frame_h)}};
    }
    return std::nullopt;
  }
  art::WeaponKind kind;
  int 号 = n;
  if (含(图片, "/法杖/")) kind = art::WeaponKind::Staff;
  else if (含(图片, "/书/")) {
    kind = art::WeaponKind::Book;
    if (含(图片, "/分类2/")) 号 += 10;  // 书21..书30 of the second set
  } else if (含(图片, "/刀剑/")) {
    kind = art::WeaponKind::Sword;
    if (含(图片, "/分类2/")) 号 += art::kWeaponImages;
  } else {
    return std::nullopt;
  }
  if (号 < 1 || 号 > art::weapon_images(kind)) return std::nullopt;
  const art::Picture& pic = art::weapon(kind, 号);
  return 武器贴图{贴图(pic.image), 1,
                  {float(pic.image.width) * 0.5f - float(pic.origin.x), float(pic.image.height) * 0.5f - float(pic.origin.y)},
                  {float(pic.image.width), float(pic.image.height)}};
}

void 显示武器图(Unit& u, std::string_view 图片) {
  if (图片.empty()) return;  // the sprites keep the picture the scene gives them
  u.武器图片 = std::string(图片);
  const std::optional<武器贴图> 图 = 武器贴图查找 ? 武器贴图查找(图片) : std::nullopt;
  if (!图) return;
  for (eng::Sprite2D* s : {u.节点.主武器槽, u.节点.主武器虚影}) {
    if (!s) continue;
    套上武器贴图(*s, *图);  // the grip in the hand
    s->centered = true;
  }
  u.更新点击框(eng::Rect2(图->偏移 - 图->尺寸 * 0.5f, 图->尺寸));
}

constexpr size_t k武器 = 0;

const 武器行* 起始武器(const 武器档案& d) {
  for (const 武器行& w : d.表)
    if (w.境界.empty()) return &w;
  return nullptr;
}

}  // namespace

std::function<std::optional<武器贴图>(std::string_view)> 武器贴图查找 = 画出武器;

void Unit::显示起始武器() {
  const 武器档案& d = 档案().武器数据();
  if (const 武器行* w = 起始武器(d)) 显示武器图(*this, w->图片);
  else 显示武器图(*this, d.场景图片);
}

bool 流派档案::武器有爆破() const {
  if (!武器路径.empty()) return true;
  for (const 武器行& w : 武器数据().表)
    if (!w.爆破.empty()) return true;
  return false;
}

void Unit::载入武器槽() {
  武器槽 = nullptr;
  if (!武器路径.empty() && eng::PrefabRegistry::instance().has(武器路径))
    武器槽 = [key = 武器路径] { return eng::instantiate(key); };
}

void Unit::装备武器(const 武器行& 武器) {
  显示武器图(*this, 武器.图片);
  if (档案().武器有爆破()) {
    武器路径 = std::string(武器.爆破);
    载入武器槽();
  }
  当前武器名称 = std::string(武器.名称);
  武器攻击力值 = 武器.攻击力值;
  if (const int r = 装备境界序号(武器.境界); r >= 0) 已购买[static_cast<size_t>(r)][k武器] = false;
}

void Unit::恢复武器() {
  if (当前武器名称.empty()) return;
  const 武器档案& d = 档案().武器数据();
  const 武器行* 武器 = 按名称查找武器(d.表, 当前武器名称);
  if (!武器 && !d.未知名称提示.empty() && 调试输出)
    调试输出("未知武器名称:" + 当前武器名称 + std::string(d.未知名称提示));
  if (!武器 && d.未知名称用起始图) 武器 = 起始武器(d);
  if (武器) 显示武器图(*this, 武器->图片);
}

void Unit::获得法器() {
  static const eng::GroupId k天降法宝 = eng::intern_group("天降法宝");
  Node2D* gift = 机缘对象();
  if (!gift || !gift->is_in_group(k天降法宝) || !tree()) return;
  旧武器攻击值 = 武器攻击力值;
  const int r = static_cast<int>(tree()->rng().randi_range(0, 2));
  const int realm = 装备境界序号(当前境界);
  const 武器档案& d = 档案().武器数据();
  const 武器行* 武器 = nullptr;
  if (realm >= 0 && 已购买[static_cast<size_t>(realm)][k武器]) {
    // 练气 has no 下品法器 weapon: a third of its treasures are sold at the market instead.
    static constexpr std::array<std::string_view, 3> k按签 = {k下品法器, k中品法器, k上品法器};
    武器 = 查找武器(d.表, 当前境界, k按签[static_cast<size_t>(r)]);
  }
  if (武器) {
    装备武器(*武器);
    std::string line(d.赠送开头.empty() ? 坊市开场词[static_cast<size_t>(realm)] : d.赠送开头);
    line += 武器->赠价词;
    line += d.赠送连接;
    line += 武器->名称;
    添加日志(line);
  } else {
    添加日志(k变卖灵宝);
  }
  攻击力 += 武器攻击力值 - 旧武器攻击值;
}

// ---- a save's values, checked against the game's own tables ---------------------------------------------
// A save is a file on the player's disk: what it says of paths and keys is never taken on trust. A value
// the game does not know goes back to the value the unit was born with, so a broken or edited save can
// neither load a prefab of its choosing as a weapon nor open gifts the tables never gave.

bool Unit::装备加成在表内() const {
  const auto 护具有 = [](std::span<const 护具行> 表, int 起始, int v) {
    return v == 起始 || std::any_of(表.begin(), 表.end(), [&](const 护具行& r) { return r.防御值 == v; });
  };
  const auto& 武器表 = 档案().武器数据().表;
  const bool 武器有 = 武器攻击力值 == 档案().武器攻击力值 ||
                      std::any_of(武器表.begin(), 武器表.end(), [&](const 武器行& r) { return r.攻击力值 == 武器攻击力值; });
  const bool 戒指有 = 戒指血量加成 == 0 || std::any_of(境界戒指血量范围.begin(), 境界戒指血量范围.end(), [&](const 戒指行& r) {
                        return 戒指血量加成 >= r.最小 && 戒指血量加成 <= r.最大;
                      });
  return 武器有 && 戒指有 && 护具有(法袍表, 档案().法袍防御值, 法袍防御值) && 护具有(法靴表, 档案().法靴防御值, 法靴防御值);
}

void Unit::校验读档记录() {
  // The held weapon's prefab: one of the school's own weapons' or its start weapon's, never another
  // school's or any other prefab. A school whose weapons fire nothing holds none.
  if (!档案().武器有爆破()) 武器路径.clear();
  else if (武器路径 != 档案().武器路径 && !表含爆破(档案().武器数据().表, 武器路径))
    武器路径 = std::string(档案().武器路径);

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
