// A cultivator's days while no enemy is near: the behaviour drawn on every tick of its routine timer,
// and the life log every routine writes to.
//
// The sect jobs, the market errand, the rogue's livelihood, the tithe and the lost test join with the
// daily-routine issue; their places are here, each doing nothing yet. Idling, meditation, the wander
// and the heal already live.

#include <array>

#include "engine/tree.h"
#include "game/units/cultivator.h"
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
}  // namespace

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

void Unit::散修随机行为() {
  if (附近敌人存在 || !成为散修) return;
  const int r = 抽签(tree());
  if (r < 20) {
    行为散修谋生();
  } else if (r < 30) {
    行为打坐修炼();
  } else if (r < 40) {
    行为随机移动();
    执行行为回血();
  } else if (r < 60) {
    行为坊市购物();
  } else if (r < 90) {
    行为随机移动();
    执行行为回血();
  } else {
    行为散修谋生();
  }
}

void Unit::行为原地待机() {
  寻路建筑.clear();
  正在行为 = "正在发呆";
  添加日志("感悟了道法");
  正在打坐 = true;
}

void Unit::行为打坐修炼() {
  寻路建筑.clear();
  更新单位状态(状态组::打坐);
  正在行为 = "正在修炼";
  修为提升();
  添加日志("进行了潜心修炼");
  正在打坐 = false;
}

void Unit::行为随机移动() {
  正在行为 = "正在游玩";
  if (eng::SceneTree* t = tree()) 添加日志(k游玩日志[t->rng().pick(k游玩日志.size())]);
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

// Joining with the daily-routine issue.
void Unit::行为坊市购物() {}
void Unit::行为宗门种田() {}
void Unit::行为宗门挖矿() {}
void Unit::行为养殖御兽() {}
void Unit::行为工坊制符() {}
void Unit::行为开炉炼器() {}
void Unit::行为开炉炼丹() {}
void Unit::行为炼制法阵() {}
void Unit::行为功法传道() {}
void Unit::行为领地镇守() {}
void Unit::行为散修谋生() {}
void Unit::回归宗门() {}
void Unit::上缴宗门() {}

void Unit::添加日志(std::string_view 内容) {
  std::string line;
  const std::string year = lan().当前年份();
  line.reserve(year.size() + 3 + 内容.size());
  line += '[';
  line += year;
  line += "] ";
  line += 内容;
  日志记录数组.push_back(std::move(line));
  if (日志记录数组.size() > 日志上限) 日志记录数组.erase(日志记录数组.begin());
}

}  // namespace game
