#include "game/sects/main_building.h"

#include "game/world/saved_groups.h"

#include <algorithm>
#include <cmath>

#include "art/sprites.h"
#include "engine/control.h"
#include "engine/draw.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/sects/workshop.h"
#include "game/world/textures.h"
#include "game/units/cultivator.h"
#include "game/world/lan.h"
#include "game/world/save_bounds.h"

namespace game {

using eng::Color;
using eng::Vec2;

// ---- tables ------------------------------------------------------------------------------------------

namespace {

// Sect names: a prefix drawn uniformly, then a suffix; names are not kept unique.
constexpr std::string_view k门派前名[] = {
    "云霜", "水岚", "竹影", "白云", "木云", "星水", "天南", "云隐", "火云", "火炎", "霜月", "玄月",
    "水泉", "云谷", "星天", "云天", "木山", "木龙", "玄水", "万仙", "上清", "前汉", "古木", "星光",
    "金行", "灵蛇", "玄风", "仙印", "沉雪", "云影", "水月", "上华", "风天", "玄道", "仙行", "玄灵",
    "龙火", "岚谷", "云木", "水影", "风鸣", "天火", "天河", "炎石", "道羽", "仙天", "枫谷", "仙泉",
    "弱水", "影谷", "水竹", "仙峰", "水羽", "云石", "仙木", "水木", "云山", "风月影", "黄枫"};
constexpr std::string_view k门派后辍[] = {"宗", "古派", "仙门", "洞天", "灵宗", "庄", "观",
                                          "派", "药宗", "阁", "门", "福地", "仙族"};
// The demonic table keeps its four doubled prefixes: each of them is drawn twice as often.
constexpr std::string_view k魔门派前名[] = {
    "玄冥", "幽冥", "九幽", "修罗", "天煞", "地煞", "玄阴", "阴煞", "血煞", "血影", "赤炎", "赤霄", "紫煞", "紫炎",
    "暗影", "暗月", "幽影", "夜煞", "夜影", "月影", "天魔", "玄魔", "地魔", "魔罗", "魔煞", "魔焰", "魔影", "魔云",
    "魔风", "魔魂", "血魂", "幽魂", "阴魂", "鬼煞", "鬼影", "鬼灵", "鬼门", "黄泉", "幽冥", "幽泉", "煞星", "煞月",
    "煞风", "煞影", "影煞", "影月", "影风", "影魂", "魂煞", "魂月", "冥月", "冥风", "冥影", "冥魂", "玄煞", "玄影",
    "玄魂", "玄月", "阴月", "阴风", "血月", "血风", "血影", "血魂", "血云", "血煞", "赤月", "赤影", "赤魂", "赤煞"};
constexpr std::string_view k魔门派后辍[] = {"教", "宗", "门", "派", "谷", "洞", "宫", "殿", "府", "坛"};
constexpr std::string_view k战争消耗[] = {
    "宗门同时与%d方势力交战，消耗%d资源，需速战速决！", "宗门多线作战，消耗%d资源，资源消耗巨大！",
    "战事吃紧，消耗%d资源，宗门库房日渐空虚。",       "宗门与%d方势力交战，资源消耗%d，需加快战事进程。",
    "战争进行中，宗门消耗%d资源，资源储备持续减少。", "多线作战，消耗%d资源，宗门财力面临考验。",
    "宗门与多方势力交战，资源消耗%d，需谨慎用兵。"};
constexpr std::string_view k魔战争消耗[] = {
    "宗门同时与%d方势力交战，每日消耗%d资源，需速战速决！", "宗门多线作战，每日消耗%d资源，资源消耗巨大！",
    "战事吃紧，每日消耗%d资源，宗门库房日渐空虚。",         "宗门与%d方势力交战，资源消耗每日%d，需加快战事进程。",
    "战争进行中，宗门每日消耗%d资源，资源储备持续减少。",   "多线作战，每日消耗%d资源，宗门财力面临考验。",
    "宗门与多方势力交战，每日资源消耗%d，需谨慎用兵。"};
constexpr std::string_view k边界摩擦[] = {
    "%s弟子越界采药，被我宗巡守弟子驱逐", "%s在外门边界布下探子，被我宗识破", "我宗与%s因猎妖归属权发生口角",
    "%s弟子越界，与我宗发生争执",         "%s与我宗在边境发生小规模冲突",     "我宗边界地带，与%s弟子产生摩擦"};
static_assert(std::size(k门派前名) == 59 && std::size(k门派后辍) == 13);
static_assert(std::size(k魔门派前名) == 70 && std::size(k魔门派后辍) == 10);

// Periods of the timers the building does not pace itself (seconds).
constexpr double k检测所属组周期 = 2.0;
constexpr double k慢速循环周期 = 6.0;
constexpr double k传递战争周期 = 10.0;
constexpr double k和谈定时周期 = 20.0;
constexpr double k扩张及增兵周期 = 30.0;
constexpr double k消耗资源周期 = 10.0;

constexpr double k满血 = 200;


// A hall burns from its first wound: fire 1 below 200, then below 150, 120, 60 and 30.
const 受损设定& 主建筑受损设定() {
  static const 受损设定 s{k满血, {200, 150, 120, 60, 30}, 22, "消失动画", 0.8, true, false};
  return s;
}

}  // namespace

const 主建筑档案& 宗门主建筑档案() {
  static const 主建筑档案 d{"建筑主建筑", k建筑主建筑预制体, false, 5, k门派前名, k门派后辍,
                           "宗门遭受攻击。", "宗门进一步扩展了势力范围。", k战争消耗, k边界摩擦};
  return d;
}

const 主建筑档案& 魔修主建筑档案() {
  // The demonic hall counts its war costs per day and knows three of the six friction lines.
  static const 主建筑档案 d{"魔建筑主建筑", k魔建筑主建筑预制体, true, 8, k魔门派前名, k魔门派后辍,
                           "宗门遭受重创。", "宗门进一步扩展了势力范围", k魔战争消耗,
                           std::span<const std::string_view>(k边界摩擦).subspan(3)};
  return d;
}

// ---- the building's parts ----------------------------------------------------------------------------

建筑主建筑::建筑主建筑(const 主建筑档案& 档案) : 受损建筑(std::string(档案.名称), 主建筑受损设定()), 档案_(&档案) {
  角色名 = "宗门主建筑";
  总灵石 = 200;
  修为 = 10;
  搭建场景();
}

建筑主建筑::~建筑主建筑() = default;

void 建筑主建筑::搭建场景() {
  const art::BuildingArt& look = art::building(art::Building::MainHall, 档案().魔修);
  const Vec2 origin{float(look.origin.x), float(look.origin.y)};
  节点.搭建(*this, look, [this](Vec2 o, Vec2 size) { 搭建受损部件(o, size); });

  节点.主建筑新手教程 = make_child<世界文字>("主建筑新手教程", "查看宗门", 7);
  节点.主建筑新手教程->position = {0, -origin.y - 8};
  节点.主建筑新手教程->颜色 = Color{1, 0.92f, 0.6f, 1};
  节点.主建筑新手教程->visible = false;

  // ---- clips
  eng::Node* self = this;
  {
    eng::Animation a;
    a.name = "生成单位建筑动画";
    a.length = 0.3;
    a.tracks.push_back(eng::Track::scale(self, {{0.0, {1, 1}}, {0.12, {1.04f, 1.04f}}, {0.3, {1, 1}}}));
    节点.动画->add_animation(std::move(a));
  }
  节点.教程动画 = make_child<eng::AnimationPlayer>("教程动画");
  {
    eng::Animation a;
    a.name = "教程";
    a.length = 3.0;
    a.tracks.push_back(eng::Track::visible(节点.主建筑新手教程, {{0.0, true}, {3.0, false}}));
    a.tracks.push_back(eng::Track::position(节点.主建筑新手教程,
                                            {{0.0, {0, -origin.y - 8}}, {1.5, {0, -origin.y - 11}}, {3.0, {0, -origin.y - 8}}}));
    节点.教程动画->add_animation(std::move(a));
  }

  // ---- timers: all eight repeat and run from the building's creation
  auto 定时 = [&](const char* name, double period, void (建筑主建筑::*h)()) {
    auto* t = make_child<eng::Timer>(name, period, false, true);
    t->timeout.connect(this, [this, h] { (this->*h)(); });
    return t;
  };
  节点.扩展建筑范围 = 定时("扩展建筑范围", 建筑时间, &建筑主建筑::_on_扩展建筑范围_timeout);
  节点.增加成员 = 定时("增加成员", 单位时间, &建筑主建筑::_on_增加成员_timeout);
  节点.检测所属组 = 定时("检测所属组", k检测所属组周期, &建筑主建筑::_on_检测所属组_timeout);
  节点.慢速循环 = 定时("慢速循环", k慢速循环周期, &建筑主建筑::_on_慢速循环_timeout);
  节点.传递战争 = 定时("传递战争", k传递战争周期, &建筑主建筑::_on_传递战争_timeout);
  节点.和谈定时 = 定时("和谈定时", k和谈定时周期, &建筑主建筑::_on_和谈定时_timeout);
  节点.扩张及增兵定时 = 定时("扩张及增兵定时", k扩张及增兵周期, &建筑主建筑::_on_扩张及增兵定时_timeout);
  节点.消耗资源定时 = 定时("消耗资源定时", k消耗资源周期, &建筑主建筑::_on_消耗资源定时_timeout);
}

// ---- saved fields ------------------------------------------------------------------------------------

void 建筑主建筑::saved_fields(eng::FieldArchive& ar) {
  // Saved before its first frame, the building has not read its groups yet: keep them for the load.
  if (ar.saving()) {
    存档分组.clear();
    if (!已初始化)
      for (eng::GroupId g : groups()) 存档分组.push_back(eng::group_name(g));
  }
  ar.field("存档分组", 存档分组, k存档分组上限);
  ar.require(全部可恢复(存档分组), "存档分组");

  ar.field_exact("已初始化", 已初始化);
  ar.field("势力单位类型", 势力单位类型);
  ar.field("门派名", 门派名);
  ar.field("当前势力主建筑", 当前势力主建筑);
  ar.field("当前势力", 当前势力);
  ar.field("当前势力单位", 当前势力单位);
  ar.field("宣战势力", 宣战势力);
  ar.field("和谈势力", 和谈势力);
  ar.field("当前势力已确定", 当前势力已确定);
  ar.field("血量", 血量);

  ar.field("当前建筑索引", 当前建筑索引);
  ar.field("扩大辐射范围", 扩大辐射范围);
  ar.field_in("随机距离1", 随机距离1, 0, k最远环距);
  ar.field_in("随机距离2", 随机距离2, 0, k最远环距);
  ar.field_in("最终位置", 最终位置, 存档可信范围());
  ar.field("当前建筑阈值", 当前建筑阈值);
  ar.field("当前单位阈值", 当前单位阈值);
  ar.field("允许新增建筑", 允许新增建筑);
  ar.field("允许新增单位", 允许新增单位);
  ar.field_in("建筑时间", 建筑时间, 1, k最长周期);
  ar.field_in("单位时间", 单位时间, 1, k最长周期);
  ar.field("建筑数量", 建筑数量);
  ar.field("单位数量", 单位数量);
  ar.field("需要快速补充建筑", 需要快速补充建筑);
  ar.field("需要快速补充单位", 需要快速补充单位);

  ar.field("门派资源", 门派资源);
  ar.field("门派等级", 门派等级);
  ar.field("门派等级上限", 门派等级上限);
  ar.field("消耗资源量", 消耗资源量);
  ar.field("上一次消耗量", 上一次消耗量);

  for (size_t i = 0; i < 8; ++i) {
    const std::string n(势力数字[i]);
    ar.field("与" + n + "号势力战争", 与势力战争[i]);
    ar.field("向" + n + "号开战了", 向势力开战了[i]);
    ar.field(n + "号势力随机和谈", 势力随机和谈[i]);
    ar.field(n + "号和谈执行次数", 和谈执行次数[i]);
    ar.field(n + "号势力", 势力单位组[i]);
  }
  // One entry per other sect at most (a sect holds eight factions' worth, with room to spare).
  constexpr size_t k宣战列表上限 = 64;
  ar.field("宣战与停战列表", 宣战与停战列表, k宣战列表上限);
  ar.field("宣战与停战势力", 宣战与停战势力, k宣战列表上限);
  ar.field("和谈概率值", 和谈概率值);
  ar.field("和谈", 和谈);

  // The chronicle keeps 日志上限 lines; an older save's longer one is cut below, one far longer is
  // refused before it is read.
  ar.field("宗门日志记录数组", 宗门日志记录数组, 2 * 日志上限);
  ar.field("主建筑教程开关", 主建筑教程开关);

  // The rank is looked up by name at every tithe (a name no rank has would never rise again), the
  // treasury never falls below 0, a peace count stops at its cap (a demonic sect's tick may pass it by
  // one), and each war entry names its faction (0 for an older save's).
  ar.require(是门派等级(门派等级), "门派等级");
  ar.require(门派资源 >= 0, "门派资源");
  ar.require(std::all_of(和谈执行次数.begin(), 和谈执行次数.end(), [](int n) { return n >= 0 && n <= 最大执行次数 + 1; }),
             "和谈执行次数");
  ar.require(std::all_of(宣战与停战势力.begin(), 宣战与停战势力.end(), [](int f) { return f >= 0 && f <= 8; }),
             "宣战与停战势力");

  // A save is outside input: the kind cycle stays within its eight kinds, the ring is a range, and
  // the chronicle keeps its cap.
  if (ar.loading()) {
    当前建筑索引 = ((当前建筑索引 % 8) + 8) % 8;
    if (随机距离1 > 随机距离2) std::swap(随机距离1, 随机距离2);
    // An older save names its war list without factions: those entries go by their names.
    宣战与停战势力.resize(宣战与停战列表.size(), 0);
    if (宗门日志记录数组.size() > 日志上限)
      宗门日志记录数组.erase(宗门日志记录数组.begin(),
                             宗门日志记录数组.begin() + std::ptrdiff_t(宗门日志记录数组.size() - 日志上限));
  }
}

// ---- start-up ----------------------------------------------------------------------------------------

void 建筑主建筑::ready() {
  // Back from a save, the building stands in its groups at once, so that no one (the faction watch
  // above all) finds its faction without a hall in the frame it waits. One saved before its first
  // frame takes back the groups its creator had given it.
  if (已初始化) {
    重新入组();
  } else if (!存档分组.empty()) {
    for (const std::string& g : 存档分组) add_to_group(g);
    存档分组.clear();
  }
  set_process_input(true);
  启动流程();
}

void 建筑主建筑::取链接() {
  eng::SceneTree* t = tree();
  场景根节点 = t->first_in_group("主场景");
  单位根 = t->first_in_group("单位根节点");
}

eng::Task<> 建筑主建筑::启动流程() {
  取链接();
  // The creator gives groups, position and school after adding the building, in this same frame; and
  // a restored building waits for the main scene to hand its tile layers to the global state.
  co_await eng::next_frame();
  取链接();
  if (已初始化) 重载();
  else 创立();
}

void 建筑主建筑::创立() {
  Lan* lan = Lan::instance();
  受损.建筑受损图包->visible = false;
  节点.主建筑新手教程->visible = false;
  更新火焰();
  随机门派名();
  检查组();
  节点.动画->play("建造建筑");
  add_to_group("建筑");
  传递门派名称();  // the founder is in the member group by now and takes the name at once
  add_to_group("全部建筑");
  添加日志(门派名 + "开山立派创立了");
  定下静止位置();
  if (lan) lan->spatial_grid.add_unit(this, global_position());
  节点.标签图包->visible = false;
  节点.势力旗帜->visible = lan && lan->选中显示旗帜;
  已初始化 = true;
}

void 建筑主建筑::重新入组() {
  if (可入组(当前势力主建筑)) add_to_group(当前势力主建筑);
  if (可入组(当前势力)) add_to_group(当前势力);
  add_to_group("建筑");  // as at its founding: those who look for every building find it after a load too
  add_to_group("全部建筑");
  add_to_group("全局单位");
}

void 建筑主建筑::重载() {
  Lan* lan = Lan::instance();
  重新入组();
  定下静止位置();
  if (lan) lan->spatial_grid.add_unit(this, global_position());
  节点.建筑图包->visible = true;
  节点.屋顶->visible = true;
  更新火焰();
  检查组();
  统计境界数量();
  节点.标签图包->visible = false;
  节点.建造建筑图包->visible = false;
  受损.建筑受损图包->visible = false;
  节点.建筑名->text = 门派名;
  节点.势力旗帜->visible = lan && lan->选中显示旗帜;
  // The paced timers run at the periods the growth check last gave them.
  if (建筑时间 > 0) 节点.扩展建筑范围->start(建筑时间);
  if (单位时间 > 0) 节点.增加成员->start(单位时间);
  // Saved while it fell, it falls again.
  若已倒下则继续消失();
}

// ---- identity, name, chronicle, counts ---------------------------------------------------------------

void 建筑主建筑::检查组() {
  for (eng::GroupId g : groups()) {
    const std::string& name = eng::group_name(g);
    for (int i = 0; i < 档案().已知势力数; ++i) {
      const 势力身份& row = 势力身份表[size_t(i)];
      if (name != row.主建筑组) continue;
      // Assigned in place: a check that finds the same faction again allocates nothing.
      当前势力主建筑.assign(row.主建筑组);
      当前势力.assign(row.建筑组);
      当前势力单位.assign(row.单位组);
      宣战势力.assign(row.宣战势力);
      和谈势力.assign(row.和谈势力);
      节点.应用势力(row);
      当前势力已确定 = true;
    }
  }
}

int 建筑主建筑::势力号() const {
  for (size_t i = 0; i < 势力身份表.size(); ++i)
    if (当前势力主建筑 == 势力身份表[i].主建筑组) return int(i) + 1;
  return 0;
}

void 建筑主建筑::随机门派名() {
  eng::Random& rng = tree()->rng();
  const auto& 前 = 档案().门派前名;
  const auto& 后 = 档案().门派后辍;
  门派名 = std::string(前[rng.pick(前.size())]);
  门派名 += 后[rng.pick(后.size())];
  节点.建筑名->text = 门派名;
}

void 建筑主建筑::传递门派名称() {
  eng::SceneTree* t = tree();
  if (!t || 当前势力单位.empty()) return;
  // Taking the name changes no group, so the members are walked as they stand.
  const auto& members = t->members(当前势力单位);
  for (size_t i = 0; i < members.size(); ++i)
    if (auto* u = dynamic_cast<Unit*>(members[i])) u->接收单位门派参数(门派名);
}

void 建筑主建筑::添加日志(std::string_view 内容) {
  Lan* lan = Lan::instance();
  std::string line = "[" + (lan ? lan->当前年份() : std::string()) + "] ";
  line += 内容;
  宗门日志记录数组.push_back(std::move(line));
  if (宗门日志记录数组.size() > 日志上限)
    宗门日志记录数组.erase(宗门日志记录数组.begin(),
                           宗门日志记录数组.begin() + std::ptrdiff_t(宗门日志记录数组.size() - 日志上限));
}

void 建筑主建筑::统计境界数量() {
  练气数量 = 筑基数量 = 金丹数量 = 元婴数量 = 化神数量 = 0;
  eng::SceneTree* t = tree();
  if (t && !当前势力单位.empty()) {
    int* 计数[5] = {&练气数量, &筑基数量, &金丹数量, &元婴数量, &化神数量};
    for (eng::Node* n : t->members(当前势力单位)) {
      auto* u = dynamic_cast<Unit*>(n);
      if (!u || u->is_queued_for_deletion()) continue;
      for (size_t i = 0; i < 境界名.size(); ++i)
        if (u->当前境界 == 境界名[i]) ++*计数[i];
    }
  }
  门派总人数 = 练气数量 + 筑基数量 + 金丹数量 + 元婴数量 + 化神数量;
}

面板字典 建筑主建筑::门派参数() const {
  return {
      {"门派名", 门派名},
      {"门派人数", int64_t(门派总人数)},
      {"练气", int64_t(练气数量)},
      {"筑基", int64_t(筑基数量)},
      {"金丹", int64_t(金丹数量)},
      {"元婴", int64_t(元婴数量)},
      {"化神", int64_t(化神数量)},
      {"门派资源", 门派资源},
      {"门派等级上限", 门派等级上限},
      {"门派等级", 门派等级},
      {"宣战与停战列表", 宣战与停战列表},
  };
}

// ---- the press and the flags -------------------------------------------------------------------------

void 建筑主建筑::input(eng::InputEvent& ev) {
  if (节点.按中(*this, ev)) _on_texture_button_button_down();
}

void 建筑主建筑::_on_texture_button_button_down() {
  统计境界数量();
  Lan* lan = Lan::instance();
  if (lan && lan->选中单位信息) {
    主建筑教程开关 = false;
    节点.主建筑新手教程->visible = false;
    节点.教程动画->stop();
    if (auto* panel = dynamic_cast<门派信息接收者*>(tree()->first_in_group("势力详情节点"))) {
      panel->接收门派参数(门派参数());
      panel->接收门派经历(宗门日志记录数组);
    }
  }
  if (!lan || !lan->正在显示旗帜) 节点.动画->play("点击动画");
}

void 建筑主建筑::显示势力旗帜() { 节点.显示旗帜(); }
void 建筑主建筑::隐藏势力旗帜() { 节点.隐藏旗帜(); }

// ---- timers ------------------------------------------------------------------------------------------

void 建筑主建筑::_on_扩展建筑范围_timeout() {
  if (!允许新增建筑) return;
  生成子建筑圈();
  增加血量();
  门派晋级();
}

void 建筑主建筑::_on_增加成员_timeout() {
  if (允许新增单位) 随机增加宗门成员位置();
}

void 建筑主建筑::_on_慢速循环_timeout() {
  检测势力重叠(220);
  传递战争();
}

void 建筑主建筑::_on_传递战争_timeout() {
  无敌人时和谈();
  扩张增兵();
  传递门派名称();
  for (int n = 1; n <= 8; ++n) {
    int& 次数 = 和谈执行次数[size_t(n - 1)];
    if (次数 >= 最大执行次数) continue;
    与势力随机和谈概率(n);
    // A demonic sect counts its peace ticks too, so its window after a declaration is five ticks.
    if (档案().魔修) ++次数;
  }
}

void 建筑主建筑::_on_消耗资源定时_timeout() {
  if (主建筑教程开关) 节点.教程动画->play("教程");
  确认消耗资源量();
  开战消耗资源();
  检测势力重叠(800);
}

// ---- a hit ------------------------------------------------------------------------------------------

void 建筑主建筑::受击记录() { 添加日志(档案().受击日志); }

// ---- prefabs -----------------------------------------------------------------------------------------

void 注册主建筑预制体() {
  注册子建筑预制体();
  auto& reg = eng::PrefabRegistry::instance();
  if (!reg.has(k建筑主建筑预制体))
    reg.add(std::string(k建筑主建筑预制体), [] { return std::make_unique<建筑主建筑>(宗门主建筑档案()); });
  if (!reg.has(k魔建筑主建筑预制体))
    reg.add(std::string(k魔建筑主建筑预制体), [] { return std::make_unique<建筑主建筑>(魔修主建筑档案()); });
}

}  // namespace game
