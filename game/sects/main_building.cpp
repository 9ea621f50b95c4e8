#include "game/sects/main_building.h"

#include <algorithm>
#include <cmath>

#include "art/sprites.h"
#include "engine/control.h"
#include "engine/draw.h"
#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/ui/textures.h"
#include "game/units/cultivator.h"
#include "game/world/lan.h"

namespace game {

using eng::Color;
using eng::Vec2;

// ---- tables ------------------------------------------------------------------------------------------

const std::array<势力身份, 8> 势力身份表 = {{
    {"一号势力主建筑", "一号势力建筑", "一号势力单位", "被一号势力宣战", "被一号势力和谈", Color::rgba8(0xe6, 0xb4, 0x22), 1},
    {"二号势力主建筑", "二号势力建筑", "二号势力单位", "被二号势力宣战", "被二号势力和谈", Color::rgba8(0xbc, 0x6c, 0x25), 2},
    {"三号势力主建筑", "三号势力建筑", "三号势力单位", "被三号势力宣战", "被三号势力和谈", Color::rgba8(0x9d, 0x4e, 0xdd), 3},
    {"四号势力主建筑", "四号势力建筑", "四号势力单位", "被四号势力宣战", "被四号势力和谈", Color::rgba8(0x3a, 0x86, 0xff), 4},
    {"五号势力主建筑", "五号势力建筑", "五号势力单位", "被五号势力宣战", "被五号势力和谈", Color::rgba8(0x00, 0x6d, 0x77), 5},
    // The demonic factions show flags 8 to 10, not 6 to 8.
    {"六号势力主建筑", "六号势力建筑", "六号势力单位", "被六号势力宣战", "被六号势力和谈", Color{0, 0.5f, 0.5f, 1}, 8},
    {"七号势力主建筑", "七号势力建筑", "七号势力单位", "被七号势力宣战", "被七号势力和谈", Color{0.6f, 0.2f, 0.8f, 1}, 9},
    {"八号势力主建筑", "八号势力建筑", "八号势力单位", "被八号势力宣战", "被八号势力和谈", Color{1, 0, 0.5f, 1}, 10},
}};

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

bool 可入组(const std::string& g) { return !g.empty() && g != "空"; }

// A hall burns from its first wound: fire 1 below 200, then below 150, 120, 60 and 30.
const 受损设定& 主建筑受损设定() {
  static const 受损设定 s{k满血, {200, 150, 120, 60, 30}, 22, "消失动画", 0.8, true, false};
  return s;
}

}  // namespace

const 主建筑档案& 宗门主建筑档案() {
  static const 主建筑档案 d{"建筑主建筑", k建筑主建筑预制体, false, 5, k门派前名, k门派后辍, "宗门遭受攻击。"};
  return d;
}

const 主建筑档案& 魔修主建筑档案() {
  static const 主建筑档案 d{"魔建筑主建筑", k魔建筑主建筑预制体, true, 8, k魔门派前名, k魔门派后辍, "宗门遭受重创。"};
  return d;
}

// ---- world text --------------------------------------------------------------------------------------

void 世界文字::draw(eng::DrawContext& dc) {
  if (text.empty()) return;
  const int size = std::max(1, static_cast<int>(std::lround(字号 * dc.zoom)));
  const Vec2 ts = dc.canvas.measure_text(text, size);
  eng::TextStyle st;
  st.size = size;
  st.color = 颜色 * dc.tint;
  st.outline = Color{0, 0, 0, 0.8f} * dc.tint;
  dc.canvas.draw_text(dc.to_screen(Vec2{}) - ts * 0.5f, text, st);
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
  auto 图 = [&](const char* name, const eng::Image& img) {
    auto* s = make_child<eng::Sprite2D>(name);
    s->texture = 贴图(img);
    s->centered = false;
    s->offset = -origin;
    return s;
  };
  节点.建造建筑图包 = 图("建造建筑图包", look.construction);
  节点.建造建筑图包->visible = false;
  节点.建筑图包 = 图("建筑图包", look.body);
  节点.屋顶 = 图("屋顶", look.roof);
  点击区域 = {-origin, {float(look.body.width), float(look.body.height)}};

  搭建受损部件(origin, {float(look.body.width), float(look.body.height)});

  // The name plate with the sect's name; shown by the press clip.
  节点.标签图包 = make_child<eng::Sprite2D>("标签图包");
  节点.标签图包->texture = 贴图(art::name_plate().image);
  节点.标签图包->position = Vec2{float(look.name_plate.x), float(look.name_plate.y)} - origin;
  节点.标签图包->visible = false;
  节点.建筑名 = 节点.标签图包->make_child<世界文字>("建筑名", "", 8);

  // The faction flag beside the hall; its picture comes with the identity.
  节点.势力旗帜 = make_child<eng::AnimatedSprite2D>("势力旗帜");
  节点.势力旗帜->position = Vec2{float(look.flag_pole.x), float(look.flag_pole.y)} - origin;
  节点.势力旗帜->centered = false;
  节点.势力旗帜->autoplay = "旗帜";
  节点.势力旗帜->visible = false;

  节点.主建筑新手教程 = make_child<世界文字>("主建筑新手教程", "查看宗门", 7);
  节点.主建筑新手教程->position = {0, -origin.y - 8};
  节点.主建筑新手教程->颜色 = Color{1, 0.92f, 0.6f, 1};
  节点.主建筑新手教程->visible = false;

  // ---- clips
  eng::Node* self = this;
  节点.动画 = make_child<eng::AnimationPlayer>("动画");
  {
    eng::Animation a;
    a.name = "建造建筑";
    a.length = 1.2;
    a.tracks.push_back(eng::Track::visible(节点.建造建筑图包, {{0.0, true}, {1.2, false}}));
    a.tracks.push_back(eng::Track::visible(节点.建筑图包, {{0.0, false}, {1.2, true}}));
    a.tracks.push_back(eng::Track::visible(节点.屋顶, {{0.0, false}, {1.2, true}}));
    a.tracks.push_back(eng::Track::scale(节点.建造建筑图包, {{0.0, {0.9f, 0.9f}}, {1.2, {1, 1}}}));
    节点.动画->add_animation(std::move(a));
  }
  {
    // A press: the hall bounces and its name shows for a moment.
    eng::Animation a;
    a.name = "点击动画";
    a.length = 2.0;
    a.tracks.push_back(eng::Track::scale(self, {{0.0, {1, 1}}, {0.08, {1.06f, 0.94f}}, {0.2, {1, 1}}}));
    a.tracks.push_back(eng::Track::visible(节点.标签图包, {{0.0, true}, {2.0, false}}));
    节点.动画->add_animation(std::move(a));
  }
  {
    eng::Animation a;
    a.name = "生成单位建筑动画";
    a.length = 0.3;
    a.tracks.push_back(eng::Track::scale(self, {{0.0, {1, 1}}, {0.12, {1.04f, 1.04f}}, {0.3, {1, 1}}}));
    节点.动画->add_animation(std::move(a));
  }
  节点.旗帜动画 = make_child<eng::AnimationPlayer>("旗帜动画");
  {
    eng::Animation a;
    a.name = "旗帜动画";
    a.length = 0.3;
    a.tracks.push_back(eng::Track::visible(节点.势力旗帜, {{0.0, true}}));
    a.tracks.push_back(eng::Track::scale(节点.势力旗帜, {{0.0, {1, 0.2f}}, {0.3, {1, 1}}}));
    节点.旗帜动画->add_animation(std::move(a));
    eng::Animation h;
    h.name = "隐藏旗帜动画";
    h.length = 0.2;
    h.tracks.push_back(eng::Track::scale(节点.势力旗帜, {{0.0, {1, 1}}, {0.2, {1, 0.2f}}}));
    h.tracks.push_back(eng::Track::visible(节点.势力旗帜, {{0.2, false}}));
    节点.旗帜动画->add_animation(std::move(h));
  }
  节点.旗帜晃动 = make_child<eng::AnimationPlayer>("旗帜晃动");
  {
    eng::Animation a;
    a.name = "旗帜晃动动画";
    a.length = 2.0;
    a.loop = true;
    a.tracks.push_back(eng::Track::rotation(节点.势力旗帜, {{0.0, 0.f}, {0.5, 0.05f}, {1.5, -0.05f}, {2.0, 0.f}}));
    节点.旗帜晃动->add_animation(std::move(a));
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
  ar.field("存档分组", 存档分组);

  ar.field("已初始化", 已初始化);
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
  ar.field("随机距离1", 随机距离1);
  ar.field("随机距离2", 随机距离2);
  ar.field("最终位置", 最终位置);
  ar.field("当前建筑阈值", 当前建筑阈值);
  ar.field("当前单位阈值", 当前单位阈值);
  ar.field("允许新增建筑", 允许新增建筑);
  ar.field("允许新增单位", 允许新增单位);
  ar.field("建筑时间", 建筑时间);
  ar.field("单位时间", 单位时间);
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
  ar.field("宣战与停战列表", 宣战与停战列表);
  ar.field("和谈概率值", 和谈概率值);
  ar.field("和谈", 和谈);

  ar.field("宗门日志记录数组", 宗门日志记录数组);
  ar.field("主建筑教程开关", 主建筑教程开关);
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
      当前势力主建筑 = std::string(row.主建筑组);
      当前势力 = std::string(row.建筑组);
      当前势力单位 = std::string(row.单位组);
      宣战势力 = std::string(row.宣战势力);
      和谈势力 = std::string(row.和谈势力);
      节点.屋顶->modulate = row.屋顶色;
      // Asked again on every check: the flag keeps waving when its picture is already the faction's.
      auto flag = 帧组(art::flag(row.旗帜), "旗帜");
      if (节点.势力旗帜->frames != flag) {
        节点.势力旗帜->set_frames(std::move(flag));
        节点.势力旗帜->play("旗帜");
      }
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
  for (eng::Node* n : t->group_snapshot(当前势力单位))
    if (auto* u = dynamic_cast<Unit*>(n)) u->接收单位门派参数(门派名);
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

bool 建筑主建筑::界面挡住(Vec2 屏幕点) const {
  // Interface controls over the map (the toolbar, an open panel) take the press before the world.
  for (eng::Control* c : tree()->controls())
    if (c->mouse_filter == eng::Control::MouseFilter::Stop && c->is_visible_in_tree() && c->has_point(屏幕点))
      return true;
  return false;
}

void 建筑主建筑::input(eng::InputEvent& ev) {
  const bool 按下 = ev.type == eng::InputEvent::Type::MouseButton && ev.pressed && ev.button == eng::MouseButton::Left;
  if (!按下 || !is_visible_in_tree()) return;
  eng::SceneTree* t = tree();
  const Vec2 world = t->screen_to_world ? t->screen_to_world(ev.position) : ev.position;
  if (!点击区域.has_point(world - global_position())) return;
  if (界面挡住(ev.position)) return;
  _on_texture_button_button_down();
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

void 建筑主建筑::显示势力旗帜() {
  节点.旗帜动画->play("旗帜动画");
  节点.旗帜晃动->play("旗帜晃动动画");
}

void 建筑主建筑::隐藏势力旗帜() { 节点.旗帜动画->play("隐藏旗帜动画"); }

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

// ---- the sect's life, filled in with the workshops, recruitment, treasury, war, peace and the fall ----

void 建筑主建筑::生成子建筑圈() {}
void 建筑主建筑::扩展范围() {}
void 建筑主建筑::增加血量() {}
void 建筑主建筑::随机增加宗门成员位置() {}
void 建筑主建筑::扩张增兵() {}
void 建筑主建筑::接收单位上缴(int64_t) {}
void 建筑主建筑::门派晋级() {}
void 建筑主建筑::确认消耗资源量() {}
void 建筑主建筑::开战消耗资源() {}
void 建筑主建筑::检测势力重叠(int) {}
void 建筑主建筑::传递战争() {}
void 建筑主建筑::与势力随机和谈概率(int) {}
void 建筑主建筑::无敌人时和谈() {}
void 建筑主建筑::记录消灭宗门日志(const std::string&) {}

void 建筑主建筑::受击记录() { 添加日志(档案().受击日志); }

// ---- prefabs -----------------------------------------------------------------------------------------

void 注册主建筑预制体() {
  auto& reg = eng::PrefabRegistry::instance();
  if (!reg.has(k建筑主建筑预制体))
    reg.add(std::string(k建筑主建筑预制体), [] { return std::make_unique<建筑主建筑>(宗门主建筑档案()); });
  if (!reg.has(k魔建筑主建筑预制体))
    reg.add(std::string(k魔建筑主建筑预制体), [] { return std::make_unique<建筑主建筑>(魔修主建筑档案()); });
}

}  // namespace game
