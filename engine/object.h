// Every world object has a slot in one table; a Ref<T> is (slot, generation), so a holder can always
// ask whether the object it remembers still exists. Nothing keeps a raw pointer across frames.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object;
namespace detail {
// The slot table as lookups see it; object.cpp keeps it current whenever the table grows.
struct ObjectSlot {
  Object* ptr = nullptr;
  uint32_t gen = 1;
};
struct ObjectSlotView {
  ObjectSlot* data = nullptr;
  uint32_t size = 0;
};
extern constinit ObjectSlotView g_object_slots;
}  // namespace detail

struct ObjectId {
  uint32_t index = 0;  // 0 = no object
  uint32_t gen = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr bool valid() const { return index != 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ObjectId object_id() const { return id_; }

  // The object for an id, or nullptr once it is gone. Inline: every Ref test comes through here.
  static Object* lookup(ObjectId id) {
    const detail::ObjectSlotView& v = detail::g_object_slots;
    if (id.index == 0 || id.index >= v.size) return nullptr;
    const detail::ObjectSlot& slot = v.data[id.index];
    return slot.gen == id.gen ? slot.ptr : nullptr;
  }
  // Asks for an id's slot ahead of its lookup (a hint; any id will do).
  static void prefetch_slot(ObjectId id) {
    const detail::ObjectSlotView& v = detail::g_object_slots;
    if (id.index < v.size) __builtin_prefetch(&v.data[id.index]);
  }
  // Objects in existence, retired ones (below) included until they are destroyed.
  static size_t live_count();
  // Slots in the table (any object's slot index is below it).
  static size_t slot_count();
  // Makes every lookup of these ids find nothing from now on, as if the objects were gone, though
  // they are destroyed later (a scene that has left the tree and is freed over the next frames).
  // Their slots may serve new objects at once; an id whose object is already gone is passed over.
  static void retire(const std::vector<ObjectId>& ids);

 private:
  ObjectId id_;
};

// Objects made on several threads at once (a world built from its file, on share_out's threads):
// each thread takes its objects' slots from a run of its own, reserved before the threads start and
// given back after they stop, so which object gets which slot never depends on how the threads
// interleave. While the runs are out, objects are made and destroyed only on threads that use a run
// (the one that reserved them waits), and the slot table does not grow.
class ObjectSlotRuns {
 public:
  ObjectSlotRuns(size_t runs, size_t slots_each);
  ~ObjectSlotRuns();  // on the thread that made it, once no thread uses a run
  ObjectSlotRuns(const ObjectSlotRuns&) = delete;
  ObjectSlotRuns& operator=(const ObjectSlotRuns&) = delete;
  // This thread's objects take slots from run k from now on, until leave().
  void enter(size_t k);
  static void leave();
  // Slots run k has not given out yet.
  size_t left(size_t k) const;
  // The i-th slot run k gives out: fixed when the runs are reserved, before any thread starts.
  uint32_t slot(size_t k, size_t i) const;

  struct Run;

 private:
  std::vector<Run*> runs_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : id_(p ? static_cast<const Object*>(p)->object_id() : ObjectId{}) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& o) : id_(o.id()) {}

  T* get() const { return static_cast<T*>(Object::lookup(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return get() == p; }
  // The held object as another interface ("has the method"), or nullptr.
  template <class U>
  U* as() const { return dynamic_cast<U*>(get()); }

  // For holders that must build a Ref from an id they stored.
  static Ref from_id(ObjectId id) { Ref r; r.id_ = id; return r; }

 private:
  ObjectId id_;
};

}  // namespace eng
