// Typed signals. Handlers run in connection order; a connection owned by an object is dropped once
// that object is gone, and all connections go with the signal's own holder.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/object.h"

namespace eng {

using ConnectionId = uint64_t;

template <class... Args>
class Signal {
 public:
  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // `owner` may be nullptr for a connection that lives as long as the signal.
  ConnectionId connect(const Object* owner, std::function<void(Args...)> fn, bool one_shot = false) {
    auto c = std::make_shared<Conn>();
    c->owner = owner ? owner->object_id() : ObjectId{};
    c->owned = owner != nullptr;
    c->fn = std::move(fn);
    c->one_shot = one_shot;
    c->id = ++next_id_;
    conns_.push_back(std::move(c));
    return next_id_;
  }
  ConnectionId connect(std::function<void(Args...)> fn) { return connect(nullptr, std::move(fn)); }

  void disconnect(ConnectionId id) {
    for (auto& c : conns_)
      if (c && c->id == id) c->dead = true;
    compact();
  }
  size_t connection_count() const {
    size_t n = 0;
    for (auto& c : conns_)
      if (c && !c->dead && (!c->owned || Object::lookup(c->owner))) ++n;
    return n;
  }

  void emit(Args... args) {
    // Connections made by a handler wait for the next emission.
    const size_t n = conns_.size();
    ++emitting_;
    for (size_t i = 0; i < n && i < conns_.size(); ++i) {
      std::shared_ptr<Conn> c = conns_[i];
      if (!c || c->dead) continue;
      if (c->owned && !Object::lookup(c->owner)) {
        c->dead = true;
        continue;
      }
      if (c->one_shot) c->dead = true;
      c->fn(args...);
    }
    --emitting_;
    compact();
  }

 private:
  struct Conn {
    ObjectId owner;
    bool owned = false, one_shot = false, dead = false;
    ConnectionId id = 0;
    std::function<void(Args...)> fn;
  };
  void compact() {
    if (emitting_) return;
    std::erase_if(conns_, [](const std::shared_ptr<Conn>& c) { return !c || c->dead; });
  }
  std::vector<std::shared_ptr<Conn>> conns_;
  ConnectionId next_id_ = 0;
  int emitting_ = 0;
};

}  // namespace eng
