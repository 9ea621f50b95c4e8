// How sects meet each other, on their main buildings' timers: border friction near the newest site,
// the war roll and the declaration, the war broadcast to both sides' members, the peace with a sect
// shrunk to a handful, the end of the wars with a faction whose hall is gone, and the fall of a sect
// that every standing hall mourns.
//
// A war belongs to the sect that declared it: only its flag is set, only it pays and only it makes
// peace. The war lists hold the names the sect panel shows; beside them each hall keeps the faction
// number of every entry, so that two sects of one name are told apart when a peace or a fall strikes
// one of them out.
#include <algorithm>

#include "engine/tree.h"
#include "game/sects/main_building.h"
#include "game/world/text.h"
#include "game/units/cultivator.h"
#include "game/world/lan.h"

namespace game {

using eng::Vec2;

namespace {

constexpr std::string_view k宣战短语[] = {"宗门向%s宣战，两派交兵！", "%s犯我宗门，今日开战！", "我宗今日发兵，征讨%s！",
                                          "宗门对%s下达战书，不日交战！"};
constexpr std::string_view k和谈短语[] = {
    "经多方斡旋，%s与我宗达成和议",     "化干戈为玉帛，%s愿与我宗停战修好", "签订停战契约，%s与我宗恩怨暂休",
    "双方罢兵，%s遣使来和",             "我宗与%s立下心魔大誓，互不侵犯",   "战事平息，%s献礼求和",
    "经过三昼夜谈判，%s与我宗缔结和平之约", "双方长老会谈，%s愿止兵戈",     "我宗展示实力，%s主动求和",
    "以战止战，%s最终选择与我宗和谈",   "两派掌门会晤，决定结束冲突",       "%s承认我宗地位，双方罢兵休战",
    "在修仙界调解下，%s与我宗达成和解", "战事胶着，双方各退一步，%s同意和谈"};
constexpr std::string_view k灭门短语[] = {"%s已然覆灭，宗门大仇得报", "我宗大破%s，将其从修仙界除名",
                                          "%s已败亡，从此世间再无此派", "宗门踏平%s，威震四方",
                                          "%s已被我宗彻底铲除",         "一战定乾坤，%s从此消亡",
                                          "我宗攻灭%s，得其山门基业",   "%s不敌我宗，道统断绝"};

// The main buildings of the eight factions as they stand now (index 0 = faction one).
std::array<建筑主建筑*, 8> 各派主建筑(const eng::SceneTree& t) {
  std::array<建筑主建筑*, 8> out{};
  for (size_t i = 0; i < 8; ++i) out[i] = dynamic_cast<建筑主建筑*>(t.first_in_group(势力身份表[i].主建筑组));
  return out;
}

// Calls `fn` on every cultivator of a group as it stands; the war and peace calls change no group.
template <class Fn>
void 逐个成员(const eng::SceneTree& t, std::string_view group, Fn&& fn) {
  if (group.empty()) return;
  const auto& members = t.members(group);
  for (size_t i = 0; i < members.size(); ++i)
    if (auto* u = dynamic_cast<Unit*>(members[i])) fn(*u);
}

}  // namespace

// ---- the war lists ---------------------------------------------------------------------------------

void 建筑主建筑::列表加入(int 势力号, const std::string& 名) {
  if (std::find(宣战与停战势力.begin(), 宣战与停战势力.end(), 势力号) != 宣战与停战势力.end()) return;
  宣战与停战列表.push_back(名);
  宣战与停战势力.push_back(势力号);
}

void 建筑主建筑::列表移除(int 势力号, std::string_view 名) {
  // An entry of an older save carries no faction (0): it goes by its name.
  for (size_t i = 宣战与停战势力.size(); i-- > 0;)
    if (宣战与停战势力[i] == 势力号 || (宣战与停战势力[i] == 0 && 宣战与停战列表[i] == 名)) {
      宣战与停战势力.erase(宣战与停战势力.begin() + std::ptrdiff_t(i));
      宣战与停战列表.erase(宣战与停战列表.begin() + std::ptrdiff_t(i));
    }
}

Vec2 建筑主建筑::边界点() const {
  // Until its first site is found a sect's border is where its hall stands.
  return 最终位置 == Vec2{} ? 静止世界位置() : 最终位置;
}

// ---- border friction and war -----------------------------------------------------------------------

void 建筑主建筑::检测势力重叠(int 距离数值) {
  eng::SceneTree* t = tree();
  if (!t || !当前势力已确定) return;
  const auto halls = 各派主建筑(*t);
  const int own = 势力号();
  const Vec2 p = 边界点();
  const float d2 = float(距离数值) * float(距离数值);
  for (int f = 1; f <= 8; ++f) {
    if (f == own) continue;
    bool 相邻 = false;
    for (eng::Node* n : t->members(势力身份表[size_t(f - 1)].建筑组)) {
      const auto* b = dynamic_cast<const eng::Node2D*>(n);
      if (!b) continue;
      const auto* d = dynamic_cast<const 受损建筑*>(n);
      if ((d ? d->静止世界位置() : b->global_position()).distance_squared_to(p) < d2) {
        相邻 = true;
        break;
      }
    }
    if (!相邻) continue;
    if (建筑主建筑* h = halls[size_t(f - 1)]; h && t->rng().next_u64() % 5 == 0) 记录边界摩擦日志(h->门派名);
    与势力随机战争概率(f);
  }
}

void 建筑主建筑::记录边界摩擦日志(const std::string& 敌方门派名) {
  const auto& phrases = 档案().边界摩擦短语;
  添加日志(填充(phrases[tree()->rng().pick(phrases.size())], {敌方门派名}));
}

void 建筑主建筑::传递战争() {
  const int own = 势力号();
  for (int f = 1; f <= 8; ++f)
    if (f != own && 向势力开战了[size_t(f - 1)]) 与势力随机战争概率(f);
}

void 建筑主建筑::与势力随机战争概率(int f) {
  eng::SceneTree* t = tree();
  const int own = 势力号();
  if (!t || f < 1 || f > 8 || f == own || own == 0) return;
  const size_t i = size_t(f - 1);
  建筑主建筑* enemy = 各派主建筑(*t)[i];
  // The roll: 99 and 100 of 0 ... 100 declare.
  if (与势力战争[i] && t->rng().randi_range(0, 100) > 98) {
    向势力开战了[i] = true;
    和谈执行次数[i] = 0;
    if (enemy) 宣战随机日志(enemy->门派名);
    势力随机和谈[i] = true;
    与势力战争[i] = false;
  }
  if (!向势力开战了[i]) return;

  // The broadcast: both sides hold the war at once, and again at the end of the frame.
  const std::string& 敌方单位组 = 势力单位组[i];
  逐个成员(*t, 敌方单位组, [&](Unit& u) { u.被势力宣战(own, 当前势力单位); });
  逐个成员(*t, 当前势力单位, [&](Unit& u) { u.向敌人宣战(f, 敌方单位组); });
  if (t->group_size(当前势力单位) == 0) return;
  排入帧末(帧末调用::己方宣战, f);
  if (t->group_size(敌方单位组) == 0) return;
  排入帧末(帧末调用::敌方宣战, f);
  if (enemy) {
    enemy->列表加入(own, 门派名);
    列表加入(f, enemy->门派名);
  }
}

void 建筑主建筑::宣战随机日志(const std::string& 敌方门派) {
  播报(填充(k宣战短语[tree()->rng().pick(std::size(k宣战短语))], {敌方门派}));
}

// ---- peace -----------------------------------------------------------------------------------------

void 建筑主建筑::与势力随机和谈概率(int f) {
  eng::SceneTree* t = tree();
  const int own = 势力号();
  if (!t || f < 1 || f > 8 || f == own || own == 0) return;
  const size_t i = size_t(f - 1);
  if (!势力随机和谈[i]) return;
  if (int(t->group_size(势力单位组[i])) > 和谈概率值) return;
  逐个成员(*t, 势力单位组[i], [&](Unit& u) { u.被势力和谈(own, 和谈); });
  逐个成员(*t, 当前势力单位, [&](Unit& u) { u.被势力和谈(f, 和谈); });
  向势力开战了[i] = false;
  与势力战争[i] = true;
  ++和谈执行次数[i];
  if (建筑主建筑* enemy = 各派主建筑(*t)[i]) {
    enemy->列表移除(own, 门派名);
    列表移除(f, enemy->门派名);
    if (和谈执行次数[i] == 1 || 和谈执行次数[i] == 2) 记录和谈日志(enemy->门派名);
  }
  if (和谈执行次数[i] >= 最大执行次数) 势力随机和谈[i] = false;
}

void 建筑主建筑::记录和谈日志(const std::string& 敌方门派) {
  播报(填充(k和谈短语[tree()->rng().pick(std::size(k和谈短语))], {敌方门派}));
}

void 建筑主建筑::无敌人时和谈() {
  eng::SceneTree* t = tree();
  const int own = 势力号();
  if (!t || own == 0 || t->group_size(当前势力单位) == 0) return;
  const auto halls = 各派主建筑(*t);
  uint8_t 无主 = 0;
  for (int f = 1; f <= 8; ++f) {
    if (f == own || halls[size_t(f - 1)]) continue;
    无主 |= uint8_t(1u << (f - 1));
    向势力开战了[size_t(f - 1)] = false;
    与势力战争[size_t(f - 1)] = true;
  }
  // Every own member is cleared of those factions at the end of the frame, faction by faction.
  for (int f = 1; f <= 8; ++f)
    if (无主 & (1u << (f - 1))) 排入帧末(帧末调用::己方和谈, f);
}

// ---- the calls queued for the end of the frame -------------------------------------------------------
// Kept in the order they were made, in a list the hall reuses, so that a broadcast costs no allocation.

void 建筑主建筑::排入帧末(帧末调用::类别 k, int f) {
  if (帧末队列_.empty()) tree()->call_deferred(this, [this] { 执行帧末(); });
  帧末队列_.push_back({k, uint8_t(f)});
}

void 建筑主建筑::执行帧末() {
  eng::SceneTree* t = tree();
  const int own = 势力号();
  // A call made meanwhile joins the end of the list and runs in this same pass.
  for (size_t i = 0; t && i < 帧末队列_.size(); ++i) {
    const 帧末调用 c = 帧末队列_[i];
    const int f = c.势力;
    switch (c.类) {
      case 帧末调用::己方宣战:
        逐个成员(*t, 当前势力单位, [&](Unit& u) { u.向敌人宣战(f, 势力单位组[size_t(f - 1)]); });
        break;
      case 帧末调用::敌方宣战:
        逐个成员(*t, 势力单位组[size_t(f - 1)], [&](Unit& u) { u.被势力宣战(own, 当前势力单位); });
        break;
      case 帧末调用::己方和谈:
        逐个成员(*t, 当前势力单位, [&](Unit& u) { u.被势力和谈(f, 和谈); });
        break;
    }
  }
  帧末队列_.clear();
}

// ---- the fall --------------------------------------------------------------------------------------

void 建筑主建筑::倒塌通知() { 宗门败亡时通知除名(); }

void 建筑主建筑::宗门败亡时通知除名() {
  eng::SceneTree* t = tree();
  if (!t) return;
  const int own = 势力号();
  // Every hall standing, this one included, in faction order: the banner ends on the last.
  for (建筑主建筑* h : 各派主建筑(*t)) {
    if (!h) continue;
    h->记录消灭宗门日志(门派名);
    h->列表移除(own, 门派名);
    if (h != this) h->敌派已灭(own);
  }
}

void 建筑主建筑::记录消灭宗门日志(const std::string& 敌方门派名) {
  播报(填充(k灭门短语[tree()->rng().pick(std::size(k灭门短语))], {敌方门派名}));
}

void 建筑主建筑::敌派已灭(int f) {
  // Its members leave their war slots toward the fallen faction now, and so does the hall: a slot
  // founded anew within seconds inherits no war that nobody declared.
  eng::SceneTree* t = tree();
  if (!t || f < 1 || f > 8 || f == 势力号()) return;
  向势力开战了[size_t(f - 1)] = false;
  与势力战争[size_t(f - 1)] = true;
  逐个成员(*t, 当前势力单位, [&](Unit& u) { u.被势力和谈(f, 和谈); });
}

void 建筑主建筑::exit_tree() {
  // Taken by the terrain brush (freed alone, with no fall): its sect still leaves every list. A
  // scene that is taken down (a load, the quit) frees nobody alone and leaves the lists as saved.
  if (!is_queued_for_deletion() || 正在消失() || !已初始化) return;
  eng::SceneTree* t = tree();
  if (!t) return;
  const int own = 势力号();
  for (建筑主建筑* h : 各派主建筑(*t)) {
    if (!h || h == this) continue;
    h->列表移除(own, 门派名);
    h->敌派已灭(own);
  }
}

void 建筑主建筑::播报(const std::string& line) {
  添加日志(line);
  if (auto* news = dynamic_cast<大事提醒接收者*>(场景根节点.get())) news->播放游戏大事提醒(line);
}

}  // namespace game
