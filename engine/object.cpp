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

Object::~Object() {
  auto& s = slots();
  s[id_.index].ptr = nullptr;
  ++s[id_.index].gen;
  free_slots().push_back(id_.index);
  --g_live;
}

size_t Object::live_count() { return g_live; }

}  // namespace eng
