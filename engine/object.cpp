#include "engine/object.h"

namespace eng {
namespace {
struct Slot {
  Object* ptr = nullptr;
  uint32_t gen = 1;
};
// Slot 0 is never used, so a default ObjectId never finds anything.
std::vector<Slot>& slots() {
  static std::vector<Slot> s(1);
  return s;
}
std::vector<uint32_t>& free_slots() {
  static std::vector<uint32_t> f;
  return f;
}
size_t g_live = 0;
}  // namespace

Object::Object() {
  auto& s = slots();
  uint32_t idx;
  if (!free_slots().empty()) {
    idx = free_slots().back();
    free_slots().pop_back();
  } else {
    idx = static_cast<uint32_t>(s.size());
    s.push_back({});
  }
  s[idx].ptr = this;
  id_ = {idx, s[idx].gen};
  ++g_live;
}

Object::~Object() {
  auto& s = slots();
  s[id_.index].ptr = nullptr;
  ++s[id_.index].gen;
  free_slots().push_back(id_.index);
  --g_live;
}

Object* Object::lookup(ObjectId id) {
  if (id.index == 0) return nullptr;
  auto& s = slots();
  if (id.index >= s.size()) return nullptr;
  const Slot& slot = s[id.index];
  return slot.gen == id.gen ? slot.ptr : nullptr;
}

size_t Object::live_count() { return g_live; }

}  // namespace eng
