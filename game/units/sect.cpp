// The cultivator's side of sect life: its faction read from the group its creator gave it, the sect's
// name, the weapon bonus of its first moments, the fall of its sect (which makes it a rogue for good),
// the war slots the main buildings set and clear, and the war-range rule that sends it out to war and
// brings it home after peace.

#include <array>

#include "engine/tree.h"
#include "game/units/cultivator.h"
#include "game/units/realms.h"

namespace game {

namespace {
// The eight factions with the colour of the ring under a member's feet; the demonic sects' three (six to
// eight) wear the colours of their halls' roofs. The sect schools know factions one to five.
constexpr std::array<势力行, 8> k八势力表 = {{
    {"一号势力单位", "一号势力", "一号势力建筑", {1, 1, 0, 1}},           // yellow
    {"二号势力单位", "二号势力", "二号势力建筑", {1, 0.5f, 0, 1}},        // orange
    {"三号势力单位", "三号势力", "三号势力建筑", {0.5f, 0, 1, 1}},        // violet
    {"四号势力单位", "四号势力", "四号势力建筑", {0, 0, 1, 1}},           // blue
    {"五号势力单位", "五号势力", "五号势力建筑", {0.486f, 0.988f, 0, 1}}, // lawn green
    {"六号势力单位", "六号势力", "六号势力建筑", {0, 0.5f, 0.5f, 1}},     // teal
    {"七号势力单位", "七号势力", "七号势力建筑", {0.6f, 0.2f, 0.8f, 1}},  // purple
    {"八号势力单位", "八号势力", "八号势力建筑", {1, 0, 0.5f, 1}},        // rose
}};
const std::span<const 势力行> k宗门势力表 = std::span<const 势力行>(k八势力表).first(5);
constexpr eng::Color k散修光环{0, 1, 0, 1};

constexpr std::array<std::string_view, 8> k势力建筑组 = {"一号势力建筑", "二号势力建筑", "三号势力建筑", "四号势力建筑",
                                                       "五号势力建筑", "六号势力建筑", "七号势力建筑", "八号势力建筑"};
std::string_view 势力建筑组(int 势力号) { return k势力建筑组[static_cast<size_t>(势力号 - 1)]; }
}  // namespace

std::span<const 势力行> 八势力表() { return k八势力表; }

void Unit::检查所属势力() {
  const std::span<const 势力行> 表 = 档案().势力表.empty() ? k宗门势力表 : 档案().势力表;
  for (eng::GroupId g : groups()) {
    const std::string& name = eng::group_name(g);
    for (const 势力行& row : 表) {
      if (name != row.单位组) continue;
      // Runs every second for every member: the fields are written only when they change.
      if (单位当前势力 != row.势力) 单位当前势力.assign(row.势力);
      if (炸弹单位当前势力单位 != row.单位组) 炸弹单位当前势力单位.assign(row.单位组);
      if (炸弹单位当前势力建筑 != row.建筑组) 炸弹单位当前势力建筑.assign(row.建筑组);
      if (节点.光环) 节点.光环->modulate = row.光环色;
    }
  }
  // A rogue's ring is green; it is the look of its saved status, so a reloaded rogue shows it at once.
  if (成为散修 && 节点.光环) 节点.光环->modulate = k散修光环;
}

void Unit::_on_确认组_timeout() {
  if (档案().立场形式().属于宗门()) 检查所属势力();
}

void Unit::_on_初始化属性_timeout() {
  加上武器加成();
  if (档案().立场形式().属于宗门()) 检查所属势力();
}

void Unit::接收单位门派参数(const std::string& 门派名) { 当前门派 = 门派名; }

// ---- the main building ------------------------------------------------------------------------------------

void Unit::检查主建筑() {
  if (!档案().立场形式().属于宗门()) return;
  eng::SceneTree* t = tree();
  if (!t) return;
  // A fresh member is given its faction group by its creator after its start-up; it reads that group
  // here before it looks for its main building, so no order of its timers can make it a rogue while
  // its sect stands.
  if (单位当前势力.empty() && !成为散修) 检查所属势力();
  检查当前主建筑.assign(单位当前势力).append("主建筑");
  所属势力.assign(单位当前势力).append("单位");
  if (t->group_size(检查当前主建筑) > 0) return;

  // The sect has fallen (or the unit never had one): a rogue cultivator for good.
  remove_from_group(所属势力);
  add_to_group("散修");
  当前门派 = "散修";
  炸弹单位当前势力单位 = "散修";
  成为散修 = true;
  if (节点.光环) 节点.光环->modulate = k散修光环;
  for (int n = 1; n <= 8; ++n) 设置宣战槽(n, "", "");
  所属势力.clear();
  单位当前势力.clear();
  检查当前主建筑.clear();
}

// ---- the war-range rule ---------------------------------------------------------------------------------------

void Unit::_on_扩大检测敌人范围_timeout() {
  const 流派档案::宗门规则& 规则 = 档案().宗门;
  if (!档案().立场形式().属于宗门() || (成为散修 && !规则.散修不例外)) return;
  eng::SceneTree* t = tree();
  if (!t) return;
  // The elders of a large sect stay home whatever the war.
  const int 境 = 境界序(当前境界);
  if (境 >= k金丹 && 境 <= k化神 && t->group_size(所属势力) >= 20) return;

  auto 目标在攻击范围内 = [this] {
    const eng::Node2D* target = 目标单位.get();
    return target && 世界位置(target).distance_to(世界位置()) < 攻击范围;
  };
  bool 战争中 = false;
  for (const std::string& slot : 宣战势力) 战争中 = 战争中 || !slot.empty();

  if (!战争中) {
    // Back from a war: march home (to the main building, or to the workshop of the last errand) until
    // something stands within reach.
    if (当前和平状态) return;
    搜索半径 = 1000;
    if (规则.战后回工坊) {
      寻路建筑.assign(单位当前势力).append(随机建筑);
    } else {
      检查当前主建筑.assign(单位当前势力).append("主建筑");
      寻路建筑 = 检查当前主建筑;
    }
    if (目标在攻击范围内()) {
      搜索半径 = 规则.战后回工坊 ? 200 : 250;
      当前和平状态 = true;
    }
    return;
  }
  // At war: one tick in ten the unit goes out looking far for the enemy.
  if (t->rng().randi_range(0, 9) > 8) {
    搜索半径 = 1000;
    当前和平状态 = false;
  }
  if (目标在攻击范围内()) 搜索半径 = 250;
}

// ---- war and peace ----------------------------------------------------------------------------------------

void Unit::设置宣战槽(int 势力号, std::string_view 单位组, std::string_view 建筑组) {
  if (势力号 < 1 || 势力号 > 8) return;
  const auto i = static_cast<size_t>(势力号 - 1);
  // A war told again (every broadcast repeats it) changes nothing and costs nothing.
  if (宣战势力[i] == 单位组 && 宣战势力建筑[i] == 建筑组) return;
  宣战势力[i].assign(单位组);
  宣战势力建筑[i].assign(建筑组);
  宣战分组有效_ = false;
}

void Unit::向敌人宣战(int 势力号, const std::string& 敌方单位组) {
  if (势力号 < 1 || 势力号 > 8) return;
  设置宣战槽(势力号, 敌方单位组, 势力建筑组(势力号));
}

void Unit::被势力宣战(int 势力号, const std::string& 敌方单位组) {
  if (势力号 < 1 || 势力号 > 8) return;
  设置宣战槽(势力号, 敌方单位组, 势力建筑组(势力号));
}

void Unit::被势力和谈(int 势力号, const std::string&) { 设置宣战槽(势力号, "", ""); }

const std::vector<eng::GroupId>& Unit::宣战分组() const {
  // The slots may also have been written directly (a load, the sect rules): compare them with the
  // names the ids were made from, which costs no allocation while nothing changed.
  if (宣战分组有效_ && 宣战分组冻结_) return 宣战分组_;
  if (宣战分组有效_) {
    for (size_t i = 0; i < 8 && 宣战分组有效_; ++i)
      if (宣战分组来源_[2 * i] != 宣战势力[i] || 宣战分组来源_[2 * i + 1] != 宣战势力建筑[i]) 宣战分组有效_ = false;
  }
  if (!宣战分组有效_) {
    宣战分组_.clear();
    for (size_t i = 0; i < 8; ++i) {
      宣战分组来源_[2 * i] = 宣战势力[i];
      宣战分组来源_[2 * i + 1] = 宣战势力建筑[i];
      for (const std::string* name : {&宣战势力[i], &宣战势力建筑[i]})
        if (!name->empty()) 宣战分组_.push_back(eng::intern_group(*name));
    }
    宣战分组有效_ = true;
  }
  return 宣战分组_;
}

}  // namespace game
