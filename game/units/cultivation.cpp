// Cultivation: the aptitude a cultivator is born with, meditation, the climb of the realm ladder
// 练气 → 筑基 → 金丹 → 元婴 → 化神 → 渡劫, the news and achievements of a breakthrough, the cautious
// delay, the ascension, and the elders' search radius.
//
// Index
//   1. Spirit roots and the aptitude roll
//   2. The ladder: thresholds, the 筑基 tries, the roll tables of 金丹, 元婴 and 化神
//   3. Meditation and the attempts
//   4. Success steps, news, achievements
//   5. The cautious delay
//   6. Ascension
//   7. The elders' search radius and the periodic check
//
// The realm only climbs. Reaching a realm marks it and every realm below it as reached, and an attempt
// at a realm already reached (or passed over) is never made, so no breakthrough takes a unit back down
// or pays a realm's gains twice.

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>

#include "engine/tree.h"
#include "game/units/cultivator.h"
#include "game/units/realms.h"
#include "game/world/lan.h"

namespace game {

namespace {

// ---- 1. spirit roots ----------------------------------------------------------------------------------
// Spirit roots by the draw r (0 to 100): the aptitude is the cultivation one meditation brings.
struct 灵根行 {
  int 上限;  // r below this
  std::string_view 灵根;
  int 资质;
};
constexpr std::array<灵根行, 8> k灵根表 = {{
    {50, "五灵根", 18},
    {60, "四灵根", 24},
    {80, "三灵根", 37},
    {90, "双灵根", 63},
    {95, "天灵根", 105},
    {96, "雷灵根", 106},
    {98, "冰灵根", 105},
    {101, "风灵根", 105},
}};

// ---- 2. the ladder --------------------------------------------------------------------------------------

// The stages of the ladder in the order a meditation tries them; 渡劫 is the ascension.
enum 关 : int { 筑基关 = 1, 金丹关 = 2, 元婴关 = 3, 化神关 = 4, 渡劫关 = 5 };

// The core cultivator's ladder.
constexpr std::array<筑基行, 6> k筑基表 = {{
    {18, 5, 16, 45},
    {24, 4, 16, 45},
    {37, 3, 16, 45},
    {63, 2, 16, 45},
    {105, 0, 20, 55},
    {106, 0, 22, 55},
}};
constexpr int k筑基每次损失 = 200;

constexpr std::array<突破行, 6> k金丹表 = {{
    {18, 20, 成功于({0}), 1, 1, 600, 加攻(24), 0, true},
    {24, 16, 成功于({0, 2}), 1, 1, 600, 加攻(24), 0, true},
    {37, 8, 成功于({0, 2, 3, 4}), 1, 1, 600, 加攻(24)},
    {63, 8, 成功于({0, 2, 3, 4, 5, 6}), 1, 1, 600, 设攻(28, 32)},
    {105, 4, 成功于({0, 1, 2, 3}), 1, 永不, 100, 设攻(30, 34)},
    {106, 0, 成功于({0}), 1, 永不, 0, 设攻(32, 40)},
}};
constexpr std::array<突破行, 6> k元婴表 = {{
    {18, 40, 成功于({0}), 1, 40, 0, 加攻(54), 0, true},
    {24, 32, 成功于({0, 1}), 2, 32, 0, 加攻(54), 0, true},
    {37, 8, 成功于({0, 1, 2}), 3, 8, 0, 加攻(54)},
    {63, 6, 成功于({0, 2, 3, 4}), 1, 1, 200, 设攻(60, 64)},
    {105, 4, 成功于({0, 2, 3}), 4, 4, 100, 设攻(62, 66)},
    {106, 4, 成功于({0, 2, 3}), 4, 4, 100, 设攻(70, 80)},
}};
constexpr std::array<突破行, 6> k化神表 = {{
    {18, 80, 成功于({0}), 1, 80, 0, 加攻(110), 390, true},
    {24, 64, 成功于({0}), 1, 64, 0, 加攻(110), 390, true},
    {37, 30, 成功于({0}), 1, 30, 0, 加攻(110), 390, true},
    {63, 14, 成功于({0}), 2, 14, 1000, 设攻(130, 140), 400},
    {105, 3, 成功于({0}), 2, 3, 500, 设攻(140, 150), 500},
    {106, 3, 成功于({0}), 2, 3, 400, 设攻(150, 160), 550},
}};

constexpr std::array<新闻模板, 4> k元婴新闻 = {{
    {"【%s】于%s碎丹成婴，元神显化，威压百里！"},
    {"%s长老亲证：【%s】元婴初成，寿元千载！", true},
    {"【%s】在%s洞府中孕育元婴，天地变色！"},
    {"万修朝拜，【%s】以元婴之姿震慑%s全宗！"},
}};
constexpr std::array<新闻模板, 4> k化神新闻 = {{
    {"【%s】打破虚空，于%s一步登天，成就化神尊者！"},
    {"%s古籍记载：【%s】乃万年难遇化神之才！", true},
    {"【%s】神念横扫%s山河，草木皆为臣服！"},
    {"雷劫九重，【%s】硬抗不死，于%s立地化神！"},
}};

struct 境界关 {
  int 阈值;
  std::span<const 突破行> 表;
  std::string_view 失败日志;
  void (Unit::*稳固)();
  void (Unit::*成功)();
};
境界关 关卡(const 突破档案& d, 关 k) {
  switch (k) {
    case 金丹关:
      return {d.瓶颈[1], d.金丹表, "突破金丹期未成功，修为大退！", &Unit::稳固境界金丹, &Unit::突破为金丹加属性};
    case 元婴关:
      return {d.瓶颈[2], d.元婴表, "尝试突破元婴期未成功，修为大退！", &Unit::稳固境界元婴, &Unit::突破为元婴加属性};
    default:
      return {d.瓶颈[3], d.化神表, "尝试突破化神期未成功，修为大退！", &Unit::稳固境界化神, &Unit::突破为化神加属性};
  }
}

template <class Row>
const Row* 查行(std::span<const Row> 表, int 资质) {
  for (const Row& r : 表)
    if (r.资质 == 资质) return &r;
  return nullptr;
}

// ---- 3. meditation and the attempts ---------------------------------------------------------------------

enum class 结果 { 未尝试, 成功, 失败, 陨落 };

bool* 关旗(Unit& u, int k) {
  switch (k) {
    case 筑基关: return &u.已突破筑基;
    case 金丹关: return &u.已突破金丹;
    case 元婴关: return &u.已突破元婴;
    case 化神关: return &u.已突破化神;
    default: return &u.已突破渡劫;
  }
}

// Whether the stage lies behind the unit: its flag, or a realm at or above it (an older save may hold
// a realm without the flags below it).
bool 已过(Unit& u, int k) { return *关旗(u, k) || (k <= 化神关 && 境界序(u.当前境界) >= k); }

// Reaching a stage marks it and every stage below it.
void 标记到达(Unit& u, int k) {
  for (int i = 筑基关; i <= k; ++i) *关旗(u, i) = true;
  u.当前为练气 = false;
}

void 播放(eng::AnimationPlayer* p, const char* clip) {
  if (p) p->play(clip);
}

int64_t 抽(Unit& u, int64_t a, int64_t b) {
  eng::SceneTree* t = u.tree() ? u.tree() : eng::SceneTree::current();
  return t ? t->rng().randi_range(a, b) : a;
}

void 进入筑基(Unit& u, const 筑基行& row, bool 完整);

结果 试筑基(Unit& u) {
  const 突破档案& d = u.档案().突破数据();
  if (已过(u, 筑基关) || u.修为 <= d.瓶颈[0]) return 结果::未尝试;
  const 筑基行* row = 查行(d.筑基表, u.资质);
  if (!row) return 结果::未尝试;
  if (row->所需次数 > 0) {
    u.灵根突破次数 += 1;
    u.修为 -= k筑基每次损失;
    if (u.灵根突破次数 < row->所需次数) {
      播放(u.节点.单位突破动画, "单位突破失败");
      u.添加日志("突破筑基期未成功，修为大退！");
      return 结果::失败;
    }
  }
  if (row->所需次数 == 0 && !d.直入筑基得成就) 进入筑基(u, *row, false);
  else u.突破为筑基加属性();
  return 结果::成功;
}

// The outcome of one roll. The breakthrough pill's bonus b, on the rows it helps, first gives the roll
// b of 101 chances of a success outright; the other draws go to the row's own table, so the pill can
// only raise the chance of success, by about b in a hundred.
结果 掷(Unit& u, const 突破行& row) {
  if (row.破阶丹 && u.破阶丹加成 > 0 && 抽(u, 0, 100) < u.破阶丹加成) return 结果::成功;
  const int d = row.上界 > 0 ? static_cast<int>(抽(u, 0, row.上界)) : 0;
  if (d < 8 && (row.成功值 >> d & 1u)) return 结果::成功;
  if (d >= row.陨落起 && d <= row.陨落止) return 结果::陨落;
  return 结果::失败;
}

结果 试境界(Unit& u, 关 k) {
  if (已过(u, k)) return 结果::未尝试;
  const 境界关 g = 关卡(u.档案().突破数据(), k);
  (u.*g.稳固)();
  if (u.修为 <= g.阈值) return 结果::未尝试;
  const 突破行* row = 查行(g.表, u.资质);
  if (!row) return 结果::未尝试;
  switch (掷(u, *row)) {
    case 结果::成功:
      // A set value is the unit's own attack: the held weapon's bonus stays on top of it.
      if (row->攻击.设定) u.攻击力 = static_cast<double>(抽(u, row->攻击.低, row->攻击.高) + u.武器攻击力值);
      else u.攻击力 += row->攻击.低;
      if (row->血量 > 0) {
        u.血量 += row->血量;
        u.最大血量 += row->血量;
      }
      (u.*g.成功)();
      return 结果::成功;
    case 结果::陨落:
      u.单位阵亡();
      return 结果::陨落;
    default:
      播放(u.节点.单位突破动画, "单位未突破境界(金丹以上)");
      u.添加日志(g.失败日志);
      u.修为 -= row->损失;
      return 结果::失败;
  }
}

结果 试渡劫(Unit& u) {
  if (u.已突破渡劫) return 结果::未尝试;
  u.稳固境界渡劫();
  // A unit already on its way out of the world does not ascend on top of it.
  if (u.修为 <= u.档案().突破数据().瓶颈[4] || u.离世 != 离世状态::在世) return 结果::未尝试;
  标记到达(u, 渡劫关);
  播放(u.节点.渡劫动画, "渡劫成功");
  u.离开网格();  // no other unit finds it as a target any more
  u.计出一次();
  u.离世 = 离世状态::渡劫;
  return 结果::成功;
}

结果 试关(Unit& u, int k) {
  switch (k) {
    case 筑基关: return 试筑基(u);
    case 渡劫关: return 试渡劫(u);
    default: return 试境界(u, static_cast<关>(k));
  }
}

// ---- 4. success steps --------------------------------------------------------------------------------------

// A realm's achievement, won by the first unit that reaches it; written to the new-game file at once.
void 达成成就(bool Lan::*flag) {
  Lan& l = lan();
  if (l.*flag) return;
  l.*flag = true;
  l.保存数据();
}

// The common part of a success step: clip, line, realm, health, next threshold, lifespan.
void 进入境界(Unit& u, const char* clip, std::string_view 日志, int 境界, double 血量, int 瓶颈, int 寿命) {
  播放(u.节点.单位突破动画, clip);
  u.添加日志(日志);
  u.当前境界 = std::string(境界名[static_cast<size_t>(境界)]);
  u.血量 += 血量;
  u.最大血量 += 血量;
  u.当前瓶颈 = 瓶颈;
  u.寿命上限 += 寿命;
}

// The 筑基 success: the common part, the attack of the row, and for the full step the try count reset
// and the achievement.
void 进入筑基(Unit& u, const 筑基行& row, bool 完整) {
  const 突破档案& d = u.档案().突破数据();
  进入境界(u, "单位突破境界", "突破成功，进入了筑基期！", k筑基, row.血量, d.瓶颈[1], d.加寿命[0]);
  u.攻击力 += row.攻击;
  if (完整) {
    u.灵根突破次数 = 0;
    达成成就(&Lan::达成筑基成就);
  }
  标记到达(u, 筑基关);
}

// A news text with its name and sect filled in the template's order; a third "%s" takes the realm.
std::string 填新闻(const 新闻模板& t, bool 带门派, std::string_view 名, std::string_view 宗, std::string_view 境界) {
  const std::string_view args[3] = {t.门派在前 ? 宗 : 名, t.门派在前 ? 名 : 宗, 境界};
  const std::string_view 无门派[3] = {名, 境界, {}};
  const std::string_view* a = 带门派 ? args : 无门派;
  std::string out;
  size_t next = 0;
  const std::string_view fmt = t.文;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.size() && fmt[i + 1] == 's' && next < 3) {
      out += a[next++];
      ++i;
    } else {
      out += fmt[i];
    }
  }
  return out;
}

}  // namespace

const 突破档案& 核心突破档案() {
  static const 突破档案 d = [] {
    突破档案 a;
    a.筑基表 = k筑基表;
    a.金丹表 = k金丹表;
    a.元婴表 = k元婴表;
    a.化神表 = k化神表;
    a.元婴新闻 = k元婴新闻;
    a.化神新闻 = k化神新闻;
    return a;
  }();
  return d;
}

// ---- 1. the aptitude roll ---------------------------------------------------------------------------------

灵根 按抽签定灵根(int r) {
  for (const 灵根行& row : k灵根表)
    if (r < row.上限) return {row.灵根, row.资质};
  return {k灵根表.back().灵根, k灵根表.back().资质};
}

bool 是出生资质(int 资质) {
  return 资质 == 0 || std::any_of(k灵根表.begin(), k灵根表.end(), [&](const 灵根行& row) { return row.资质 == 资质; });
}

void Unit::随机资质() {
  if (!资质已确定 || !tree()) return;
  const 灵根 g = 按抽签定灵根(static_cast<int>(tree()->rng().randi_range(0, 100)));
  资质 = g.资质;
  单位灵根 = std::string(g.名);
  资质已确定 = false;
}

// ---- 3. meditation ----------------------------------------------------------------------------------------

void Unit::修为提升() {
  // A unit on its way out of the world (its death or ascension clip playing) cultivates no more.
  if (离世 != 离世状态::在世) return;
  修为 += 资质;
  // Every stage not yet behind the unit is tried in turn: a failure goes on to the next (a unit far
  // past two thresholds may skip a realm), a success or a death ends the meditation's attempts.
  for (int k = 筑基关; k <= 渡劫关; ++k) {
    const 结果 r = 试关(*this, k);
    if (r == 结果::成功 || r == 结果::陨落) break;
  }
}

void Unit::突破为筑基() { 试关(*this, 筑基关); }
void Unit::突破为金丹() { 试关(*this, 金丹关); }
void Unit::突破为元婴() { 试关(*this, 元婴关); }
void Unit::突破为化神() { 试关(*this, 化神关); }
void Unit::突破为渡劫() { 试关(*this, 渡劫关); }

// ---- 4. success steps ----------------------------------------------------------------------------------------

void Unit::突破为筑基加属性() {
  if (已过(*this, 筑基关)) return;
  const 筑基行* row = 查行(档案().突破数据().筑基表, 资质);
  进入筑基(*this, row ? *row : 筑基行{资质, 0, 16, 45}, true);
}

// The successes past 筑基 take the same steps; a realm gives only its words, the health it brings
// (none at 化神, whose health came with the roll), what it adds besides and its achievement. The
// realm's own number picks its next threshold and its lifespan gain.
namespace {
struct 高阶成功 {
  关 关口;
  int 境界;
  std::string_view 日志;
  int 突破档案::*血量;
  void (*添)(Unit&);
  bool Lan::*成就;
};
constexpr 高阶成功 k高阶成功[] = {
    {金丹关, k金丹, "突破成功，进入了金丹期！", &突破档案::金丹血量, [](Unit& u) { u.随机道号(); }, &Lan::达成金丹成就},
    {元婴关, k元婴, "突破成功，进入了元婴期！", &突破档案::元婴血量, [](Unit& u) { u.随机道心(); }, &Lan::达成元婴成就},
    {化神关, k化神, "突破成功，进入了化神期！", nullptr, [](Unit& u) { u.档案().攻击形式().化神突破(u); },
     &Lan::达成化神成就},
};

void 高阶突破加属性(Unit& u, 关 k) {
  if (已过(u, k)) return;
  const 高阶成功& s = k高阶成功[k - 金丹关];
  const 突破档案& d = u.档案().突破数据();
  进入境界(u, "单位突破境界(金丹以上)", s.日志, s.境界, s.血量 ? d.*s.血量 : 0, d.瓶颈[size_t(s.境界)],
           d.加寿命[size_t(s.境界 - 1)]);
  s.添(u);
  u.记录突破日志(u.角色名, u.当前门派, u.当前境界);
  达成成就(s.成就);
  标记到达(u, k);
}
}  // namespace

void Unit::突破为金丹加属性() { 高阶突破加属性(*this, 金丹关); }
void Unit::突破为元婴加属性() { 高阶突破加属性(*this, 元婴关); }
void Unit::突破为化神加属性() { 高阶突破加属性(*this, 化神关); }

void Unit::记录突破日志(const std::string& 名, const std::string& 门派, const std::string& 境界) {
  const std::string_view 宗 = 门派 == "散修" ? std::string_view{} : std::string_view{门派};
  const 突破档案& d = 档案().突破数据();
  const std::span<const 新闻模板> 文们 = 境界 == "金丹"   ? d.金丹新闻表
                                       : 境界 == "元婴" ? d.元婴新闻
                                       : 境界 == "化神" ? d.化神新闻
                                                        : std::span<const 新闻模板>{};
  const 新闻模板 金丹{d.金丹新闻};
  const 新闻模板& t = 文们.empty() ? 金丹 : 文们[static_cast<size_t>(抽(*this, 0, static_cast<int64_t>(文们.size()) - 1))];
  const std::string 文 = 填新闻(t, d.新闻带门派, 名, 宗, 境界);
  添加日志(文);
  if (auto* 大事 = dynamic_cast<大事提醒接收者*>(场景根节点.get())) 大事->播放游戏大事提醒(文);
}

// ---- 5. the cautious delay --------------------------------------------------------------------------------------

namespace {
// One counter for the four delays: five times at or above a threshold the cautious unit holds back
// and loses the school's cost of that realm; the sixth time it goes ahead, and the count starts again.
void 稳固(Unit& u, int 关号, bool 记日志) {
  const 突破档案& d = u.档案().突破数据();
  const auto i = static_cast<size_t>(关号 - 金丹关);
  if (u.性格 != "谨慎" || u.修为 < d.瓶颈[i + 1]) return;
  u.稳妥起见 -= 1;
  if (u.稳妥起见 >= 0) {
    u.修为 -= d.稳固损失[i];
    if (记日志) u.添加日志("因为谨慎的性格在突破前选择了稳妥起见");
  } else {
    u.稳妥起见 = 5;
  }
}
}  // namespace

void Unit::稳固境界金丹() { 稳固(*this, 金丹关, true); }
void Unit::稳固境界元婴() { 稳固(*this, 元婴关, true); }
void Unit::稳固境界化神() { 稳固(*this, 化神关, true); }
void Unit::稳固境界渡劫() { 稳固(*this, 渡劫关, false); }

// ---- 6. ascension ------------------------------------------------------------------------------------------------

void Unit::_on_渡劫动画_animation_finished(const std::string& anim_name) {
  if (anim_name == "渡劫成功" && 离世 == 离世状态::渡劫 && inside_tree()) queue_free();
}

// ---- 7. the elders' search radius and the periodic check -------------------------------------------------------

void Unit::突破元婴化神攻击范围逻辑() {
  if (成为散修 && !档案().宗门.散修不例外) return;
  if (当前境界 != "元婴" && 当前境界 != "化神") return;
  所属势力.assign(单位当前势力).append("单位");
  eng::SceneTree* t = tree();
  if (!t) return;
  // A crowded sect keeps its elders close; a small one sends them far.
  const size_t n = t->group_size(所属势力);
  if (n >= 20) 搜索半径 = 100;
  else if (n < 10) 搜索半径 = 500;
}

void Unit::_on_元婴化神攻击逻辑_timeout() {
  // An outlaw has no main building, no sect to size its range by and no sect fields to flee to.
  if (!档案().立场形式().属于宗门()) {
    检查血量阶段();
    return;
  }
  const bool 在后 = 档案().宗门.主建筑检查在后;
  if (!在后) 检查主建筑();
  突破元婴化神攻击范围逻辑();
  检查血量阶段();
  行为逃跑();
  if (在后) 检查主建筑();
}

}  // namespace game
