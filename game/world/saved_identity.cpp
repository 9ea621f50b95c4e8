#include "game/world/saved_identity.h"
#include <atomic>

#include <random>

namespace game {

int64_t 存档身份(eng::Node& n) {
  if (n.has_mark(k存档ID)) return n.mark(k存档ID);
  // The high half names this run of the program, the low half counts within it: identities given in
  // another run (and loaded since) never meet a new one. Nothing of the world's chance is drawn.
  static const uint64_t run = [] {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) & 0x7fffffffu) | 1u;
  }();
  static std::atomic<uint32_t> count = 0;  // objects may be made on several threads (a world loaded)
  const int64_t id = static_cast<int64_t>((run << 32) | ++count);
  n.set_mark(k存档ID, id);
  return id;
}

eng::Node* 按存档身份查找(const std::vector<eng::Node*>& 成员, int64_t id) {
  for (eng::Node* n : 成员)
    if (n && n->mark(k存档ID, 0) == id) return n;
  return nullptr;
}

}  // namespace game
