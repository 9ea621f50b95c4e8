// What a saved world may hold, as every object that saves itself needs to know it: where a saved place
// may lie, and how many objects of a kind a file may list. The load refuses a file past these, and the
// spawner and the objects themselves keep the live world within them, so play never makes a world
// its own load would refuse.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace game {

// Where a saved place may lie: the map and a wide margin round it (clouds and birds drift off its
// edges). A place beyond it is not one the game wrote.
eng::Rect2 存档可信范围();
// Whether something drifting level at `位置`, with `余程` of its way still before it along x (towards
// `方向`, +1 or -1; 0: it may go either way), stays within that area to its end: so a world that took
// it can always be saved and loaded again.
bool 漂移留在存档范围内(eng::Vec2 位置, float 余程, int 方向);

// A prefab whose objects a file counts on their own, apart from the units and the rest, with the most
// of them a file may hold: handed in where the prefab is registered (scenery, the earlier scenes'
// prototypes), on the main thread, before any world is saved or loaded. A prefab of a `合计` counts
// as well towards the cap of its whole family (登记存档合计上限), so kinds that each stay within their
// own cap cannot together hold more than a world does.
void 登记存档上限(std::string_view 预制体, size_t 上限, std::string_view 合计 = {});
void 登记存档合计上限(std::string_view 合计, size_t 上限);
// The cap handed in for the prefab, or nothing when it counts with the units or the rest.
std::optional<size_t> 存档上限(std::string_view 预制体);
// A file's objects counted by prefab against the caps handed in (each prefab's and each family's):
// "" when within them, else what is too many. The load asks it of a file, and whatever places such
// an object asks it of the world with the new one counted, so play never makes a world its load
// refuses.
std::string 登记上限超出(const std::map<std::string_view, size_t>& per_prefab);

}  // namespace game
