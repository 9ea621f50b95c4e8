#include "game/sects/workshop.h"

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/world/lan.h"

namespace game {

using eng::Vec2;

// ---- 1. the kinds ----------------------------------------------------------------------------------

namespace {

using B = art::Building;
// The first prefab of each kind is numbered "01", the others with a single digit.
constexpr std::array<子建筑种类, 8> k宗门子建筑{{
    {"建筑/建筑01号", "灵田坊", "建筑1号", B::SpiritField},
    {"建筑/建筑2号", "灵石矿", "建筑2号", B::SpiritMine},
    {"建筑/建筑3号", "御兽坊", "建筑3号", B::BeastHall},
    {"建筑/建筑4号", "坊市", "建筑4号", B::Market},
    {"建筑/建筑5号", "制符坊", "建筑5号", B::TalismanHall},
    {"建筑/建筑6号", "炼丹坊", "建筑6号", B::AlchemyHall},
    {"建筑/建筑7号", "炼器坊", "建筑7号", B::ForgeHall},
    {"建筑/建筑8号", "炼阵坊", "建筑8号", B::ArrayHall},
}};
// The demonic sects call their market 黑市 and their array workshop 制阵坊.
constexpr std::array<子建筑种类, 8> k魔修子建筑{{
    {"建筑/魔建筑01号", "灵田坊", "建筑1号", B::SpiritField},
    {"建筑/魔建筑2号", "灵石矿", "建筑2号", B::SpiritMine},
    {"建筑/魔建筑3号", "御兽坊", "建筑3号", B::BeastHall},
    {"建筑/魔建筑4号", "黑市", "建筑4号", B::Market},
    {"建筑/魔建筑5号", "制符坊", "建筑5号", B::TalismanHall},
    {"建筑/魔建筑6号", "炼丹坊", "建筑6号", B::AlchemyHall},
    {"建筑/魔建筑7号", "炼器坊", "建筑7号", B::ForgeHall},
    {"建筑/魔建筑8号", "制阵坊", "建筑8号", B::ArrayHall},
}};

// A workshop burns from its first wound: fire 1 below 100, then below 80, 60, 40 and 20.
const 受损设定& 子建筑受损设定() {
  static const 受损设定 s{100, {100, 80, 60, 40, 20}, 23, "建筑消失", 0.8, true, false};
  return s;
}

}  // namespace

const std::array<子建筑种类, 8>& 子建筑种类表(bool 魔修) { return 魔修 ? k魔修子建筑 : k宗门子建筑; }

std::string 子建筑组名(std::string_view 当前势力, int 种类) {
  std::string g(当前势力);
  g += 子建筑种类表(false)[size_t((种类 - 1) & 7)].组后缀;
  return g;
}

// ---- 2. the workshop -------------------------------------------------------------------------------

建筑3号::建筑3号(int 种类, bool 魔修)
    : 受损建筑(魔修 ? "魔修建筑" : "建筑3号", 子建筑受损设定()), 种类_(种类), 魔修_(魔修) {
  角色名 = "建筑";
  总灵石 = 100;
  修为 = 10;
  const 子建筑种类& k = 子建筑种类表(魔修)[size_t((种类 - 1) & 7)];
  const art::BuildingArt& look = art::building(k.图, 魔修);
  节点.搭建(*this, look, [this](Vec2 o, Vec2 size) { 搭建受损部件(o, size); });
  // The prefab's plate carries its kind's name; the press clip shows it.
  节点.建筑名->text = std::string(k.名称);

  节点.建筑回血 = make_child<eng::Timer>("建筑回血", k建筑回血周期, false, true);
  节点.建筑回血->timeout.connect(this, [this] { _on_建筑回血_timeout(); });
  节点.检查主建筑存在 = make_child<eng::Timer>("检查主建筑存在", k检查主建筑周期, false, true);
  节点.检查主建筑存在->timeout.connect(this, [this] { _on_检查主建筑存在_timeout(); });
}

void 建筑3号::saved_fields(eng::FieldArchive& ar) {
  ar.field("血量", 血量);
  ar.field("角色名", 角色名);
  ar.field_exact("已初始化", 已初始化);
  ar.field("当前势力建筑", 当前势力建筑);
  ar.field("当前具体组名", 当前具体组名);
  ar.field("当前势力主建筑", 当前势力主建筑);
}

void 建筑3号::ready() {
  Lan* lan = Lan::instance();
  set_process_input(true);
  场景根节点 = tree()->first_in_group("主场景");
  // Its creator set its position, groups and fields before it entered: it rests where it stands.
  定下静止位置();
  if (!已初始化) {
    更新火焰();
    节点.动画->play("建造建筑");
    登记网格();
    add_to_group("建筑");
    add_to_group("全局单位");
    受损.建筑受损图包->visible = false;
    节点.标签图包->visible = false;
    节点.势力旗帜->visible = lan && lan->选中显示旗帜;
    检查所属势力();
    延迟登记();
    已初始化 = true;
    return;
  }
  add_to_group("建筑");
  add_to_group("全局单位");
  add_to_group("全部建筑");
  if (可入组(当前势力建筑)) add_to_group(当前势力建筑);
  if (可入组(当前具体组名)) add_to_group(当前具体组名);
  检查所属势力();
  // The finished picture (the demonic workshop shows it itself; the ordinary one's prefab draws it so).
  节点.建筑图包->visible = true;
  节点.屋顶->visible = true;
  受损.建筑受损图包->visible = false;
  更新火焰();
  节点.标签图包->visible = false;
  节点.建造建筑图包->visible = false;
  登记网格();
  延迟登记();
  节点.势力旗帜->visible = lan && lan->选中显示旗帜;
  // Saved while it vanished, it vanishes again.
  若已倒下则继续消失();
}

void 建筑3号::登记网格() {
  if (Lan* lan = Lan::instance()) lan->spatial_grid.add_unit(this, global_position());
}

eng::Task<> 建筑3号::延迟登记() {
  co_await eng::wait(k延迟登记);
  _on_delayed_add();
}

void 建筑3号::_on_delayed_add() {
  // Its one entry moves to the cell where it stands by now.
  if (!正在消失()) 登记网格();
}

void 建筑3号::检查所属势力() {
  const int n = 建筑组势力号(当前势力建筑);
  if (n == 0) return;
  const 势力身份& row = 势力身份表[size_t(n - 1)];
  当前势力主建筑 = std::string(row.主建筑组);
  节点.应用势力(row);
}

void 建筑3号::_on_建筑回血_timeout() {
  // Not clamped: 95 heals to 105. No heal while it vanishes.
  if (正在消失()) return;
  if (血量 < 受损参数().满血) 血量 += 10;
}

void 建筑3号::_on_检查主建筑存在_timeout() {
  // It serves whatever main building holds its faction's group at the moment of the check.
  if (当前势力主建筑.empty() || tree()->group_size(当前势力主建筑) == 0) 建筑消失();
}

void 建筑3号::input(eng::InputEvent& ev) {
  if (节点.按中(*this, ev)) _on_点击框_button_down();
}

void 建筑3号::_on_点击框_button_down() {
  Lan* lan = Lan::instance();
  if (!lan || !lan->正在显示旗帜) 节点.动画->play("点击动画");
}

// ---- 3. prefabs ------------------------------------------------------------------------------------

void 注册子建筑预制体() {
  auto& reg = eng::PrefabRegistry::instance();
  for (int 魔 = 0; 魔 < 2; ++魔)
    for (int k = 1; k <= 8; ++k) {
      const std::string key(子建筑种类表(魔 != 0)[size_t(k - 1)].预制键);
      if (!reg.has(key)) reg.add(key, [k, 魔] { return std::make_unique<建筑3号>(k, 魔 != 0); });
    }
}

}  // namespace game
