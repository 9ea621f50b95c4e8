#include "engine/object.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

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

struct ObjectSlotRuns::Run {
  std::vector<uint32_t> slots;  // given out from the front
  size_t next = 0;
  std::vector<uint32_t> freed;  // slots of objects destroyed meanwhile, given back with the rest
  ptrdiff_t live = 0;
};

namespace {
thread_local ObjectSlotRuns::Run* t_run = nullptr;
// A run given out whole takes from this one, shared; the builder keeps well clear of it.
ObjectSlotRuns::Run g_spare;
std::mutex g_spare_lock;
}  // namespace

ObjectSlotRuns::ObjectSlotRuns(size_t runs, size_t slots_each) {
  auto& s = slots();
  auto& f = free_slots();
  auto take = [&](Run& r) {
    r.slots.reserve(slots_each);
    while (r.slots.size() < slots_each && !f.empty()) {
      r.slots.push_back(f.back());
      f.pop_back();
    }
    while (r.slots.size() < slots_each) {
      r.slots.push_back(static_cast<uint32_t>(s.size()));
      s.push_back({});
    }
  };
  for (size_t k = 0; k < runs; ++k) {
    runs_.push_back(new Run);
    take(*runs_.back());
  }
  g_spare = Run{};
  take(g_spare);
  detail::g_object_slots = {s.data(), static_cast<uint32_t>(s.size())};
}

ObjectSlotRuns::~ObjectSlotRuns() {
  auto& f = free_slots();
  auto give_back = [&](Run& r) {
    // Unused slots go back so that the next taken is the run's next, as if it had never been out.
    for (size_t i = r.slots.size(); i > r.next; --i) f.push_back(r.slots[i - 1]);
    f.insert(f.end(), r.freed.begin(), r.freed.end());
    g_live = static_cast<size_t>(static_cast<ptrdiff_t>(g_live) + r.live);
  };
  for (Run* r : runs_) {
    give_back(*r);
    delete r;
  }
  give_back(g_spare);
  g_spare = Run{};
}

void ObjectSlotRuns::enter(size_t k) { t_run = runs_.at(k); }
void ObjectSlotRuns::leave() { t_run = nullptr; }
size_t ObjectSlotRuns::left(size_t k) const { return runs_.at(k)->slots.size() - runs_.at(k)->next; }
uint32_t ObjectSlotRuns::slot(size_t k, size_t i) const { return runs_.at(k)->slots.at(i); }

Object::Object() {
  auto& s = slots();
  uint32_t idx;
  if (ObjectSlotRuns::Run* r = t_run) {
    if (r->next < r->slots.size()) {
      idx = r->slots[r->next++];
      ++r->live;
    } else {
      std::lock_guard<std::mutex> hold(g_spare_lock);
      if (g_spare.next == g_spare.slots.size()) {
        std::fputs("qingping: out of object slots while building on several threads\n", stderr);
        std::abort();
      }
      idx = g_spare.slots[g_spare.next++];
      ++g_spare.live;
    }
    s[idx].ptr = this;
    id_ = {idx, s[idx].gen};
    return;
  }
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
  if (ObjectSlotRuns::Run* r = t_run) {
    if (slot.gen == id_.gen) {
      slot.ptr = nullptr;
      ++slot.gen;
      r->freed.push_back(id_.index);
    }
    --r->live;
    return;
  }
  if (slot.gen == id_.gen) free_slot(slot, id_.index);
  --g_live;
}

void Object::retire(const std::vector<ObjectId>& ids) {
  auto& s = slots();
  for (ObjectId id : ids)
    if (id.index != 0 && id.index < s.size() && s[id.index].gen == id.gen) free_slot(s[id.index], id.index);
}

size_t Object::live_count() { return g_live; }
size_t Object::slot_count() { return slots().size(); }

}  // namespace eng
