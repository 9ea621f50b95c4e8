/*
 * Runs one cultivator's life from its timers and the frame. Birth rolls personality, lifespan and
 * aptitude; each frame then walks, chases or turns to the target. A draw every three seconds picks
 * a behaviour, and of these only meditation leads to breakthroughs, which can raise attack and
 * health, cost cultivation or end the life. 修为 ties the parts together: kills and meditation add
 * to it, thresholds are tested against it, and attempts and setbacks spend it.
 */
#include "game/prototypes/evil_prototype.h"

#include <cmath>
#include <numbers>

#include "game/prototypes/console.h"

namespace game::原型 {

using eng::Vec2;

const 邪修突破项* 查找邪修突破项(邪修境界 境界, int 资质) {
  for (const 邪修突破项& r : k邪修突破表[static_cast<size_t>(境界)])
    if (r.资质 == 资质) return &r;
  return nullptr;
}

// Success draws are tested before the setback band, and a draw in neither keeps the default
// result, death. For 金丹 at aptitude 10, a draw of 0 succeeds, 2 to 20 set back and 1 kills. A band
// of 0 to -1 matches nothing, so such a row has no setbacks.
邪修突破结果 判定邪修突破(const 邪修突破项& row, int 点数) {
  for (int k = 0; k < row.成功数; ++k) {
    const 邪修突破成功& w = row.成功[static_cast<size_t>(k)];
    if (w.点数 == 点数) return {邪修突破种类::成功, w.攻击力, w.血量};
  }
  if (点数 >= row.退步最低 && 点数 <= row.退步最高) return {邪修突破种类::退步};
  return {};
}

namespace {
// Headings: the walking clips by quarter, the facing and strike clips by half.
std::string_view 行走片段(float deg) {
  // Angles grow clockwise on screen because y points down: 45 degrees is right and down, 135 is
  // left and down. Headings are expected from 0 up to 360.
  if (deg < 90) return "角色右下移动";
  if (deg < 180) return "角色左下移动";
  if (deg < 270) return "角色左上移动";
  return "角色右上移动";
}
bool 朝右(float deg) { return deg < 90 || deg >= 270; }
}  // namespace

邪修::邪修() : 追击体("邪修", "全局好人", 50, 50, 100, 12) {
  寻路 = make_child<eng::NavigationAgent>("邪修寻路");
  追击范围 = make_child<eng::Area2D>("寻路范围");
  追击范围->shape = eng::Shape2D::circle(200);
  出击范围 = make_child<eng::Area2D>("攻击范围");
  出击范围->shape = eng::Shape2D::circle(110);
  角色移动 = make_child<eng::Node2D>("npc移动动画")->make_child<eng::AnimationPlayer>("角色移动");
  加空片段(*角色移动, {"角色右下移动", "角色左下移动", "角色左上移动", "角色右上移动", "角色右攻击", "角色左攻击"}, 0.4, true);
  加空片段(*角色移动, {"RESET"}, 0.0);
  角色攻击动画 = make_child<eng::Node2D>("npc攻击动画")->make_child<eng::AnimationPlayer>("角色攻击动画");
  加空片段(*角色攻击动画, {"右侧攻击", "左侧攻击"}, 0.3);
  出击定时 = make_child<eng::Timer>("Timer", k出击周期, false, true);
  出击定时->timeout.connect(this, [this] { _on_timer_timeout(); });
  auto* 行为 = make_child<eng::Timer>("随机行为", k随机行为周期, false, true);
  行为->timeout.connect(this, [this] { 随机行为(); });
  auto* 寿命定时 = make_child<eng::Timer>("寿命消耗", k寿命消耗周期, false, true);
  寿命定时->timeout.connect(this, [this] { 消耗寿命(); });
  make_child<eng::Timer>("确认组", k确认组周期, false, true);  // its handler does nothing
}

// The rolls draw from the tree's random generator, so they wait for ready instead of running in
// the constructor.
void 邪修::ready() {
  行者::ready();
  随机性格();
  随机寿命();
  随机资质(static_cast<int>(tree()->rng().randi_range(0, 100)));
}

void 邪修::shown_fields(eng::FieldArchive& ar) {
  追击体::shown_fields(ar);
  ar.field("修为", 修为);
  ar.field("资质", 资质);
  ar.field("性格", 性格);
  ar.field("稳妥起见", 稳妥起见);
  ar.field("寿命", 寿命);
  ar.field("寿命上限", 寿命上限);
  ar.field("已突破筑基", 已突破筑基);
  for (size_t i = 0; i < 已突破.size(); ++i) ar.field("已突破" + std::string(k邪修境界名[i]), 已突破[i]);
  ar.field("五灵根突破次数", 五灵根突破次数);
  ar.field("四灵根突破次数", 四灵根突破次数);
  ar.field("三灵根突破次数", 三灵根突破次数);
  ar.field("双灵根突破次数", 双灵根突破次数);
  ar.field("播放朝向动画", 播放朝向动画);
  ar.field("angle_deg", angle_deg);
  ar.field("正在随机移动", 正在随机移动);
  ar.field("找到随机位置", 找到随机位置);
  ar.field("随机位置", 随机位置);
}

// ---- birth --------------------------------------------------------------------------------------------------

void 邪修::随机性格() {
  const int64_t r = tree()->rng().randi_range(0, 100);
  性格 = r < 20 ? "贪婪" : r < 40 ? "谨慎" : r < 60 ? "勇敢" : r < 80 ? "勤奋" : "懒惰";
  控制台输出("性格为: " + 性格);
}

void 邪修::随机寿命() {
  寿命上限 = static_cast<int>(tree()->rng().randi_range(80, 100));
  控制台输出("寿命为" + std::to_string(寿命));
}

void 邪修::随机资质(int 点数) {
  for (const 邪修资质项& e : k邪修资质表)
    if (点数 >= e.最低 && 点数 <= e.最高) 资质 = e.资质;
  控制台输出("资质为: " + std::to_string(资质));
}

const 邪修资质项& 邪修::资质项() const {
  for (const 邪修资质项& e : k邪修资质表)
    if (e.资质 == 资质) return e;
  return k邪修资质表[0];
}

// Aptitudes 18 and 20 have no counter. The nullptr makes 突破为筑基 succeed at once and 尝试行 leave out
// the attempt number.
int* 邪修::灵根计数() {
  switch (资质) {
    case 10: return &五灵根突破次数;
    case 12: return &四灵根突破次数;
    case 14: return &三灵根突破次数;
    case 16: return &双灵根突破次数;
    default: return nullptr;
  }
}

// ---- the frame ----------------------------------------------------------------------------------------------

void 邪修::process(double dt) {
  if (已离世()) return;
  // The walk looks at the chase flag as the previous frame left it.
  if (!停留寻路范围 && 正在随机移动) 执行行为随机移动(dt);
  if (追击一步(dt) == 追击结果::无目标) return;
  // 到达时 sets this flag and 追近时 clears it. While it stands by its target, the unit uses the
  // navigation path only for a direction; a zero-length way keeps the last heading.
  if (播放朝向动画 && 停留寻路范围) {
    if (eng::Node* target = 最近敌人.get()) {
      寻路->set_target_position(全局位置(target));
      const Vec2 way = 寻路->get_next_path_position() - global_position();
      if (way.length_squared() > 0) angle_deg = 朝向角度(way);
    }
    velocity = {};
    角色移动->play(朝右(angle_deg) ? "角色右攻击" : "角色左攻击");
  }
}

void 邪修::执行行为随机移动(double dt) {
  if (找到随机位置) {
    eng::Random& rng = tree()->rng();
    const double a = rng.randf_range(0, 2 * std::numbers::pi);
    const double d = rng.randf_range(0, 300);
    随机位置 = global_position() + Vec2{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))} * static_cast<float>(d);
  }
  // A destination by a building is drawn again on the next frame.
  static const eng::GroupId 全部建筑 = eng::intern_group("全部建筑");
  for (eng::Node* b : tree()->members(全部建筑))
    if (全局位置(b).distance_to(随机位置) < 100) return;
  找到随机位置 = false;
  const Vec2 next = 走向(随机位置, speed, dt);
  播放行走片段();
  控制台输出(向量文本(velocity));
  if (global_position().distance_to(next) < 停止阈值) {
    velocity = {};
    正在随机移动 = false;
  }
}

void 邪修::播放行走片段() {
  if (velocity.length_squared() > 0) angle_deg = 朝向角度(velocity);
  角色移动->play(行走片段(angle_deg));
}

void 邪修::追近时(Vec2) {
  播放朝向动画 = false;
  播放行走片段();
}

// ---- the strike ---------------------------------------------------------------------------------------------

void 邪修::击中后(eng::Node* 目标, double 击前血量) {
  auto* d = dynamic_cast<Damageable*>(目标);
  // A kill is credited once: a target that was already spent gives nothing more.
  if (d && 击前血量 > 0 && d->血量 <= 0) {
    修为 += d->修为;
    最近敌人.reset();
    控制台输出("干掉了对方，金钱为" + std::to_string(修为));
  }
  角色攻击动画->play(朝右(angle_deg) ? "右侧攻击" : "左侧攻击");
}

// ---- behaviours ---------------------------------------------------------------------------------------------

void 邪修::随机行为() {
  if (已离世() || 停留寻路范围) return;
  行为执行(static_cast<int>(tree()->rng().randi_range(0, 100)));
}

void 邪修::行为执行(int 点数) {
  if (点数 < 20) {
    控制台输出("正在待机");
  } else if (点数 < 30) {
    角色移动->play("RESET");
    修为提升();
    控制台输出("正在修炼");
  } else if (点数 < 40) {
    目标工坊组 = "建筑2号";  // the mine
    控制台输出("正在挖矿");
  } else if (点数 < 90) {
    找到随机位置 = true;
    控制台输出("正在随机移动");
    控制台输出("当前随机移动");
  } else {
    目标工坊组 = "建筑1号";  // the field
    控制台输出("正在种田");
  }
  正在随机移动 = true;
  控制台输出(std::to_string(点数));
}

// ---- cultivation --------------------------------------------------------------------------------------------

void 邪修::尝试行(std::string_view 境界) {
  std::string line(资质项().灵根);
  line += "，尝试突破为";
  line += 境界;
  line += "...";
  if (const int* n = 灵根计数()) line += "（第" + std::to_string(*n) + "次）";
  控制台输出(line);
}

// One meditation can try several realms in turn: each one still open is tested against its own
// threshold, without requiring 筑基 or the realm before it. The loop checks 已离世 before each realm
// because a failed breakthrough ends the life inside 突破.
void 邪修::修为提升() {
  修为 += 资质;
  if (!已突破筑基 && 修为 > 筑基期瓶颈) 突破为筑基();
  for (size_t i = 0; i < 4 && !已离世(); ++i) {
    if (已突破[i]) continue;
    const auto 境界 = static_cast<邪修境界>(i);
    稳固境界(境界);
    if (修为 > k邪修境界瓶颈[i]) 突破(境界);
  }
}

// Counted roots succeed by number of attempts, not by luck, and each attempt costs 200, the
// successful one included. At aptitude 16 two are needed: 1010 drops to 810, and cultivation must
// pass 1000 again before the second. Uncounted roots pay nothing.
void 邪修::突破为筑基() {
  int* n = 灵根计数();
  if (!n) {
    尝试行("筑基");
    攻击力 += 26;
    邪修血量 += 60;
    已突破筑基 = true;
    return;
  }
  ++*n;
  尝试行("筑基");
  修为 -= 200;
  if (*n >= 资质项().筑基所需次数) {
    控制台输出("突破成功，现为筑基期！");
    攻击力 += 24;
    邪修血量 += 50;
    *n = 0;
    已突破筑基 = true;
  }
}

// A cautious unit at or above the threshold pays 200 first, which can put the attempt off: 4010
// falls to 3810 and misses the 4000 of 金丹, while 4210 falls to 4010 and still tries. Starting from
// 5, the counter allows five payments; the sixth call takes it to -1, costs nothing and resets it
// to 5.
void 邪修::稳固境界(邪修境界 境界) {
  if (性格 != "谨慎" || 修为 < k邪修境界瓶颈[static_cast<size_t>(境界)]) return;
  --稳妥起见;
  if (稳妥起见 >= 0) 修为 -= 200;
  else 稳妥起见 = 5;
}

void 邪修::突破(邪修境界 境界) {
  const size_t i = static_cast<size_t>(境界);
  const std::string_view 名 = k邪修境界名[i];
  尝试行(名);
  const 邪修突破项* row = 查找邪修突破项(境界, 资质);
  if (!row) return;
  const 邪修突破结果 r = 判定邪修突破(*row, static_cast<int>(tree()->rng().randi_range(0, row->N)));
  if (r.种类 == 邪修突破种类::成功) {
    控制台输出("突破成功，现为" + std::string(名) + "期！");
    攻击力 += r.攻击力;
    邪修血量 += r.血量;
    已突破[i] = true;
    return;
  }
  if (r.种类 == 邪修突破种类::退步) {
    控制台输出("突破未成功，修为减少！");
    修为 -= 200;
    return;
  }
  控制台输出("突破失败，角色死亡！");
  离开世界();
}

// Age starts at 10 and gains one every five seconds, so a limit of 80 is reached after 70 ticks,
// about 350 seconds, and a limit of 100 after about 450.
void 邪修::消耗寿命() {
  if (已离世()) return;
  ++寿命;
  if (寿命 >= 寿命上限) 离开世界();
  控制台输出("寿命为" + std::to_string(寿命));
}

}  // namespace game::原型
