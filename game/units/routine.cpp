// A cultivator's days while no enemy is near: the behaviour drawn on every tick of its routine timer,
// the sect jobs with their pay and the sect's share of it, the rogue's livelihood, the tithe handed to
// the sect's main building on every lifespan tick, and the life log every routine writes to.
//
// Index
//   1. The two routines (sect member, rogue)
//   2. Idling, meditation, the wander, the heal
//   3. The market errand and the sect jobs (with and without a workshop), the lost test
//   4. The rogue's livelihood
//   5. The tithe
//   6. The life log

#include <array>

#include "engine/tree.h"
#include "game/units/cultivator.h"
#include "game/units/realms.h"
#include "game/units/sect_contracts.h"
#include "game/world/lan.h"

namespace game {

namespace {
// Chances are drawn from 0 to 100 inclusive and bucketed by strict upper bounds.
int 抽签(eng::SceneTree* t) { return t ? static_cast<int>(t->rng().randi_range(0, 100)) : 0; }

constexpr std::array<std::string_view, 20> k游玩日志 = {
    "于山间小径漫步，偶遇灵兔嬉戏",     "在瀑布旁静坐，感悟水之流动",     "采摘几株山间灵草，收入储物袋中",
    "偶遇同门师兄，闲谈修行心得",       "在林间空地演练基础剑法，剑光点点", "发现一处灵气浓郁之地，打坐片刻",
    "沿着溪流漫步，观察水中灵鱼游动",   "登上山顶远眺，心旷神怡",         "在古树下小憩，听风吹树叶之声",
    "整理随身法器，擦拭剑身",           "翻阅随身携带的功法玉简，若有所思", "采集晨露，准备用于炼丹",
    "练习符箓绘制，笔下灵光闪烁",       "观察林间灵鸟，感悟自然之道",     "在悬崖边打坐，吸纳朝阳紫气",
    "偶遇灵鹿，尝试与之沟通",           "于竹林间舞剑，剑影婆娑",         "发现一处前辈洞府遗迹，驻足观察",
    "练习御物之术，控制树叶飞舞",       "静听山间钟声，心境渐平",
};
constexpr std::array<谋生行, 5> k谋生表 = {{
    {15, false, "正在散修谋生", "发现了一株灵药增加了灵石15"},
    {30, true, "散修谋生", "种田增加了灵石30"},
    {60, false, "散修谋生", "接了些杂务增加了灵石60"},
    {120, false, "散修谋生", "野外捕捉妖兽增加了灵石120"},
    {240, false, "散修谋生", "为当地修仙家族进行了灵植养护增加了灵石240"},
}};
}  // namespace

std::span<const 谋生行> 核心散修谋生表() { return k谋生表; }
字表 核心游玩日志() { return k游玩日志; }

// ---- 1. the two routines -----------------------------------------------------------------------------------

void Unit::_on_随机行为_timeout() {
  随机行为();
  散修随机行为();
}

void Unit::随机行为() {
  if (附近敌人存在 || 成为散修) return;
  const int r = 抽签(tree());
  enum class 列 { 练气, 筑基, 金丹以上 };
  列 c;
  if (当前境界 == "筑基") c = 列::筑基;
  else if (当前境界 == "金丹" || 当前境界 == "元婴" || 当前境界 == "化神") c = 列::金丹以上;
  else if (当前为练气) c = 列::练气;
  else return;
  if (r < 10) {
    播放表情动画();
    行为原地待机();
    执行行为回血();
  } else if (r < 20) {
    c == 列::练气 ? 行为养殖御兽() : c == 列::筑基 ? 行为工坊制符() : 行为开炉炼丹();
  } else if (r < 30) {
    播放表情动画();
    行为打坐修炼();
  } else if (r < 40) {
    c == 列::练气 ? 行为宗门挖矿() : c == 列::筑基 ? 行为开炉炼器() : 行为功法传道();
  } else if (r < 50) {
    c == 列::练气 ? 行为宗门种田() : c == 列::筑基 ? 行为开炉炼丹() : 行为炼制法阵();
  } else if (r < 60) {
    行为随机移动();
    执行行为回血();
  } else if (r < 70) {
    行为坊市购物();
    执行行为回血();
  } else if (r < 80) {
    播放表情动画();
    行为打坐修炼();
  } else if (r < 90) {
    c == 列::练气 ? 行为宗门种田() : c == 列::筑基 ? 行为开炉炼丹() : 行为炼制法阵();
  } else {
    c == 列::练气 ? 行为宗门种田() : c == 列::筑基 ? 行为工坊制符() : 行为领地镇守();
  }
}

散修行为 散修行为档(int r) {
  if (r < 20) return 散修行为::谋生;
  if (r < 30) return 散修行为::打坐;
  if (r < 40) return 散修行为::游走;
  if (r < 60) return 散修行为::购物;
  if (r < 90) return 散修行为::游走;
  return 散修行为::谋生;
}

void Unit::散修随机行为() {
  if (附近敌人存在 || !成为散修) return;
  switch (散修行为档(抽签(tree()))) {
    case 散修行为::谋生:
      行为散修谋生();
      break;
    case 散修行为::打坐:
      行为打坐修炼();
      break;
    case 散修行为::游走:
      行为随机移动();
      执行行为回血();
      break;
    case 散修行为::购物:
      // An outlaw buys where it stands: no errand, no new tendency, no line of its own.
      if (档案().立场形式().就地购物()) 执行行为坊市购物();
      else 行为坊市购物();
      break;
  }
}

// ---- 2. idling, meditation, the wander, the heal -----------------------------------------------------------

void Unit::行为原地待机() {
  寻路建筑.clear();
  正在行为 = std::string(档案().发呆状态);
  添加日志(档案().发呆日志);
  正在打坐 = true;
}

void Unit::行为打坐修炼() {
  if (离世 != 离世状态::在世) return;  // a dying unit sits down no more
  寻路建筑.clear();
  更新单位状态(状态组::打坐);
  正在行为 = "正在修炼";
  修为提升();
  添加日志("进行了潜心修炼");
  正在打坐 = false;
}

void Unit::行为随机移动() {
  正在行为 = std::string(档案().游玩状态);
  const 字表 lines = 档案().游玩日志;
  if (eng::SceneTree* t = tree(); t && !lines.empty()) 添加日志(lines[t->rng().pick(lines.size())]);
  正在打坐 = true;
  附近敌人存在 = false;
  random_move();
}

void Unit::执行行为回血() {
  double amount = 0;
  if (当前境界 == "练气") amount = 5;
  else if (当前境界 == "筑基") amount = 10;
  else if (当前境界 == "金丹") amount = 20;
  else if (当前境界 == "元婴") amount = 40;
  else if (当前境界 == "化神") amount = 80;
  if (amount <= 0 || 血量 >= 最大血量) return;
  血量 = std::min(血量 + amount, 最大血量);
  添加日志("伤势严重养伤数日");
  if (节点.单位突破动画) 节点.单位突破动画->play("回血");
}

// ---- 3. the market errand and the sect jobs ------------------------------------------------------------

namespace {

// What one realm earns at a job: the unit's pay, the sect's share and the line the unit writes.
struct 报酬 {
  int 灵石 = 0;  // 0: this realm does not do the job
  int 上缴 = 0;
  std::string_view 日志;
};
using 报酬表 = std::array<报酬, 5>;  // by realm: 练气, 筑基, 金丹, 元婴, 化神

constexpr 报酬表 各境界(int 灵石, int 上缴, std::string_view 日志) {
  return {{{灵石, 上缴, 日志}, {灵石, 上缴, 日志}, {灵石, 上缴, 日志}, {灵石, 上缴, 日志}, {灵石, 上缴, 日志}}};
}

// What follows the pay of a workshop job.
enum class 之后 : uint8_t {
  坐下再游走,  // back from the field or the mine: 正在打坐 true, then a wander one time in two
  游走,        // a wander one time in two
  筑基游走,    // a wander one time in two, at 筑基 only
  无,
};

// A job at one of the sect's workshops.
struct 工坊活 {
  std::string_view 随机建筑;  // the workshop group's ending, "建筑建筑" + kind + "号"
  std::string_view 图标;
  std::string_view 状态;
  报酬表 报酬;
  之后 然后 = 之后::游走;
  bool 到达即赚钱 = false;    // the clip "赚钱" plays on arrival, before the realm's pay
};

constexpr 工坊活 k种田{"建筑建筑1号", "种田", "正在种田", 各境界(20, 10, "种田增加了灵石20"), 之后::坐下再游走};
constexpr 工坊活 k挖矿{"建筑建筑2号", "挖矿", "正在挖矿", 各境界(22, 12, "挖矿增加了灵石22"), 之后::坐下再游走};
constexpr 工坊活 k御兽{"建筑建筑3号", "御兽", "正在养殖御兽", 各境界(25, 15, "养殖御兽增加了灵石25")};
constexpr 工坊活 k制符{"建筑建筑5号", "符箓", "正在制符", 各境界(30, 20, "制符增加了灵石30")};
constexpr 工坊活 k炼器{"建筑建筑7号", "炉子", "正在炼器", 各境界(40, 30, "炼器增加了灵石40")};
constexpr 工坊活 k炼丹{"建筑建筑6号", "丹炉", "正在炼丹",
                      {{{},
                        {34, 24, "炼丹增加了灵石34"},
                        {45, 40, "炼丹增加了灵石45"},
                        {100, 80, "炼丹增加了灵石100"},
                        {200, 160, "炼丹增加了灵石200"}}},
                      之后::筑基游走};
constexpr 工坊活 k炼阵{"建筑建筑8号", "法阵", "正在炼制法阵",
                      {{{},
                        {},
                        {55, 48, "炼制法阵增加了灵石55"},
                        {130, 96, "炼制法阵增加了灵石130"},
                        {240, 190, "炼制法阵增加了灵石240"}}},
                      之后::无, true};

// The two jobs without a workshop, done wherever the unit stands (drawn only from 金丹 on).
struct 宗门差事 {
  std::string_view 图标;
  std::string_view 状态;
  报酬表 报酬;
};
constexpr 宗门差事 k传道{"书籍", "正在传道授业",
                        {{{},
                          {},
                          {55, 40, "传道授业得到宗门供奉灵石55"},
                          {120, 80, "传道授业得到宗门供奉灵石120"},
                          {210, 160, "传道授业得到宗门供奉灵石210"}}}};
constexpr 宗门差事 k镇守{"令牌", "正在镇守宗门",
                        {{{},
                          {},
                          {90, 60, "镇守宗门得到宗门供奉增加了灵石90"},
                          {180, 120, "镇守宗门得到宗门供奉增加了灵石180"},
                          {300, 240, "镇守宗门得到宗门供奉灵石300"}}}};

const 报酬* 本境界报酬(const 报酬表& 表, std::string_view 境界) {
  const int i = 境界序(境界);
  if (i < 0 || 表[static_cast<size_t>(i)].灵石 <= 0) return nullptr;
  return &表[static_cast<size_t>(i)];
}

bool 一半机会(eng::SceneTree* t) { return t && t->rng().randi_range(0, 1) == 0; }

void 播放(eng::AnimationPlayer* p, const char* clip) {
  if (p) p->play(clip);
}

// One workshop job: walk toward the sect's workshop of that kind; paid when standing at the current
// target (whichever building that is), counted as lost when the target is far.
void 做工坊活(Unit& u, const 工坊活& 活) {
  u.附近敌人存在 = false;
  u.随机建筑.assign(活.随机建筑);
  u.寻路建筑.assign(u.单位当前势力).append(u.随机建筑);
  if (!u.目标单位.get()) return;
  if (!u.到达目标()) {
    ++u.找不到家;
    u.回归宗门();
    return;
  }
  u.找不到家 = 0;
  u.设置图标并播放动画(活.图标);
  u.搜索半径 = 250;
  if (活.到达即赚钱) 播放(u.节点.单位突破动画, "赚钱");
  if (const 报酬* p = 本境界报酬(活.报酬, u.当前境界)) {
    u.总灵石 += p->灵石;
    u.上缴灵石 += p->上缴;
    u.正在行为.assign(活.状态);
    u.添加日志(p->日志);
  }
  switch (活.然后) {
    case 之后::坐下再游走:
      u.正在打坐 = true;
      if (一半机会(u.tree())) u.random_move();
      break;
    case 之后::游走:
      if (一半机会(u.tree())) u.random_move();
      break;
    case 之后::筑基游走:
      if (u.当前境界 == "筑基" && 一半机会(u.tree())) u.random_move();
      break;
    case 之后::无:
      break;
  }
}

void 做宗门差事(Unit& u, const 宗门差事& 事) {
  u.附近敌人存在 = false;
  u.random_move();
  u.设置图标并播放动画(事.图标);
  u.搜索半径 = 250;
  if (const 报酬* p = 本境界报酬(事.报酬, u.当前境界)) {
    u.总灵石 += p->灵石;
    u.上缴灵石 += p->上缴;
    u.正在行为.assign(事.状态);
    u.添加日志(p->日志);
  }
}

}  // namespace

bool Unit::到达目标() const {
  const eng::Node2D* t = 目标单位.get();
  if (!t) return false;
  const float r = static_cast<float>(到达范围内);
  return 世界位置(t).distance_squared_to(世界位置()) < r * r;
}

void Unit::行为坊市购物() {
  附近敌人存在 = false;
  随机建筑 = "建筑建筑4号";
  if (!成为散修) {
    寻路建筑.assign(单位当前势力).append(随机建筑);
  } else {
    // A rogue may head for the market of any faction, whether or not that faction has a sect.
    eng::SceneTree* t = tree();
    const std::string& 势力 = 散修随机数组.empty() || !t ? 单位当前势力 : 散修随机数组[t->rng().pick(散修随机数组.size())];
    寻路建筑.assign(势力).append(随机建筑);
  }
  随机购物倾向属性();
  正在行为 = "正在坊市购物";
  正在打坐 = true;
  执行行为坊市购物();
  添加日志("前往坊市进行了购物");
  // Only an arrival counts; a trip that did not get there is no failure.
  if (到达目标()) {
    找不到家 = 0;
    设置图标并播放动画("购物");
  }
}

void Unit::行为宗门种田() { 做工坊活(*this, k种田); }
void Unit::行为宗门挖矿() { 做工坊活(*this, k挖矿); }
void Unit::行为养殖御兽() { 做工坊活(*this, k御兽); }
void Unit::行为工坊制符() { 做工坊活(*this, k制符); }
void Unit::行为开炉炼器() { 做工坊活(*this, k炼器); }
void Unit::行为开炉炼丹() { 做工坊活(*this, k炼丹); }
void Unit::行为炼制法阵() { 做工坊活(*this, k炼阵); }
void Unit::行为功法传道() { 做宗门差事(*this, k传道); }
void Unit::行为领地镇守() { 做宗门差事(*this, k镇守); }

void Unit::回归宗门() {
  // Twenty failed arrivals since the last one: the unit has lost its way and looks far around.
  if (找不到家 < 20) return;
  搜索半径 = 1000;
  找不到家 = 0;
}

// ---- 4. the rogue's livelihood ---------------------------------------------------------------------------

void Unit::行为散修谋生() {
  if (附近敌人存在) return;
  random_move();
  const int i = 境界序(当前境界);
  const std::span<const 谋生行> 表 = 档案().散修谋生表;
  if (i < 0 || static_cast<size_t>(i) >= 表.size()) return;
  const 谋生行& row = 表[static_cast<size_t>(i)];
  总灵石 += row.灵石;  // a rogue owes no sect anything
  if (row.种田图标) {
    if (节点.头顶图标) 节点.头顶图标->scale = {0.35f, 0.35f};
    设置图标并播放动画("种田");
  }
  else 播放(节点.单位突破动画, "赚钱");
  正在行为.assign(row.状态);
  添加日志(row.日志);
}

// ---- 5. the tithe ------------------------------------------------------------------------------------------

void Unit::上缴宗门() {
  if (成为散修 && !档案().宗门.散修不例外) return;
  if (!成为散修) 添加日志("完成了任务，为宗门大业贡献了" + std::to_string(上缴灵石) + " 灵石");
  eng::SceneTree* t = tree();
  if (!t) return;
  std::string 主建筑组 = 单位当前势力 + "主建筑";
  // Without a main building the share stays owed and later jobs add to it.
  if (auto* 主建筑 = dynamic_cast<上缴接收者*>(t->first_in_group(主建筑组))) {
    主建筑->接收单位上缴(上缴灵石);
    上缴灵石 = 0;
  }
}

// ---- 6. the life log ---------------------------------------------------------------------------------------

void Unit::添加日志(std::string_view 内容) {
  // The year's text is made once per year, not once per line.
  thread_local int 年份数字 = -1;
  thread_local std::string 年份;
  const Lan& l = lan();
  if (l.当前年份数字 != 年份数字 || 年份.empty()) {
    年份 = l.当前年份();
    年份数字 = l.当前年份数字;
  }
  日志记录数组.添加(年份, 内容);
}
}  // namespace game
