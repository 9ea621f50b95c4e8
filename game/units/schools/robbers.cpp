// The robbers' shared data.

#include "game/units/schools/robbers.h"

#include <array>

namespace game {

namespace {

// Robbery by realm: a third more than an honest rogue earns, and only for the robber's own purse.
constexpr std::array<谋生行, 5> k劫修谋生表 = {{
    {20, false, "劫掠中", "劫掠得手，获得灵石20"},
    {40, true, "杀人夺宝", "袭杀修士，夺得灵石40"},
    {80, false, "截杀夺宝", "半路截杀，收获灵石80"},
    {160, false, "洗劫资源", "攻破据点，掠得灵石160"},
    {320, false, "镇压掠夺", "镇压一方，收缴灵石320"},
}};

constexpr std::array<std::string_view, 1> k劫修游玩 = {"四处搜寻修炼资源"};

// The name stands bare in the second line of every realm, in brackets in the others.
constexpr std::array<新闻模板, 4> k金丹新闻 = {{
    {"【%s】强夺灵脉一气，硬生生将法力压缩，终成劫丹！"},
    {"%s不愿苦熬岁月，半道劫掠灵物，险之又险踏入金丹！"},
    {"【%s】于厮杀中悟道，借敌手精气，一举凝结金丹！"},
    {"灵气不足便夺天地，【%s】以此狠辣手段，终证金丹大道！"},
}};
constexpr std::array<新闻模板, 4> k元婴新闻 = {{
    {"【%s】连破数阵，夺尽机缘，在无数算计中碎丹成婴！"},
    {"%s资源匮乏，便从旁门手中强抢，硬是堆出了一尊元婴！"},
    {"【%s】于万修争夺中虎口夺食，借势冲关，成就元婴之位！"},
    {"元婴之路本就断绝，【%s】却硬生生杀出一条血路！"},
}};
constexpr std::array<新闻模板, 4> k化神新闻 = {{
    {"【%s】布局百年，劫掠四方气运，终在此刻一步化神！"},
    {"%s以天地为棋盘，强取豪夺，集万般造化于一身，化神而成！"},
    {"【%s】不顾天谴，强吞灵潮，硬顶着压力踏入化神之境！"},
    {"诸子百家机缘，尽入【%s】囊中，以此大势，终证化神！"},
}};

}  // namespace

突破档案 带劫修新闻(突破档案 d) {
  d.金丹新闻表 = k金丹新闻;
  d.元婴新闻 = k元婴新闻;
  d.化神新闻 = k化神新闻;
  d.金丹新闻 = "【%s】一路劫掠，一路苦修，终在今朝踏入%s！";  // any other realm: name, then realm
  d.新闻带门派 = false;
  return d;
}

void 设为劫修(流派档案& a) {
  a.立场 = &劫修立场();
  a.当前门派 = "劫修";
  a.目前职位 = "劫修";
  a.散修谋生表 = k劫修谋生表;
  a.游玩日志 = k劫修游玩;
  a.玄铁矿 = {240, 0, "于玄铁矿脉采得灵矿，炼化得240灵石。"};
  a.庚金矿 = {120, 0, "于庚金矿脉采得精矿，炼化得120灵石。"};
  a.功法加血上限 = false;  // the health manuals raise health alone
}

}  // namespace game
