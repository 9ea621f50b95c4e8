// Who joins a sect: the recruits' prefabs by the founder's school. A recruit is made only from the
// prefabs that are registered, so a sect of a school the world does not have yet recruits nobody.
#pragma once
#include <array>
#include <span>
#include <string_view>

namespace game {

struct 招收流派 {
  int 流派键;                                  // the founder's spawn key (`势力单位类型`)
  std::array<std::string_view, 3> 预制;       // one drawn uniformly per recruit; "" ends the row
};

// Any key not listed recruits the sword school, as key 0 does.
inline constexpr 招收流派 k招收预制表[] = {
    {0, {"已完成人物/02号人物/黄色/02号人物(黄色)", "已完成人物/02号人物/02_02号人物(黄色)", "已完成人物/02号人物/02_03号人物(黄色)"}},
    {1, {"已完成人物/02号人物/03号远程法修", "已完成人物/02号人物/03_02号远程法修", ""}},
    {2, {"已完成人物/02号人物/01号范围法修", "已完成人物/02号人物/01_02号范围法修", ""}},
};
// The demonic sects recruit these two, whatever their founder's key.
inline constexpr std::array<std::string_view, 3> k魔修招收预制 = {
    "已完成人物/02号人物/07号远程魔修", "已完成人物/02号人物/07_02号远程魔修", ""};

// The row of a key (the sword row for a key not listed), or the demonic row.
const std::array<std::string_view, 3>& 招收预制(int 流派键, bool 魔修);

}  // namespace game
