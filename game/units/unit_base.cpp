#include "game/units/unit_base.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/sounds.h"
#include "engine/archive.h"
#include "engine/audio.h"
#include "engine/services.h"
#include "engine/tree.h"
#include "game/world/lan.h"
#include "game/world/lod.h"

namespace game {

using eng::Node;
using eng::Node2D;
using eng::Vec2;

namespace {
// Units by object slot, so the per-frame collision test finds a neighbour's rectangle without a cast.
std::vector<UnitBase*>& 单位登记() {
  static std::vector<UnitBase*> v;
  return v;
}
// Walkers by the top-left corner of their collision rectangles, in cells of 16 units hashed into
// buckets, each bucket a chain through the walkers themselves: joining, moving and leaving allocate
// nothing. A rectangle that overlaps another has its corner within the other's width (plus the widest
// rectangle listed) of it, so a check looks into a cell or four. Rectangles wider or taller than a
// cell (none of the walkers' own) stand in a list of their own that every check reads.
struct 矩形索引 {
  static constexpr float 格 = 16;
  static constexpr size_t 桶数 = 4096;
  static constexpr int32_t 宽表 = -2;  // the bucket number of the list of wide rectangles
  std::vector<UnitBase*> 桶 = std::vector<UnitBase*>(桶数, nullptr);
  std::vector<UnitBase*> 宽;
  float 最大宽 = 0, 最大高 = 0;  // of every rectangle ever listed in a bucket (at most a cell)
  static int64_t 格号(float v) {
    const double c = std::floor(static_cast<double>(v) / 格);
    return static_cast<int64_t>(std::clamp(c, -1e9, 1e9));
  }
  static int32_t 桶号(int64_t cx, int64_t cy) {
    const uint64_t h = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<int32_t>((h ^ (h >> 31)) & (桶数 - 1));
  }
};
矩形索引& 矩形表() {
  static 矩形索引 t;
  return t;
}
bool 可登记(const eng::Rect2& r) {
  return r.size.x > 0 && r.size.y > 0 && std::isfinite(r.position.x) && std::isfinite(r.position.y) &&
         std::isfinite(r.size.x) && std::isfinite(r.size.y);
}
}  // namespace

std::string_view LOD模式名(LOD模式 m) {
  switch (m) {
    case LOD模式::近处: return "近处";
    case LOD模式::中等: return "中等";
    case LOD模式::远处: return "远处";
  }
  return "近处";
}

UnitBase::UnitBase(std::string name) : Node2D(std::move(name)) {
  auto& reg = 单位登记();
  const uint32_t slot = object_id().index;
  if (reg.size() <= slot) reg.resize(slot + 1, nullptr);
  reg[slot] = this;
  set_process(true);
}

UnitBase::~UnitBase() {
  注销矩形();
  auto& reg = 单位登记();
  const uint32_t slot = object_id().index;
  if (slot < reg.size() && reg[slot] == this) reg[slot] = nullptr;
}

void UnitBase::备好登记() {
  auto& reg = 单位登记();
  if (reg.size() < eng::Object::slot_count()) reg.resize(eng::Object::slot_count(), nullptr);
}

UnitBase* UnitBase::按编号(eng::ObjectId id) {
  auto& reg = 单位登记();
  if (id.index >= reg.size()) return nullptr;
  UnitBase* u = reg[id.index];
  // The id's own object, alive: a retired id (its world has left) finds nothing.
  return u && eng::Object::lookup(id) == u ? u : nullptr;
}

void UnitBase::saved_fields(eng::FieldArchive& ar) {
  ar.field("离世状态", 离世, 离世状态::在世, 离世状态::渡劫);
  ar.field("已计出", 已计出);
}

// ---- the scene's making -------------------------------------------------------------------------------

eng::AnimationPlayer* UnitBase::加播放器(Node& parent, const char* name,
                                     const std::shared_ptr<const eng::AnimationLibrary>& clips) {
  auto* p = parent.make_child<eng::AnimationPlayer>(name);
  p->use_library(clips);
  p->set_hold_looks_offscreen(true);
  return p;
}

eng::Timer* UnitBase::加计时器(const 计时器设定& s, std::function<void()> handler) {
  auto* t = make_child<eng::Timer>(s.name, s.period, s.one_shot, true);
  t->timeout.connect(this, std::move(handler));
  return t;
}

void UnitBase::错开启动(std::initializer_list<eng::Timer*> timers) {
  auto& rng = tree()->rng();
  for (eng::Timer* t : timers) t->start(t->wait_time * rng.randf_range(0.9, 1.1));
}

void UnitBase::登记细节() {
  设置LOD模式(LOD模式::近处);
  if (Lod* lod = Lod::instance()) lod->注册单位(this);
  else if (!has_mark("LOD_ID")) set_mark("LOD_ID", 单位ID(*this));
}

// ---- positions ----------------------------------------------------------------------------------

void UnitBase::enter_tree() {
  祖先数_ = 0;
  for (const Node* q = parent(); q && q->is_2d(); q = q->parent()) {
    auto* q2 = static_cast<const Node2D*>(q);
    if (祖先数_ == 祖先链_.size()) {
      祖先数_ = k祖先链过深;
      break;
    }
    祖先链_[祖先数_++] = q2;
  }
  // Back in a tree after its start-up: in the way again where it stands (the start-up lists it first).
  if (is_ready()) 登记矩形();
}

void UnitBase::exit_tree() {
  祖先数_ = 0;
  // Out of the tree it stands in nobody's way (its world may go on without it while it is freed).
  注销矩形();
}

Vec2 UnitBase::世界位置(const Node2D* n) {
  if (auto* u = 按编号(n->object_id())) return u->世界位置();
  // Units hang under the spawner, which sits unrotated and unscaled at the scene's origin: adding
  // offsets is the whole transform there, and spares the general composition per unit and frame.
  Vec2 p = n->position;
  for (const Node* q = n->parent(); q; q = q->parent()) {
    if (!q->is_2d()) break;
    auto* q2 = static_cast<const Node2D*>(q);
    if (q2->rotation == 0 && q2->scale == Vec2{1, 1}) {
      p += q2->position;
    } else {
      return n->global_position();
    }
  }
  return p;
}

Vec2 UnitBase::世界位置() const {
  if (!inside_tree() || 祖先数_ == k祖先链过深) return global_position();
  Vec2 p = position;
  for (uint8_t i = 0; i < 祖先数_; ++i) {
    const Node2D* q = 祖先链_[i];
    if (q->rotation != 0 || !(q->scale == Vec2{1, 1})) return global_position();
    p += q->position;
  }
  return p;
}

// ---- the grid and the count -----------------------------------------------------------------------

void UnitBase::进入网格() {
  if (离世 != 离世状态::在世) return;
  lan().spatial_grid.add_unit(this, 世界位置());
  在网格中 = true;
}

void UnitBase::离开网格() {
  lan().spatial_grid.remove_unit(this);
  在网格中 = false;
}

void UnitBase::网格移动() {
  // A unit that left the grid on its way out stays out, however it still drifts.
  if (!在网格中) return;
  lan().spatial_grid.update_unit_position(this, 世界位置());
}

void UnitBase::计出一次() {
  if (已计出) return;
  已计出 = true;
  lan().当前全局单位数量 -= 1;
}

void UnitBase::离开所有分组() {
  std::vector<eng::GroupId> gs = groups();
  for (eng::GroupId g : gs) remove_from_group(g);
}

// ---- the per-frame loop -----------------------------------------------------------------------------

void UnitBase::process(double dt) {
  eng::SceneTree* t = tree();
  if (!t) return;
  const int64_t now = t->msec();
  if (now > 下次更新时间) {
    // The search and the cache ask the grid the same question at the same instant, and the search
    // moves nothing: filling the cache first lets the search read that one answer.
    update_nearby_units_cache();
    find_target();
    下次更新时间 = now + static_cast<int64_t>(更新间隔 * 400);
  }
  ++更新计数;
  if (当前LOD模式 == LOD模式::近处 || 更新计数 % 2 == 0) update_path(dt);
  move(dt);
}

void UnitBase::设置LOD模式(std::string_view 模式) {
  if (模式 == "近处") 设置LOD模式(LOD模式::近处);
  else if (模式 == "中等") 设置LOD模式(LOD模式::中等);
  else if (模式 == "远处") 设置LOD模式(LOD模式::远处);
}

void UnitBase::设置LOD模式(LOD模式 模式) {
  if (模式 == 当前LOD模式) return;
  当前LOD模式 = 模式;
}

void UnitBase::更新角色朝向(Vec2 v) {
  if (v.length() < 5) return;
  if (std::abs(v.x) > std::abs(v.y)) 当前朝向 = v.x < 0 ? 2 : 3;
  else 当前朝向 = v.y > 0 ? 1 : 0;
}

void UnitBase::更新碰撞矩形() {
  碰撞矩形 = eng::Rect2(position - 尺寸 * 0.5f, 尺寸);
  登记矩形();
}

void UnitBase::登记矩形() {
  矩形索引& t = 矩形表();
  int32_t b = -1;
  if (可登记(碰撞矩形))
    b = 碰撞矩形.size.x > 矩形索引::格 || 碰撞矩形.size.y > 矩形索引::格
            ? 矩形索引::宽表
            : 矩形索引::桶号(矩形索引::格号(碰撞矩形.position.x), 矩形索引::格号(碰撞矩形.position.y));
  if (b == 矩形桶_) return;
  注销矩形();
  if (b == -1) return;
  if (b == 矩形索引::宽表) {
    t.宽.push_back(this);
    矩形桶_ = b;
    return;
  }
  t.最大宽 = std::max(t.最大宽, 碰撞矩形.size.x);
  t.最大高 = std::max(t.最大高, 碰撞矩形.size.y);
  UnitBase*& head = t.桶[static_cast<size_t>(b)];
  矩形链前_ = nullptr;
  矩形链后_ = head;
  if (head) head->矩形链前_ = this;
  head = this;
  矩形桶_ = b;
}

void UnitBase::注销矩形() {
  if (矩形桶_ == -1) return;
  矩形索引& t = 矩形表();
  if (矩形桶_ == 矩形索引::宽表) {
    std::erase(t.宽, this);
    矩形桶_ = -1;
    return;
  }
  if (矩形链前_) 矩形链前_->矩形链后_ = 矩形链后_;
  else t.桶[static_cast<size_t>(矩形桶_)] = 矩形链后_;
  if (矩形链后_) 矩形链后_->矩形链前_ = 矩形链前_;
  矩形链前_ = 矩形链后_ = nullptr;
  矩形桶_ = -1;
}

void UnitBase::update_path(double) {
  Node2D* target = 目标单位.get();
  if (!target || !tree()) return;
  const double now = tree()->time();
  if (now < 下次路径更新时间) return;
  if (导航地图) 导航地图->find_path(世界位置(), 世界位置(target), 路径);
  else 路径.clear();
  路径索引 = 0;
  下次路径更新时间 = now + 路径更新间隔;
}

// ---- neighbours ---------------------------------------------------------------------------------------

void UnitBase::update_nearby_units_cache() {
  lan().spatial_grid.get_nearby_units(世界位置(), static_cast<float>(搜索半径), 查询缓冲_);
  邻居缓存_.clear();
  缓存中的行者_.clear();
  for (Node2D* n : 查询缓冲_) {
    if (按编号(n->object_id())) 缓存中的行者_.push_back(static_cast<uint32_t>(邻居缓存_.size()));
    邻居缓存_.push_back({n, n->object_id()});
  }
  缓存时间 = tree() ? tree()->msec() : 0;
}

const std::vector<UnitBase::邻居>& UnitBase::get_nearby_units() {
  const int64_t now = tree() ? tree()->msec() : 0;
  if (缓存时间 != 0 && now - 缓存时间 < 缓存有效期毫秒) return 邻居缓存_;
  lan().spatial_grid.get_nearby_units(世界位置(), static_cast<float>(搜索半径), 查询缓冲_);
  临时邻居_.clear();
  for (Node2D* n : 查询缓冲_) 临时邻居_.push_back({n, n->object_id()});
  return 临时邻居_;
}

const std::vector<UnitBase*>& UnitBase::check_future_collisions() {
  碰撞缓冲_.clear();
  // An empty (or undefined) rectangle overlaps nothing.
  if (!可登记(碰撞矩形)) return 碰撞缓冲_;
  const 矩形索引& t = 矩形表();
  const eng::Rect2& me = 碰撞矩形;
  // Corners of rectangles that can overlap this one, with a unit to spare for rounding.
  const int64_t x0 = 矩形索引::格号(me.position.x - t.最大宽 - 1), x1 = 矩形索引::格号(me.position.x + me.size.x + 1);
  const int64_t y0 = 矩形索引::格号(me.position.y - t.最大高 - 1), y1 = 矩形索引::格号(me.position.y + me.size.y + 1);
  constexpr int64_t kMostCells = 16;
  if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMostCells) {
    逐个邻居碰撞();
    if (碰撞缓冲_.size() > k最多碰撞) 碰撞缓冲_.resize(k最多碰撞);
    return 碰撞缓冲_;
  }
  const int64_t now = tree() ? tree()->msec() : 0;
  const bool list_young = 缓存时间 != 0 && now - 缓存时间 < 缓存有效期毫秒;
  // The walkers there whose rectangles overlap this one (a bucket two cells share is read once).
  // While the neighbour list is young, more than a few of them make a crowd, met from the list's
  // side (below): the walk stops there.
  constexpr size_t kFewHits = 16;
  const size_t enough = list_young ? kFewHits + 1 : SIZE_MAX;
  int32_t seen[kMostCells];
  int n_seen = 0;
  for (int64_t cx = x0; cx <= x1 && 碰撞缓冲_.size() < enough; ++cx)
    for (int64_t cy = y0; cy <= y1 && 碰撞缓冲_.size() < enough; ++cy) {
      const int32_t b = 矩形索引::桶号(cx, cy);
      if (std::find(seen, seen + n_seen, b) != seen + n_seen) continue;
      seen[n_seen++] = b;
      for (UnitBase* u = t.桶[static_cast<size_t>(b)]; u && 碰撞缓冲_.size() < enough; u = u->矩形链后_)
        if (u != this && 碰撞矩形重叠(me, u->碰撞矩形)) 碰撞缓冲_.push_back(u);
    }
  for (UnitBase* u : t.宽)
    if (碰撞缓冲_.size() < enough && u != this && 碰撞矩形重叠(me, u->碰撞矩形)) 碰撞缓冲_.push_back(u);
  if (碰撞缓冲_.empty()) return 碰撞缓冲_;
  // Of those, the ones the neighbour list holds, in its order: the cached list while it is young,
  // else the grid's answer to the same question.
  碰撞次序_.clear();
  bool in_order = false;  // found in the list's order already: no sort
  if (list_young && 碰撞缓冲_.size() > kFewHits) {
    // A crowd: the list's walkers walked once (the places in the list that held one when it was
    // filled: an id names one object for good, so no other place can hold one later), each whose
    // rectangle (kept in the index) overlaps this one taken at its first place: the same answer as
    // the buckets' walkers looked for in the list, whatever else (birds, chests) the list holds. Only the first k最多碰撞 count, so a pile on one spot (hundreds, each overlapping all)
    // costs each of them its first few neighbours, not the whole pile.
    static uint32_t round = 0;
    if (++round == 0) ++round;  // 0: never taken
    for (size_t i = 0; i < 缓存中的行者_.size() && 碰撞次序_.size() < k最多碰撞; ++i) {
      const uint32_t k = 缓存中的行者_[i];
      UnitBase* u = 按编号(邻居缓存_[k].编号);
      if (!u || u == this || u->矩形桶_ == -1 || u->碰撞标记_ == round || !碰撞矩形重叠(me, u->碰撞矩形)) continue;
      u->碰撞标记_ = round;  // its first place only
      碰撞次序_.push_back({{0, 0, k}, u});
    }
    in_order = true;
  } else if (list_young) {
    // Each at its first place in the list, looked for one by one.
    for (UnitBase* u : 碰撞缓冲_) {
      const eng::ObjectId id = u->object_id();
      for (size_t k = 0; k < 邻居缓存_.size(); ++k)
        if (邻居缓存_[k].编号 == id) {
          碰撞次序_.push_back({{0, 0, static_cast<uint32_t>(k)}, u});
          break;
        }
    }
  } else {
    // Asked of these walkers alone: a crowd's as well, the list being too old to walk.
    const Vec2 at = 世界位置();
    const float radius = static_cast<float>(搜索半径);
    SpatialGrid& grid = lan().spatial_grid;
    for (UnitBase* u : 碰撞缓冲_) {
      SpatialGrid::WalkOrder o;
      if (grid.lists_within(u, at, radius, &o)) 碰撞次序_.push_back({o, u});
    }
  }
  // Each walker has its own place in the walk, so the first k最多碰撞 are the same however found.
  auto walk_order = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (碰撞次序_.size() > k最多碰撞) {
    if (!in_order) std::partial_sort(碰撞次序_.begin(), 碰撞次序_.begin() + k最多碰撞, 碰撞次序_.end(), walk_order);
    碰撞次序_.resize(k最多碰撞);
  } else if (!in_order) {
    std::sort(碰撞次序_.begin(), 碰撞次序_.end(), walk_order);
  }
  碰撞缓冲_.clear();
  for (const auto& [o, u] : 碰撞次序_) 碰撞缓冲_.push_back(u);
  return 碰撞缓冲_;
}

void UnitBase::逐个邻居碰撞() {
  碰撞缓冲_.clear();
  for (const 邻居& e : get_nearby_units()) {
    if (e.节点 == this) continue;
    // Only walkers keep a rectangle; whatever else the grid lists stands out of the way.
    UnitBase* other = 按编号(e.编号);
    if (!other) continue;
    if (碰撞矩形重叠(碰撞矩形, other->碰撞矩形)) 碰撞缓冲_.push_back(other);
  }
}

Vec2 UnitBase::calculate_separation(const std::vector<UnitBase*>& list) const {
  const Vec2 me = 世界位置();
  Vec2 sum;
  int count = 0;
  for (UnitBase* o : list) {
    if (!o) continue;
    const Vec2 off = me - o->世界位置();
    const float d = off.length();
    if (d > 0 && d < 避障检测半径) {
      sum += off.normalized() * ((避障检测半径 - d) / 避障检测半径);
      ++count;
    }
  }
  if (count == 0) return {};
  sum = sum / static_cast<float>(count);
  return sum.normalized() * 最大速度;
}

// ---- the step's path following ---------------------------------------------------------------------

bool UnitBase::刹车(double dt) {
  velocity = velocity.move_toward({}, 最大速度 * static_cast<float>(dt));
  期望速度 = velocity;
  return velocity.length_squared() < 1e-6f;
}

void UnitBase::沿路径移动(double dt) {
  if (路径索引 < 路径.size()) {
    const Vec2 off = 路径[路径索引] - 世界位置();
    if (off.length() < 5) {
      ++路径索引;
      return;
    }
    期望速度 = off.normalized() * 最大速度;
    // Walkers that check every frame do so; the others when their interval has passed.
    bool check = 碰撞检测间隔 <= 1;
    if (!check)
      if (eng::SceneTree* t = tree(); t && t->frame() - 上次碰撞检测帧 >= 碰撞检测间隔) {
        上次碰撞检测帧 = t->frame();
        check = true;
      }
    if (check) {
      const auto& hits = check_future_collisions();
      if (!hits.empty()) 期望速度 += calculate_separation(hits);
    }
    const Vec2 nv = velocity.move_toward(期望速度, 转向力度 * 最大速度 * static_cast<float>(dt));
    if (nv.length() > 步进阈值) {
      velocity = nv;
      position += velocity * static_cast<float>(dt);
      更新碰撞矩形();
      网格移动();
      更新角色朝向(velocity);
      更新单位状态(状态组::移动);
    } else {
      更新单位状态(状态组::待机);
      velocity = {};
    }
    return;
  }
  velocity = velocity.move_toward({}, 最大速度 * static_cast<float>(dt));
  if (!目标单位.get() && 正在打坐 && velocity.length() < 0.01f) 更新单位状态(状态组::待机);
}

// ---- wander, age, heal, star ---------------------------------------------------------------------------

void UnitBase::random_move() {
  寻路建筑.clear();
  if (闲逛前寻敌()) {
    find_target();
    if (目标单位.get()) return;
  }
  eng::SceneTree* t = tree() ? tree() : eng::SceneTree::current();
  if (!t) return;
  auto& rng = t->rng();
  const double angle = rng.randf() * 2 * std::numbers::pi;
  const double dist = rng.randf_range(50, RANDOM_MOVE_RANGE);
  const Vec2 point = 世界位置() + Vec2{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))} *
                                      static_cast<float>(dist);
  if (!lan().is_in_map(point)) return;
  if (!导航地图) return;
  导航地图->find_path(世界位置(), point, 备用路径_);
  if (备用路径_.size() > 1) {
    路径.swap(备用路径_);
    路径索引 = 0;
    更新单位状态(状态组::移动);
  }
}

void UnitBase::消耗寿命() {
  寿命 += 1;
  if (寿命 > 寿命上限) 单位阵亡();
}

void UnitBase::恢复生命() { 血量 = std::min(血量 + 恢复量, 最大血量); }

void UnitBase::初始化星标() {
  if (部件.星标) 部件.星标->visible = 显示星标;
}

// ---- death without a blow -------------------------------------------------------------------------------

void UnitBase::单位阵亡() {
  if (!inside_tree() || is_queued_for_deletion()) return;
  if (离世 != 离世状态::在世) return;
  离世 = 离世状态::寿终;
  离开网格();
  计出一次();
  寿终流程();
}

eng::Task<> UnitBase::寿终流程() {
  co_await 等待死亡动画();
  queue_free();
}

eng::Task<> UnitBase::播放并等待(eng::AnimationPlayer* p, std::string clip) {
  if (!p || !p->has_animation(clip)) co_return;
  p->play(clip);
  for (;;) {
    std::string name = co_await eng::on_signal(p->animation_finished);
    if (name == clip) co_return;
  }
}

eng::Task<> UnitBase::等待死亡动画() { co_await 播放并等待(部件.单位死亡动画, "单位死亡"); }

// ---- a blow ----------------------------------------------------------------------------------------------

eng::Task<bool> UnitBase::take_damage(double value, Node* attacker) {
  if (血量 <= 0) co_return false;
  开始击退(attacker);
  血量 -= value;
  ++受击音效次数;
  eng::audio().play(art::sound(art::kSoundHit), eng::Bus::Effects);
  放出伤害飘字(value);
  开始受击变色();
  if (血量 > 0) co_return true;
  co_return co_await 被击杀();
}

void UnitBase::加上武器加成() {
  if (武器加成已生效) return;
  武器加成已生效 = true;
  攻击力 += 武器攻击力值;
}

// ---- a blow's push and tint ------------------------------------------------------------------------------

void UnitBase::击退进度(float k) {
  // The push adds its own share of the way each frame, so a step that moves the unit meanwhile adds
  // to it rather than being overwritten.
  position += 击退方向_ * static_cast<float>(击退距离) * (k - 击退进度值_);
  击退进度值_ = k;
}

void UnitBase::开始击退(Node* attacker) {
  if (!attacker || 正在被击退) return;
  if (eng::Tween* old = 当前击退tween.get()) old->kill();
  当前击退tween.reset();
  if (击退设被击退) 更新单位状态(状态组::被击退);
  正在被击退 = true;
  最后已知速度 = velocity;
  velocity = {};
  Vec2 from = 世界位置();
  if (auto* a2 = dynamic_cast<Node2D*>(attacker)) from = 世界位置(a2);
  击退方向_ = from.direction_to(世界位置());
  击退进度值_ = 0;
  eng::Tween& tw = eng::create_tween(*this);
  tw.tween_property<UnitBase, float>(
      *this, [](UnitBase& u) { return u.击退进度值_; }, [](UnitBase& u, float k) { u.击退进度(k); }, 1.0f,
      击退时间);
  tw.tween_callback([this] {
    正在被击退 = false;
    if (血量 > 0) {
      velocity = 最后已知速度;
      下次路径更新时间 = 0;
      更新角色朝向(velocity.length_squared() > 0 ? velocity : Vec2{0, 1});
    }
    击退已结束();
  });
  当前击退tween = eng::Ref<eng::Tween>(&tw);
}

void UnitBase::开始受击变色() {
  modulate = 受击颜色;
  eng::create_tween(*this).tween_property(*this, &eng::CanvasItem::modulate, eng::Color{1, 1, 1, 1}, 0.3);
}

}  // namespace game
