#include "engine/object.h"

namespace eng {
namespace detail {
constinit ObjectSlotView g_object_slots;
}
namespace {
using Slot = detail::ObjectSlot;
// Slot 0 is never used, so a default ObjectId never finds anything.
std::vector<Slot>& slots() {
  static std::vector<Slot> s = [] {
    std::vector<Slot> v(1);
    detail::g_object_slots = {v.data(), 1};
    return v;
  }();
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
    detail::g_object_slots = {s.data(), static_cast<uint32_t>(s.size())};
  }
  s[idx].ptr = this;
  detail::g_object_slots = {s.data(), static_cast<uint32_t>(s.size())};
  id_ = {idx, s[idx].gen};
  ++g_live;
}

namespace {
void free_slot(Slot& slot, uint32_t index) {
  slot.ptr = nullptr;
  ++slot.gen;
  free_slots().push_back(index);
}
}  // namespace

Object::~Object() {
  // A retired object's slot was let go already (and may hold another object by now).
  Slot& slot = slots()[id_.index];
  if (slot.gen == id_.gen) free_slot(slot, id_.index);
  --g_live;
}

void Object::retire(const std::vector<ObjectId>& ids) {
  auto& s = slots();
  for (ObjectId id : ids)
    if (id.index != 0 && id.index < s.size() && s[id.index].gen == id.gen) free_slot(s[id.index], id.index);
}

size_t Object::live_count() { return g_live; }

}  // namespace eng
