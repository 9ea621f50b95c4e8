// Personality, lifespan and sect positions: the two birth rolls, the lifespan tick that is the unit's
// year, the position that follows the realm, and the flight of badly wounded cautious units.

#include <array>

#include "engine/tree.h"
#include "game/units/cultivator.h"
#include "game/units/realms.h"
#include "game/world/lan.h"

namespace game {

void Unit::随机性格() {
  if (!性格已确定 || !tree()) return;
  const int r = static_cast<int>(tree()->rng().randi_range(0, 100));
  if (r < 20) {
    性格 = "贪婪";
    // Greed always shops at the top tier: the tendency is fixed here and never drawn again.
    购物倾向 = "上品法器";
    购物倾向已选择 = false;
  } else if (r < 40) {
    性格 = "谨慎";
  } else if (r < 60) {
    性格 = "勇敢";
  } else if (r < 80) {
    性格 = "勤奋";
  } else {
    性格 = "懒惰";
  }
  性格已确定 = false;
}

void Unit::随机寿命() {
  if (tree()) 寿命上限 = static_cast<int>(tree()->rng().randi_range(档案().寿命范围[0], 档案().寿命范围[1]));
}

void Unit::_on_寿命消耗_timeout() {
  消耗寿命();  // a unit dying of age still settles the rest of its year
  // An outlaw has no sect: no position, no tithe (its position stays its kind's name).
  if (档案().立场形式().属于宗门()) {
    确定职位();
    上缴宗门();
  }
  战斗力计算();
  if (节点.输入框 && !lan().选中更改姓名) 节点.输入框->hide();
}

void Unit::确定职位() {
  if (成为散修) {
    目前职位.clear();
    return;
  }
  struct 职位行 {
    std::string_view 境界, 职位, 日志;
  };
  static constexpr std::array<职位行, 4> k职位表 = {{
      {"筑基", "内门弟子", "突破筑基后，因为对宗门兢兢业业的贡献成为了内门弟子"},
      {"金丹", "宗门执事", "突破金丹后，因为对宗门的杰出贡献成为了宗门执事"},
      {"元婴", "宗门长老", "突破元婴后，因为对宗门的杰出贡献成为了宗门长老"},
      {"化神", "太上长老", "悠悠岁月，突破化神后，\n强大的实力已然成为宗门柱石，成为了太上长老"},
  }};
  for (const 职位行& row : k职位表) {
    if (当前境界 != row.境界) continue;
    if (目前职位 != row.职位) {
      目前职位 = std::string(row.职位);
      添加日志(row.日志);
    }
    return;
  }
}

void Unit::行为逃跑() {
  if (性格 != "谨慎") return;
  const int 境 = 境界序(当前境界);
  if (境 < k筑基 || 境 > k化神) return;
  if (血量 < 30) {
    // Slips away toward its sect's fields and picks no new enemy while it stays this weak.
    目标单位.reset();
    行为宗门种田();
    搜索半径 = 0;
    if (档案().逃跑记日志) 添加日志("激烈战斗后负伤严重，金蝉脱壳逃出了战场");
  } else {
    搜索半径 = 200;
  }
}

}  // namespace game
