// UnitBase: what makes a cultivator or a monster walk and look alive. Its animation state and facing,
// its per-frame loop (re-targeting every 2 s, path updates by detail mode, the step), path following
// on the navigation map with steering and separation, the neighbour cache, the collision rectangle,
// the wander, a blow (its knock-back, sound, number and hit tint), the weapon's one-time bonus, the
// making of the scene's players and timers, and the small services other routines call: ageing,
// healing, the star mark and the death without a blow.
//
// Each family (cultivators, monsters) supplies its own target search, step, state machine, cast,
// clips, death by a blow and floating number through the virtual hooks, and its timers' settings as
// data; everything else here is shared as it stands.
//
// Index
//   1. 状态组 and detail modes
//   2. The scene parts the layer drives
//   3. UnitBase: fields (movement, targeting, knock-back, life), hooks, shared operations
//   (the navigation map the units walk on: 单位导航地图, game/world/world_navigation.h)
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation.h"
#include "engine/draw.h"
#include "engine/math.h"
#include "engine/navigation.h"
#include "engine/node.h"
#include "engine/task.h"
#include "engine/timer.h"
#include "engine/tween.h"
#include "game/world/contracts.h"
#include "game/world/spatial_grid.h"
#include "game/world/world_navigation.h"

namespace game {

// ---- 1. states --------------------------------------------------------------------------------
enum class 状态组 : uint8_t { 待机, 移动, 攻击, 打坐, 被击退, 攻击结束 };

enum class LOD模式 : uint8_t { 近处, 中等, 远处 };
std::string_view LOD模式名(LOD模式 m);

// How far a unit is on its way out of the world. A save keeps it, so a unit that was dying or ascending
// when the world was saved finishes its exit after a load instead of living on.
enum class 离世状态 : uint8_t {
  在世,      // alive
  寿终,      // dying without a blow (old age, a failed breakthrough): groups kept until it is freed
  阵亡,      // killed by a blow: out of every group at once
  渡劫,      // ascending
};

// ---- 2. scene parts ---------------------------------------------------------------------------
// The nodes of the unit's own scene that this layer plays and shows. A family's scene fills them in;
// a part left empty is skipped.
struct 单位场景部件 {
  eng::AnimationPlayer* 角色动画 = nullptr;      // body clips
  eng::AnimationPlayer* 角色走路动画 = nullptr;  // steps and the flying cloud
  eng::AnimationPlayer* 武器动画 = nullptr;      // weapon clips
  eng::AnimationPlayer* 单位死亡动画 = nullptr;  // "单位死亡"
  eng::CanvasItem* 星标 = nullptr;               // the player's star mark
};

// One of the unit's own timers, as its family sets it up: started by the unit's start-up, a little off
// its period (UnitBase::错开启动).
struct 计时器设定 {
  const char* name;
  double period;
  bool one_shot;
};

// ---- 3. UnitBase ------------------------------------------------------------------------------
class UnitBase : public eng::Node2D, public eng::DrawBounds, public Damageable, public LOD接收者 {
 public:
  explicit UnitBase(std::string name);
  ~UnitBase() override;

  // Everything a unit shows stays within this box around its feet (its own units): body, weapon
  // and its swing, cloud, effects, head icon, emotes, star and the rename box over them. Off screen,
  // the draw walk passes over the whole unit.
  static constexpr eng::Rect2 画面范围{-80, -100, 160, 130};
  bool local_bounds(const eng::Canvas&, eng::Rect2& out) const override {
    out = 画面范围;
    return true;
  }
  bool bounds_cover_children() const override { return true; }

  // The UnitBase an id names, or nullptr (freed, or not a unit): a lookup without a cast, for the
  // per-frame collision test over the neighbours.
  static UnitBase* 按编号(eng::ObjectId id);
  // Makes the table of units by slot long enough for every slot there is now, so units made on
  // several threads at once (a world built from its file) each only write their own entry.
  static void 备好登记();

  // --- movement (plain fields: a load starts them afresh)
  eng::Vec2 velocity;                       // current velocity
  eng::Vec2 期望速度;                       // desired velocity of the last step
  static constexpr float 最大速度 = 50;     // top speed
  static constexpr float 转向力度 = 2.0f;   // velocity turns by at most 转向力度 x 最大速度 per second
  static constexpr float 避障检测半径 = 15; // separation radius
  int 碰撞检测间隔 = 1;                     // frames between two separation checks of a path step
  int64_t 上次碰撞检测帧 = 0;               // frame of the last separation check
  float 步进阈值 = 0.05f;                   // a path step moves the unit only above this speed
  eng::Vec2 尺寸{2, 2};                     // size of the collision rectangle
  std::vector<eng::Vec2> 路径;              // current path (its storage is reused by every query)
  size_t 路径索引 = 0;                      // next waypoint
  static constexpr double 路径更新间隔 = 1.0;
  double 下次路径更新时间 = 0.4;            // seconds of the clock
  eng::NavigationMap* 导航地图 = nullptr;   // taken at start-up
  static constexpr double 更新间隔 = 5.0;   // re-target every 更新间隔 x 400 ms
  int64_t 下次更新时间 = 0;                 // milliseconds of the clock
  int64_t 缓存时间 = 0;                     // when the neighbour cache was filled (ms); 0 = never
  static constexpr int64_t 缓存有效期毫秒 = 1000;
  LOD模式 当前LOD模式 = LOD模式::近处;
  int64_t 更新计数 = 0;                     // frames counted by the per-frame loop
  状态组 当前状态 = 状态组::待机;
  int 当前朝向 = 0;                         // 0 up, 1 down, 2 left, 3 right
  std::vector<eng::Ref<eng::Node2D>> 缓存的建筑列表;  // the errand's buildings as last fetched
  double 建筑列表缓存时间 = 0;              // seconds of the clock
  static constexpr double 建筑列表缓存有效期 = 10.0;
  eng::Ref<eng::Node2D> 当前目标建筑;       // the building the unit is locked on
  bool 目标建筑锁定 = false;
  float 到达距离阈值 = 30;                  // a locked building is released within this distance
  int 单独建筑范围 = 22;                    // the unit stops this far before a building target
  static constexpr float RANDOM_MOVE_RANGE = 100;  // longest wander step
  double 恢复量 = 100;                      // health restored by the heal tool

  // --- the record fields this layer reads (the family's start values replace these)
  eng::Ref<eng::Node2D> 目标单位;           // current target: an enemy or an errand building
  bool 附近敌人存在 = false;                // the last search found an enemy
  std::string 寻路建筑;                     // group whose buildings the errand walks to
  double 搜索半径 = 250;                    // radius of the target search and neighbour queries
  double 攻击范围 = 90;                     // the unit stops and casts below this distance
  std::string 当前境界 = "练气";
  bool 正在打坐 = true;                     // false while the unit sits in meditation
  int 寿命 = 20;                            // age in lifespan ticks
  int 寿命上限 = 100;                       // age limit
  double 最大血量 = 50;                     // health cap
  bool 显示星标 = false;                    // the player's star mark is on

  // --- knock-back and hit feedback (plain)
  double 击退距离 = 4.0;
  double 击退时间 = 0.2;
  bool 正在被击退 = false;
  bool 击退设被击退 = true;                 // a blow's push records the state 被击退
  eng::Ref<eng::Tween> 当前击退tween;
  eng::Vec2 最后已知速度;
  static constexpr eng::Color 受击颜色{1, 0.5f, 0.5f, 1};

  // --- life
  离世状态 离世 = 离世状态::在世;            // saved
  bool 已计出 = false;                      // saved: Lan's unit count was lowered for this unit
  bool 在网格中 = false;                    // listed in the shared grid by its own doing

  // --- the fight's shared state (plain unless the family saves it)
  double 攻击力 = 8;                        // damage of each attack (the family's start value replaces it)
  int 武器攻击力值 = 4;                     // the held weapon's bonus, added once in a life (初始化属性)
  bool 武器加成已生效 = false;              // the family saves it: that bonus has been added
  int 受击音效次数 = 0;                     // hit sounds started (the sound itself belongs to the audio side)

  单位场景部件 部件;

  // --- hooks each family gives
  virtual void find_target() = 0;
  virtual void move(double dt) = 0;
  virtual void 更新单位状态(状态组 新状态) = 0;
  virtual bool is_in_same_group(eng::Node* other) const = 0;
  // The death by a blow, once a blow has brought the health to 0: resolves to false when it is over.
  virtual eng::Task<bool> 被击杀() = 0;
  // The floating number a blow leaves above the unit (not yet in the world: the unit adds it).
  virtual void 放出伤害飘字(double 伤害) = 0;

  // A blow: knock-back, the health lowered, the hit sound, the floating number and the tint, then the
  // death by a blow once the health reaches 0. Resolves to whether the unit lives; one already at 0
  // takes no more blows.
  eng::Task<bool> take_damage(double value, eng::Node* attacker) override;

  // The layer's own saved fields: how far the unit is on its way out, and whether it was counted out.
  void saved_fields(eng::FieldArchive& ar) override;
  bool 计入全局单位数量() const override { return !已计出; }

  // --- shared operations
  void enter_tree() override;
  void exit_tree() override;
  void process(double dt) override;
  void 设置LOD模式(std::string_view 模式) override;
  void 设置LOD模式(LOD模式 模式);
  void 更新角色朝向(eng::Vec2 v);
  void 更新碰撞矩形();  // the one way a walker's rectangle changes: it keeps the walkers' index
  void update_path(double dt);
  void update_nearby_units_cache();
  // One neighbour as the grid listed it; `编号` tells whether it still exists.
  struct 邻居 {
    eng::Node2D* 节点;
    eng::ObjectId 编号;
    bool 存在() const { return eng::Object::lookup(编号) != nullptr; }
  };
  // The cached neighbours while the cache is younger than 1 s, else a fresh answer (not stored).
  // Good until the next call; entries may have been freed since, so test 存在() before use.
  const std::vector<邻居>& get_nearby_units();
  // Neighbours whose collision rectangle overlaps this unit's own (valid this frame), in the order the
  // neighbour list has them. Only the few walkers whose rectangles can reach this one are looked at
  // (the walkers are kept by where their rectangles lie), then the neighbour list's own rule is asked
  // of each: the same answer as testing every neighbour, at the cost of what is near. The first
  // k最多碰撞 of them only: the separation they steer by is their mean push, which a few more than a
  // walker's ring of close neighbours settle, and a pile of hundreds on one spot would otherwise cost
  // each of its walkers the whole pile every check.
  static constexpr size_t k最多碰撞 = 128;
  const std::vector<UnitBase*>& check_future_collisions();
  eng::Vec2 calculate_separation(const std::vector<UnitBase*>& list) const;
  // The wander; the family's target search runs first and a target found keeps the unit where it is.
  // A short walk to a random point near by. It first looks for a target, and stays when that finds
  // one, unless the family walks without looking (闲逛前寻敌).
  void random_move();
  virtual bool 闲逛前寻敌() const { return true; }
  // The lifespan tick's ageing: past the limit the unit dies without a blow.
  void 消耗寿命();
  void 恢复生命();
  void 初始化星标();

  // Death without a blow: out of the grid and counted out at once, groups kept, freed when the death
  // clip has played. Does nothing for a unit out of the world or already on its way out.
  virtual void 单位阵亡();

  // --- pieces the families build their own operations from
  eng::Vec2 世界位置() const;
  static eng::Vec2 世界位置(const eng::Node2D* n);
  // The shared grid: listing follows the unit's own doing, and a unit on its way out is never listed
  // again by its own movement.
  void 进入网格();
  void 离开网格();
  void 网格移动();
  // Lowers Lan's unit count, once in the unit's life.
  void 计出一次();
  // After a push has run its course (the layer's own restoring done); the families add theirs.
  virtual void 击退已结束() {}
  // The push and tint of a blow (the layer's part of take_damage).
  void 开始击退(eng::Node* attacker);
  void 开始受击变色();
  // Out of every group it belongs to.
  void 离开所有分组();
  // Plays a clip and resumes when it has finished (at once when the player has no such clip).
  eng::Task<> 播放并等待(eng::AnimationPlayer* p, std::string clip);
  // Plays "单位死亡" and resumes when it has finished.
  eng::Task<> 等待死亡动画();
  // The weapon's bonus to the attack, once in the unit's life however often it enters a world.
  void 加上武器加成();

 protected:
  // --- the scene's making, shared by the families
  // A player under `parent` with a clip list that every unit of its look shares. Its looks wait while
  // the unit stands off screen: no routine reads what they set, and every clip still keeps its time,
  // its calls and its end.
  static eng::AnimationPlayer* 加播放器(eng::Node& parent, const char* name,
                                       const std::shared_ptr<const eng::AnimationLibrary>& clips);
  // One of the unit's timers as a child of its own, autostarted; `handler` is a lambda of `this` alone,
  // small enough to live inside its connection.
  eng::Timer* 加计时器(const 计时器设定& s, std::function<void()> handler);
  // Starts the timers a little off their periods, so that a crowd placed in one frame does not do its
  // slow work in one frame ever after.
  void 错开启动(std::initializer_list<eng::Timer*> timers);
  // The scene parts this layer drives, taken from the family's own table of nodes.
  template <class 节点表>
  void 接上部件(const 节点表& n) {
    部件.角色动画 = n.角色动画;
    部件.角色走路动画 = n.角色走路动画;
    部件.武器动画 = n.武器动画;
    部件.单位死亡动画 = n.单位死亡动画;
    部件.星标 = n.星标;
  }
  // Listed with the detail modes, near at first: in the world's Lod when there is one, else marked
  // with its own id.
  void 登记细节();

  bool 刹车(double dt);  // velocity toward zero by 最大速度 x dt; the same into 期望速度
  // The step's path following (steps 2 and 3 of the cultivators' step): shared by the families that
  // walk their paths the same way.
  void 沿路径移动(double dt);

 private:
  eng::Task<> 寿终流程();
  void 击退进度(float k);

  float 击退进度值_ = 0;
  eng::Vec2 击退方向_;
  std::vector<邻居> 临时邻居_;
  std::vector<邻居> 邻居缓存_;
  std::vector<uint32_t> 缓存中的行者_;  // the places in 邻居缓存_ that held a walker when it was filled
  std::vector<eng::Node2D*> 查询缓冲_;
  std::vector<UnitBase*> 碰撞缓冲_;
  // The index of walkers by rectangle: the bucket this one is chained in (-1: none, -2: the wide
  // ones' list), and its chain.
  int32_t 矩形桶_ = -1;
  std::vector<std::pair<SpatialGrid::WalkOrder, UnitBase*>> 碰撞次序_;
  UnitBase* 矩形链前_ = nullptr;
  UnitBase* 矩形链后_ = nullptr;
  uint32_t 碰撞标记_ = 0;  // the round of check_future_collisions that found this one among many
  void 登记矩形();
  void 注销矩形();
  // The test of every neighbour, for a rectangle too large for the index's few cells.
  void 逐个邻居碰撞();
  std::vector<eng::Vec2> 备用路径_;
  // The Node2D ancestors, taken when the unit enters the world: its world position is read many times
  // a frame, and a unit never changes parents while it is in the world. Kept in the unit itself (a
  // unit stands a few levels below the scene); a deeper unit composes its position each time.
  static constexpr uint8_t k祖先链过深 = 0xff;
  std::array<const eng::Node2D*, 6> 祖先链_{};
  uint8_t 祖先数_ = 0;
};

}  // namespace game
