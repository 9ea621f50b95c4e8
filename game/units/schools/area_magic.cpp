// The area-magic cultivators: 01号范围法修 (spawn key 2) and its skin twin 01_02号范围法修. They are the
// core cultivator as it stands; the twin differs in its skin packs, two name tables and the sprite
// its portrait comes from.

#include "game/units/schools/area_magic.h"

#include <array>

#include "game/units/cultivator.h"
#include "game/units/identity_tables.h"
#include "game/units/schools/ranged_magic.h"

namespace game {

namespace {

// Packs 2 to 23, in table order.
constexpr std::array<皮肤包, 22> k范围法修皮肤 = {{
    {"09人物", "灰色（原皮）"},
    {"09人物", "紫色"},
    {"09人物", "红色"},
    {"09人物", "绿色"},
    {"09人物", "蓝色"},
    {"09人物", "青色"},
    {"09人物", "黄色"},
    {"19人物(9号变种)", "橙色"},
    {"19人物(9号变种)", "灰色"},
    {"19人物(9号变种)", "粉色"},
    {"19人物(9号变种)", "紫色"},
    {"19人物(9号变种)", "红色（原皮）"},
    {"19人物(9号变种)", "绿色"},
    {"19人物(9号变种)", "蓝色"},
    {"19人物(9号变种)", "黄色"},
    {"29人物(9号变种)", "橙色"},
    {"29人物(9号变种)", "灰色"},
    {"29人物(9号变种)", "粉色"},
    {"29人物(9号变种)", "紫色"},
    {"29人物(9号变种)", "红色（原皮）"},
    {"29人物(9号变种)", "蓝色"},
    {"29人物(9号变种)", "黄色"},
}};

// Packs 1 to 24: three bodies of eight colours each.
constexpr std::array<std::string_view, 8> k八色 = {"橙色", "灰色", "粉色", "紫色", "红色（原皮）", "绿色", "蓝色", "黄色"};
constexpr std::array<皮肤包, 24> k范围法修二皮肤 = [] {
  constexpr std::array<std::string_view, 3> bodies = {"34人物(2-9号变种1型)", "35人物(2-9号变种2型)",
                                                      "36人物(2-9号变种3型)"};
  std::array<皮肤包, 24> out{};
  for (size_t b = 0; b < 3; ++b)
    for (size_t c = 0; c < 8; ++c) out[b * 8 + c] = {bodies[b], k八色[c]};
  return out;
}();

}  // namespace

const 流派档案& 档案_01号范围法修() {
  static const 流派档案 p = [] {
    流派档案 a;
    a.名称 = "01号范围法修";
    a.预制键 = k01号范围法修预制;
    a.生成键 = 2;
    用核心名表(a);
    a.皮肤包表 = k范围法修皮肤;
    a.头像精灵路径 = "角色图包/待机时/待机1";
    return a;
  }();
  return p;
}

const 流派档案& 档案_01_02号范围法修() {
  static const 流派档案 p = [] {
    流派档案 a = 档案_01号范围法修();
    a.名称 = "01_02号范围法修";
    a.预制键 = k01_02号范围法修预制;
    a.前名 = 名表::k前名_二;
    a.后名 = 名表::k后名_二;
    a.皮肤包表 = k范围法修二皮肤;
    a.头像精灵路径 = "角色图包/角色移动时/角色移动1";
    return a;
  }();
  return p;
}

void 注册范围法修预制体() {
  注册修士预制体(档案_01号范围法修(), art::SkinSet::AreaMagic);
  注册修士预制体(档案_01_02号范围法修(), art::SkinSet::AreaMagicTwin);
}

}  // namespace game
