#include "engine/draw.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/camera.h"
#include "engine/node.h"
#include "engine/tree.h"

namespace eng {

void DrawKey::add(float f) { add(uint64_t(std::bit_cast<uint32_t>(f))); }
void DrawKey::add(const Transform2D& t) {
  add(t.origin);
  add(t.rotation);
  add(t.scale);
}
void DrawKey::add(Color c) {
  add(Vec2{c.r, c.g});
  add(Vec2{c.b, c.a});
}

Rect2 DrawContext::to_screen(Rect2 local, bool* flipped) const {
  const Vec2 c = xform.xform(local.center());
  const Vec2 s{local.size.x * std::abs(xform.scale.x), local.size.y * std::abs(xform.scale.y)};
  if (flipped) *flipped = xform.scale.x < 0;
  return {c - s * 0.5f, s};
}

namespace {

struct Entry {
  CanvasItem* item;
  Transform2D xf;
  Color tint;
  bool in_world;
  // A CachedGroup: its items' order keys are inner_keys[inner_begin, inner_end).
  bool group = false;
  uint32_t inner_begin = 0, inner_end = 0;
};

// Draw order as one number: (bucket, layer, z) in the high half, tree order in the low half (which
// is also the entry's index). bucket: 2 * layer + 1 for a CanvasLayer and 0 for the world, so
// negative layers come before the world.
uint64_t order_key(int bucket, int layer_seq, int z, uint32_t seq) {
  const uint32_t b = static_cast<uint32_t>(std::clamp(bucket, -128, 127) + 128);
  const uint32_t l = static_cast<uint32_t>(std::clamp(layer_seq, 0, 4095));
  const uint32_t zz = static_cast<uint32_t>(std::clamp(z, -2048, 2047) + 2048);
  return (uint64_t((b << 24) | (l << 12) | zz) << 32) | seq;
}

constexpr int32_t kAfterEveryLayer = 4095;  // the largest layer_seq order_key keeps

bool touches(const Rect2& box, const Rect2& screen) {
  return box.position.x <= screen.position.x + screen.size.x && screen.position.x <= box.position.x + box.size.x &&
         box.position.y <= screen.position.y + screen.size.y && screen.position.y <= box.position.y + box.size.y;
}

// What the walk needs to know of a node's class, found once per class: the casts (and the type-name
// comparisons inside them) would otherwise be most of the walk's time with hundreds of units.
struct Kind {
  const std::type_info* type = nullptr;
  bool item = false, layer = false, node2d = false;
  bool plain = false;         // exactly Node2D or CanvasItem: a container that draws nothing itself
  bool group = false;         // a CachedGroup
  bool has_bounds = false;
  bool stable = false;
  std::ptrdiff_t stable_at = 0;  // where the StableDrawing part sits from the Node part
  std::ptrdiff_t bounds = 0;  // where the DrawBounds part sits from the Node part
};

Kind kind_of(Node& n) {
  static thread_local std::vector<Kind> cache;
  static thread_local size_t last = 0;
  const std::type_info* t = &typeid(n);
  if (last < cache.size() && cache[last].type == t) return cache[last];
  for (size_t i = 0; i < cache.size(); ++i)
    if (cache[i].type == t) {
      last = i;
      return cache[i];
    }
  Kind k;
  k.type = t;
  k.item = dynamic_cast<CanvasItem*>(&n) != nullptr;
  k.layer = dynamic_cast<CanvasLayer*>(&n) != nullptr;
  k.node2d = dynamic_cast<Node2D*>(&n) != nullptr;
  k.plain = *t == typeid(Node2D) || *t == typeid(CanvasItem);
  k.group = dynamic_cast<CachedGroup*>(&n) != nullptr;
  if (auto* s = dynamic_cast<StableDrawing*>(&n)) {
    k.stable = true;
    k.stable_at = reinterpret_cast<const char*>(s) - reinterpret_cast<const char*>(&n);
  }
  // Within one complete class the parts keep their places, so the offset holds for every object.
  if (auto* b = dynamic_cast<DrawBounds*>(&n)) {
    k.has_bounds = true;
    k.bounds = reinterpret_cast<const char*>(b) - reinterpret_cast<const char*>(&n);
  }
  cache.push_back(k);
  last = cache.size() - 1;
  return k;
}

// Transform helpers that skip the sine and cosine for the usual unrotated node.
Vec2 apply(const Transform2D& t, Vec2 p) {
  const Vec2 s = p * t.scale;
  return t.rotation == 0 ? t.origin + s : t.origin + s.rotated(t.rotation);
}
Transform2D compose(const Transform2D& parent, const Transform2D& child) {
  return {apply(parent, child.origin), parent.rotation + child.rotation, parent.scale * child.scale};
}

// The on-screen box around a local rectangle (rotation included), for culling.
Rect2 screen_box(const Transform2D& xf, Rect2 r) {
  const Vec2 p[4] = {apply(xf, r.position), apply(xf, {r.position.x + r.size.x, r.position.y}),
                     apply(xf, {r.position.x, r.position.y + r.size.y}), apply(xf, r.end())};
  Vec2 lo = p[0], hi = p[0];
  for (const Vec2& q : p) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  return {lo, hi - lo};
}

// Kept between frames so a steady world draws without allocating.
struct Lists {
  std::vector<Entry> entries, inner_entries;
  std::vector<uint64_t> keys, inner_keys;
  std::vector<Kind> inner_kinds;  // per inner entry
  void clear() {
    entries.clear();
    inner_entries.clear();
    keys.clear();
    inner_keys.clear();
    inner_kinds.clear();
  }
};

struct Walk {
  const Canvas& canvas;
  Rect2 screen;
  Lists& lists;
  bool whole = false;
  int32_t layers = 0;
  bool in_group = false;

  struct Ctx {
    int32_t bucket = 0, layer_seq = 0, z = 0;
    bool in_world = true;                 // drawn through the camera
    Transform2D base;                     // view, or identity inside a layer
    const Transform2D* parent = nullptr;  // the parent's screen transform when it is a Node2D
    Color tint{1, 1, 1, 1};               // modulate of the ancestors
  };

  void children(const Node& n, const Ctx& ctx) {
    if (!n.items_below() && !whole) return;
    for (size_t i = 0; i < n.child_count(); ++i) visit(*n.child(i), ctx);
  }

  void visit(Node& n, const Ctx& ctx) {
    const Kind k = kind_of(n);
    if (!k.item) {
      if (k.layer) {
        auto* layer = static_cast<CanvasLayer*>(&n);
        if (!layer->visible) return;
        Ctx in;
        in.in_world = false;
        in.bucket = 2 * layer->layer + 1;
        in.layer_seq = ++layers;
        in.tint = ctx.tint;
        children(n, in);
        return;
      }
      // A plain node passes z and tint on, but breaks the chain of 2D transforms.
      Ctx pass = ctx;
      pass.parent = nullptr;
      children(n, pass);
      return;
    }
    auto* item = static_cast<CanvasItem*>(&n);
    if (!item->visible) return;
    Ctx sub = ctx;
    sub.tint = ctx.tint * item->modulate;
    sub.z = ctx.z + item->z_index;
    if (item->over_layer != CanvasItem::kWithTheWorld && ctx.in_world) {
      sub.bucket = 2 * item->over_layer + 1;
      sub.layer_seq = kAfterEveryLayer;
    }
    Transform2D xf = ctx.base;
    auto* n2 = k.node2d ? static_cast<Node2D*>(item) : nullptr;
    if (n2) xf = compose(ctx.parent ? *ctx.parent : ctx.base, n2->transform());
    sub.parent = n2 ? &xf : nullptr;

    if (k.group && !in_group) {
      visit_group(*item, ctx, sub, xf);
      return;
    }
    if (!k.plain && !k.group) {
      bool on_screen = true;
      if (k.has_bounds) {
        auto* b = reinterpret_cast<DrawBounds*>(reinterpret_cast<char*>(&n) + k.bounds);
        Rect2 r;
        if (b->local_bounds(canvas, r)) {
          on_screen = touches(screen_box(xf, r), screen);
          if (!on_screen && !whole && b->bounds_cover_children()) return;
        }
      }
      if (on_screen) {
        auto& entries = in_group ? lists.inner_entries : lists.entries;
        const auto seq = static_cast<uint32_t>(entries.size());
        entries.push_back({item, xf, sub.tint * item->self_modulate, ctx.in_world});
        (in_group ? lists.inner_keys : lists.keys).push_back(order_key(sub.bucket, sub.layer_seq, sub.z, seq));
        if (in_group) lists.inner_kinds.push_back(k);
      }
    }
    children(n, sub);
  }

  // The group takes one place in the order; its items go to the inner lists, sorted among
  // themselves.
  void visit_group(CanvasItem& group, const Ctx& ctx, const Ctx& sub, const Transform2D& xf) {
    Entry e{&group, xf, sub.tint * group.self_modulate, ctx.in_world};
    e.group = true;
    e.inner_begin = static_cast<uint32_t>(lists.inner_keys.size());
    in_group = true;
    children(group, sub);
    in_group = false;
    e.inner_end = static_cast<uint32_t>(lists.inner_keys.size());
    std::sort(lists.inner_keys.begin() + e.inner_begin, lists.inner_keys.end());
    const auto seq = static_cast<uint32_t>(lists.entries.size());
    lists.entries.push_back(e);
    lists.keys.push_back(order_key(sub.bucket, sub.layer_seq, sub.z, seq));
  }
};

}  // namespace

// Draws one CachedGroup: its kept picture when nothing it depends on changed, else its items into
// the layer first (or, failing a layer, straight onto the canvas).
struct GroupDrawer {
  Canvas& canvas;
  const Lists& lists;
  const Transform2D& view;
  float zoom;

  void items(const Entry& g) const {
    for (uint32_t i = g.inner_begin; i < g.inner_end; ++i) {
      const Entry& e = lists.inner_entries[static_cast<uint32_t>(lists.inner_keys[i])];
      DrawContext dc{canvas, e.in_world ? view : Transform2D{}, e.tint, e.in_world ? zoom : 1.f, e.xf};
      e.item->draw(dc);
    }
  }

  // false: an item cannot say what its picture depends on.
  bool make_key(const Entry& g, DrawKey& key) const {
    key.words.clear();
    key.add(canvas.surface_size());
    key.add(view);
    key.add(zoom);
    for (uint32_t i = g.inner_begin; i < g.inner_end; ++i) {
      const auto at = static_cast<uint32_t>(lists.inner_keys[i]);
      const Entry& e = lists.inner_entries[at];
      const Kind& k = lists.inner_kinds[at];
      if (!k.stable) return false;
      key.add(reinterpret_cast<uintptr_t>(e.item));
      key.add(uint64_t(e.in_world));
      key.add(e.xf);
      key.add(e.tint);
      const Node* n = e.item;
      reinterpret_cast<const StableDrawing*>(reinterpret_cast<const char*>(n) + k.stable_at)->add_draw_key(key);
    }
    return true;
  }

  void draw(const Entry& g) const {
    auto& group = static_cast<CachedGroup&>(*g.item);
    static thread_local DrawKey key;
    const bool same_canvas = group.canvas_serial_ == canvas.serial();
    if (!make_key(g, key)) {
      direct(group, g);
      return;
    }
    if (same_canvas && key.words == group.key_.words && canvas.layer_intact(group.layer_)) {
      canvas.draw_layer(group.layer_);
      return;
    }
    if (!same_canvas || !canvas.begin_layer(group.layer_)) {
      group.canvas_serial_ = canvas.serial();
      group.layer_ = canvas.create_layer();
      if (group.layer_ == kNoLayer || !canvas.begin_layer(group.layer_)) {
        direct(group, g);
        return;
      }
    }
    items(g);
    canvas.end_layer();
    canvas.draw_layer(group.layer_);
    group.key_.words.swap(key.words);  // the old key's storage serves the next frame
    ++group.layer_redraws_;
  }

  void direct(CachedGroup& group, const Entry& g) const {
    group.key_.words.clear();
    items(g);
    ++group.direct_draws_;
  }
};

namespace {

}  // namespace

void draw_tree(SceneTree& tree, Canvas& canvas, const Camera2D* camera, DrawWalk how) {
  static thread_local Lists lists;
  lists.clear();
  const Vec2 viewport = canvas.surface_size();
  const Transform2D view = camera ? camera->view_transform(viewport) : Transform2D{};
  const float zoom = camera ? camera->effective_zoom() : 1.f;

  Walk w{canvas, Rect2{{0, 0}, viewport}, lists, how.whole};
  Walk::Ctx world;
  world.base = view;
  w.children(*tree.root(), world);

  auto& keys = lists.keys;
  if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
  const GroupDrawer groups{canvas, lists, view, zoom};
  for (uint64_t k : keys) {
    const Entry& e = lists.entries[static_cast<uint32_t>(k)];
    if (e.group) {
      groups.draw(e);
      continue;
    }
    DrawContext dc{canvas, e.in_world ? view : Transform2D{}, e.tint, e.in_world ? zoom : 1.f, e.xf};
    e.item->draw(dc);
  }
  lists.clear();
}

}  // namespace eng
