// A saved identity for world objects, so that one saved object can name another (a beast nest names
// the monsters it bred). The identity is a whole number kept in the object's mark "存档ID", which the
// save keeps with the object; it is unique in every world this program saves and loads.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace game {

inline constexpr std::string_view k存档ID = "存档ID";

// The object's identity, given now when it has none.
int64_t 存档身份(eng::Node& n);
// The one among `成员` with that identity, or nullptr.
eng::Node* 按存档身份查找(const std::vector<eng::Node*>& 成员, int64_t id);

}  // namespace game
