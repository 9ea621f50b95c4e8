// The groups a saved object may join again when a world is loaded.
//
// Groups are not part of a node's saved state: a cultivator or a main building lists the groups it
// held in its own record (`存档分组`) and joins them again in its start-up. A file is outside input,
// so only names the game itself gives are taken back: a name outside these tables (an engine group,
// "主场景", "UI信息", a typo) refuses the file, since the game never writes one.
//
// The names come from the game's own group tables:
//   - the kind groups below (k种类分组): every object of a kind joins them;
//   - the eight factions' four names (势力名, factions.h);
//   - names a table elsewhere hands in with 登记可恢复分组 where it is registered: each school hands in
//     its factions (流派档案::势力表) and its stance's own group (立场层::本派分组, the outlaws' band)
//     as it joins the school registry (登记流派, cultivator.h), so a school registered there is taken
//     in by itself.
// A new kind of object that saves its groups adds its kind group to k种类分组, or registers its names.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The kind groups: joined by every object of a kind, whatever its faction.
inline constexpr std::string_view k种类分组[] = {
    "全局单位",      // cultivators, monsters, sect buildings and nests
    "全局好人",      // cultivators of the sects and the rogues
    "全局敌人",      // monsters and what cultivators hunt
    "散修",          // rogue cultivators
    "空白势力单位",  // a cultivator between factions
    "建筑",          // every sect building
    "全部建筑",      // likewise, for the building searches
};

// The most groups one saved object lists: the kind groups, its faction's four names and a few its
// school or table adds come to a dozen or two; a longer list is no record the game wrote.
inline constexpr size_t k存档分组上限 = 64;

// Whether a saved object may join `名` again at a load.
bool 可恢复分组(std::string_view 名);
// Whether every name of a saved group list may be joined again; `本派分组` is the saving object's own
// stance group, taken even for a school not in the registry.
bool 全部可恢复(const std::vector<std::string>& 名单, std::string_view 本派分组 = {});
// Adds a name that a table outside the ones above gives (at prefab registration; repeats are fine).
void 登记可恢复分组(std::string_view 名);

}  // namespace game
