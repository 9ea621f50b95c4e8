// How a sect grows, on its main building's timers: workshops in widening rings, recruits of the
// founder's school in the same ring, the growth check with its caps and timer periods, the tithes that
// fill the treasury, the rank they raise, and the cost of the wars the sect holds.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/sects/main_building.h"
#include "game/sects/recruits.h"
#include "game/sects/workshop.h"
#include "game/world/text.h"
#include "game/units/cultivator.h"
#include "game/world/lan.h"

namespace game {

using eng::Vec2;
using eng::Vec2i;

namespace {

constexpr std::string_view k落成短语[] = {"%s已然落成，气派非凡", "%s拔地而起，巍然耸立", "宗门新筑：%s，今日落成",
                                          "%s已告落成，气象一新"};
constexpr std::string_view k招收短语[] = {
    "宗门广开山门，今日新入弟子，宗门后继有人！",       "开山大典，众多英才拜入宗门，宗门气象焕然一新！",
    "宗门今日举办收徒大典，新进弟子朝气蓬勃！",         "宗门纳新，四方英才齐聚，宗门香火愈发鼎盛！",
    "开山大典，新弟子入门，宗门传承有序，代代相传！",   "宗门广纳门徒，今日又有才俊加入，宗门实力大增！",
    "宗门举办入门大典，新弟子叩拜祖师，正式入我宗门！", "开山收徒，宗门又添新血，未来可期！"};
constexpr std::string_view k瓶颈短语[] = {
    "宗门长老推算，若建筑再增加%d座，资源备足%d，可突破瓶颈，宗门规模可扩至%d单位！",
    "据宗主推算，宗门建筑再增加%d座，资源储备达%d时，可破瓶颈，宗门规模可至%d单位！",
    "宗门议事，预计建筑再增加%d座，资源有%d，便可突破瓶颈，单位上限增至%d！",
    "宗门发展已近瓶颈，建筑再增加%d座，资源%d，方可突破，宗门上限可提至%d单位。",
    "宗主有言，宗门若建筑再增加%d，资源有%d，可破瓶颈，宗门规模可达%d单位！"};
constexpr std::string_view k上缴短语[3][3] = {
    {"弟子完成任务，上缴少量灵石%d。", "宗门接收%d灵石，来自弟子任务。", "弟子完成简单任务，上缴%d灵石。"},
    {"弟子完成任务，上缴%d灵石，收获颇丰。", "宗门接收%d灵石，来自弟子任务，资源增加。", "弟子完成中等任务，上缴%d灵石。"},
    {"弟子完成任务，上缴%d灵石，大丰收！", "宗门接收%d灵石，来自弟子重要任务，资源大增！",
     "弟子完成艰巨任务，上缴%d灵石，宗门实力增强！"}};
constexpr std::string_view k晋升短语[] = {
    "【%s】气运翻涌，一举跃升为「%s」，万修朝拜！", "天降祥云，%s由凡蜕圣，终成一方「%s」！",
    "%s底蕴爆发，打破桎梏，成功晋升「%s」！",       "世间传颂：%s自此位列「%s」之尊！",
    "%s山门大开，钟鸣九响，昭告天下晋入「%s」！",   "紫气东来，%s威震八方，成就「%s」之位！"};

// The ranks: the treasury that raises each to the next, and the mark shown from then on.
struct 等级阶 {
  std::string_view 等级;
  int64_t 所需资源;
  std::string_view 下一等级;
  int64_t 新上限;
};
constexpr 等级阶 k等级表[] = {
    {"新立", 2000, "玄门", 4000},
    {"玄门", 4000, "上宗", 6000},
    {"上宗", 6000, "古教", 10000},
    {"古教", 10000, "圣地", 24000},
};

// The cap steps: building count and cap, treasury, new caps; and the forecast of the next step.
struct 瓶颈阶 {
  int 建筑数量, 建筑阈值;
  int64_t 所需资源;
  int 新阈值;
  int64_t 下一所需资源;  // 0: the last step writes no forecast
};
constexpr 瓶颈阶 k瓶颈表[] = {
    {10, 10, 2000, 20, 4000},
    {20, 20, 4000, 30, 6000},
    {30, 30, 6000, 40, 10000},
    {40, 40, 10000, 50, 0},
};

constexpr int k规模上限 = 50;      // no sect grows past 50 buildings or 50 members
constexpr int k子建筑尝试 = 40;
constexpr int k招收尝试 = 20;
constexpr float k建筑间距 = 80;

// The period of "增加成员" by the member count; 0: unchanged.
int 成员周期(int 单位数量) {
  if (单位数量 < 3) return 10;
  if (单位数量 < 10) return 20;
  if (单位数量 < 30) return 30;
  if (单位数量 < 50) return 40;
  return 0;
}
// The period of "扩展建筑范围"; 0: unchanged.
int 建筑周期(int 单位数量, int 建筑数量) {
  if (单位数量 <= 3) return 15;
  if (建筑数量 <= 5) return 30;
  if (建筑数量 <= 10) return 40;
  return 0;
}

// A paced timer takes a new period only when it changes, and then starts a full period from now.
void 调整周期(eng::Timer* t, int 秒) {
  if (!t || 秒 <= 0 || t->wait_time == double(秒)) return;
  t->wait_time = 秒;
  t->start(秒);
}

}  // namespace

const std::array<std::string_view, 3>& 招收预制(int 流派键, bool 魔修) {
  if (魔修) return k魔修招收预制;
  for (const 招收流派& r : k招收预制表)
    if (r.流派键 == 流派键) return r.预制;
  return k招收预制表[0].预制;
}

// ---- workshop rings --------------------------------------------------------------------------------

Vec2 建筑主建筑::环上随机点() {
  // A whole radius of the current ring and any angle, about where the hall rests.
  eng::Random& rng = tree()->rng();
  const auto r = float(rng.randi_range(随机距离1, 随机距离2));
  const auto a = float(rng.randf() * 2.0 * std::numbers::pi);
  return 静止世界位置() + Vec2{std::cos(a) * r, std::sin(a) * r};
}

void 建筑主建筑::生成子建筑圈() {
  Lan* lan = Lan::instance();
  eng::SceneTree* t = tree();
  if (!lan || !t) return;
  节点.动画->play("生成单位建筑动画");
  eng::Random& rng = t->rng();
  const eng::TileMapLayer* wall = lan->墙体图层.get();
  const eng::TileGrid plain(16);
  const eng::TileGrid& cells = wall ? wall->grid : plain;
  for (int i = 0; i < k子建筑尝试; ++i) {
    const Vec2 candidate = 环上随机点();
    const Vec2i cell = cells.local_to_map(candidate);
    if (lan->has_wall(cell) || !lan->is_in_map(candidate) || lan->is_too_close_to_decorations(cell, 1)) continue;
    最终位置 = cells.map_to_local(cell);
    bool 太近 = false;
    for (eng::Node* n : t->members("全部建筑")) {
      const auto* b = dynamic_cast<const eng::Node2D*>(n);
      if (!b) continue;
      const auto* d = dynamic_cast<const 受损建筑*>(n);
      const Vec2 at = d ? d->静止世界位置() : b->global_position();
      if (at.distance_to(最终位置) < k建筑间距) {
        太近 = true;
        break;
      }
    }
    if (太近) continue;

    const 子建筑种类& k = 子建筑种类表(档案().魔修)[size_t(当前建筑索引)];
    std::unique_ptr<eng::Node> n = eng::instantiate(k.预制键);
    auto* w = dynamic_cast<建筑3号*>(n.get());
    eng::Node* 上级 = 单位根.get() ? 单位根.get() : parent();
    if (!w || !上级) return;
    const std::string group = 当前势力 + std::string(k.组后缀);
    w->add_to_group(当前势力);
    w->add_to_group("全部建筑");
    w->add_to_group(group);
    w->add_to_group("全局单位");
    w->当前势力主建筑 = 当前势力主建筑;
    w->当前势力建筑 = 当前势力;
    w->当前具体组名 = group;
    w->角色名 = std::string(k.名称);
    // Placed before it enters, so that its start-up lists it in the grid where it stands.
    auto* p2 = dynamic_cast<eng::Node2D*>(上级);
    w->position = p2 ? p2->to_local(最终位置) : 最终位置;
    w->set_mark(eng::kDynamicMark, 1);
    上级->add_child_node(std::move(n));
    添加日志(填充(k落成短语[rng.pick(std::size(k落成短语))], {k.名称}));
    扩展范围();
    当前建筑索引 = (当前建筑索引 + 1) % 8;
    return;
  }
}

void 建筑主建筑::扩展范围() {
  添加日志(档案().扩展范围日志);
  ++扩大辐射范围;
  switch (扩大辐射范围) {
    case 4: case 9: case 16: case 25: case 36: case 50:
      随机距离1 += 70;
      随机距离2 += 80;
      break;
    default:
      break;
  }
  if (扩大辐射范围 >= 50) {
    扩大辐射范围 = 0;
    随机距离1 = 90;
    随机距离2 = 110;
  }
}

void 建筑主建筑::增加血量() {
  // Not clamped: 195 heals to 205. A hall that is falling does not heal.
  if (正在消失()) return;
  if (血量 < 受损参数().满血) 血量 += 10;
}

// ---- recruitment -----------------------------------------------------------------------------------

void 建筑主建筑::随机增加宗门成员位置() {
  Lan* lan = Lan::instance();
  eng::SceneTree* t = tree();
  if (!lan || !t) return;
  if (int(t->group_size("全局单位")) > lan->全局单位数量限制) return;
  // Only the schools the world has: a sect of a school not there yet recruits nobody.
  const auto& row = 招收预制(势力单位类型, 档案().魔修);
  auto& reg = eng::PrefabRegistry::instance();
  std::array<std::string_view, 3> 可用{};
  size_t 数量 = 0;
  for (std::string_view k : row)
    if (!k.empty() && reg.has(k)) 可用[数量++] = k;
  if (数量 == 0) return;

  节点.动画->play("生成单位建筑动画");
  eng::Random& rng = t->rng();
  const eng::TileMapLayer* wall = lan->墙体图层.get();
  const eng::TileGrid plain(16);
  const eng::TileGrid& cells = wall ? wall->grid : plain;
  for (int i = 0; i < k招收尝试; ++i) {
    const Vec2 candidate = 环上随机点();
    if (!lan->is_in_map(candidate) || lan->has_wall(cells.local_to_map(candidate))) continue;

    std::unique_ptr<eng::Node> n = eng::instantiate(可用[数量 > 1 ? rng.pick(数量) : 0]);
    eng::Node* 上级 = parent();
    if (!n || !上级) return;
    // Placed before it enters, so that its start-up lists it in the grid where it stands; it learns
    // its faction from the groups given after, on its own timers. The sect's name it has from the
    // start: its start-up reports it to the ranking, long before the next name broadcast.
    if (auto* recruit = dynamic_cast<Unit*>(n.get())) recruit->接收单位门派参数(门派名);
    if (auto* u2 = dynamic_cast<eng::Node2D*>(n.get())) {
      auto* p2 = dynamic_cast<eng::Node2D*>(上级);
      u2->position = p2 ? p2->to_local(candidate) : candidate;
    }
    n->set_mark(eng::kDynamicMark, 1);
    eng::Node* u = 上级->add_child_node(std::move(n));
    u->add_to_group(当前势力单位);
    u->add_to_group("全局单位");
    u->add_to_group("全局好人");
    记录招收弟子大典日志();
    lan->当前全局单位数量 += 1;
    return;
  }
}

void 建筑主建筑::记录招收弟子大典日志() { 添加日志(k招收短语[tree()->rng().pick(std::size(k招收短语))]); }

// ---- the growth check ------------------------------------------------------------------------------

void 建筑主建筑::扩张增兵() {
  eng::SceneTree* t = tree();
  if (!t) return;
  建筑数量 = 可入组(当前势力) ? int(t->group_size(当前势力)) : 0;
  单位数量 = 当前势力单位.empty() ? 0 : int(t->group_size(当前势力单位));
  提升势力瓶颈(建筑数量);
  if (单位数量 < 当前单位阈值) {
    需要快速补充单位 = true;
  } else {
    允许新增单位 = false;
    需要快速补充单位 = false;
  }
  const bool 可建 = 建筑数量 < 当前建筑阈值;
  允许新增建筑 = 可建;
  需要快速补充建筑 = 可建;
  if (需要快速补充单位) {
    允许新增单位 = true;
    if (const int p = 成员周期(单位数量)) 单位时间 = p;
    调整周期(节点.增加成员, 单位时间);
  }
  if (需要快速补充建筑) {
    if (const int p = 建筑周期(单位数量, 建筑数量)) 建筑时间 = p;
    调整周期(节点.扩展建筑范围, 建筑时间);
  }
  if (建筑数量 >= k规模上限) 允许新增建筑 = 需要快速补充建筑 = false;
  if (单位数量 >= k规模上限) 允许新增单位 = 需要快速补充单位 = false;
}

void 建筑主建筑::提升势力瓶颈(int 数量) {
  for (const 瓶颈阶& s : k瓶颈表) {
    if (数量 < s.建筑数量 || 当前建筑阈值 > s.建筑阈值 || 门派资源 < s.所需资源) continue;
    // Caps only rise: a sect whose member cap is already above the step keeps it.
    当前建筑阈值 = std::max(当前建筑阈值, s.新阈值);
    当前单位阈值 = std::max(当前单位阈值, s.新阈值);
    if (s.下一所需资源 > 0) 记录预知瓶颈日志(当前建筑阈值, 当前单位阈值, s.新阈值 - s.建筑数量, int(s.下一所需资源));
    return;
  }
}

void 建筑主建筑::记录预知瓶颈日志(int, int 单位阈值, int 所需建筑数量, int 所需资源) {
  const std::string_view p = k瓶颈短语[tree()->rng().pick(std::size(k瓶颈短语))];
  添加日志(填数(p, {所需建筑数量, 所需资源, 单位阈值 + 10}));
}

// ---- treasury and rank -----------------------------------------------------------------------------

void 建筑主建筑::接收单位上缴(int64_t 上缴) {
  // Nothing to hand over changes nothing; the rank check runs all the same.
  if (上缴 > 0) 门派资源 += 上缴;
  门派晋级();
  记录上缴灵石日志(上缴);
}

void 建筑主建筑::记录上缴灵石日志(int64_t 数量) {
  if (数量 <= 0) return;
  const size_t band = 数量 <= 100 ? 0 : 数量 <= 500 ? 1 : 2;
  const std::string_view p = k上缴短语[band][tree()->rng().pick(3)];
  添加日志(填数(p, {数量}));
}

bool 建筑主建筑::是门派等级(std::string_view 等级) {
  return std::any_of(std::begin(k等级表), std::end(k等级表),
                     [&](const 等级阶& s) { return s.等级 == 等级 || s.下一等级 == 等级; });
}

void 建筑主建筑::门派晋级() {
  for (const 等级阶& s : k等级表) {
    if (门派等级 != s.等级) continue;
    if (门派资源 < s.所需资源) return;
    const std::string 旧等级 = 门派等级;
    门派等级 = std::string(s.下一等级);
    // A demonic sect's news names its old rank where a sect names itself.
    记录门派晋升日志(档案().魔修 ? std::string_view(旧等级) : std::string_view(门派名), 门派等级);
    门派等级上限 = s.新上限;
    return;
  }
}

void 建筑主建筑::记录门派晋升日志(std::string_view 当前门派, std::string_view 新等级) {
  播报(填充(k晋升短语[tree()->rng().pick(std::size(k晋升短语))], {当前门派, 新等级}));
}

// ---- war costs -------------------------------------------------------------------------------------

void 建筑主建筑::确认消耗资源量() {
  int64_t 新 = 0;
  for (bool 开战 : 向势力开战了)
    if (开战) 新 += 10;
  if (新 != 上一次消耗量 && 新 > 0) 记录战争消耗日志(新);
  上一次消耗量 = 新;
  消耗资源量 = 新;
}

void 建筑主建筑::开战消耗资源() { 门派资源 = std::max<int64_t>(0, 门派资源 - 消耗资源量); }

void 建筑主建筑::记录战争消耗日志(int64_t 消耗量) {
  const auto& phrases = 档案().战争消耗短语;
  const std::string_view p = phrases[tree()->rng().pick(phrases.size())];
  // A line with two blanks names the number of wars first.
  const bool 两处 = p.find("%d") != p.rfind("%d");
  添加日志(两处 ? 填数(p, {消耗量 / 10, 消耗量}) : 填数(p, {消耗量}));
}

}  // namespace game
