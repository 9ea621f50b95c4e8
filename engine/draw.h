// Drawing the scene tree: every visible canvas item, world first (through the camera), then the
// screen-space layers over it.
//
// Order: items are drawn in tree order (parents before children); a larger `z_index` draws later,
// and a child's z_index adds to its parent's. Ties keep tree order. The children of a CanvasLayer
// are drawn in screen space, layer by layer in ascending `layer` (equal layers in tree order); layers
// with a negative number go behind the world, the others over it. A world item with an
// `over_layer` is drawn through the camera as the world is, but in the order of the screen layers:
// after all of that layer's items (a rename box over a unit reads above the interface). Visibility
// and tint pass down the tree, also into layers, just as CanvasItem::is_visible_in_tree and
// tint_in_tree say.
//
// A CachedGroup draws its subtree into an off-screen layer of the canvas and shows that one picture
// frame after frame, drawing the subtree again only when something it depends on changed: the
// view, a transform or tint inside, the set of items on screen, or what an item says it depends on
// (StableDrawing). The map's tile layers, thousands of small tiles that change only when painted, are
// drawn so.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/canvas.h"
#include "engine/math.h"
#include "engine/node.h"

namespace eng {

class SceneTree;
class Camera2D;
class CanvasItem;

// What a canvas item's draw() gets.
struct DrawContext {
  Canvas& canvas;
  Transform2D view;  // world -> screen (the camera's view; identity inside a CanvasLayer)
  Color tint;        // the item's tint: self_modulate times the modulate of it and its ancestors
  float zoom = 1;    // screen pixels per world unit (1 inside a CanvasLayer)
  // The item's own local -> screen transform (view composed with its global transform). Items that
  // are not Node2D (controls) get `view`.
  Transform2D xform;

  Vec2 to_screen(Vec2 local) const { return xform.xform(local); }
  // A local rectangle on screen; the canvas draws upright rectangles, so a rotation only moves it.
  // `flipped` comes back true when the transform mirrors x (a negative scale).
  Rect2 to_screen(Rect2 local, bool* flipped = nullptr) const;
};

// An item that can say where it draws, as a rectangle in its own local coordinates. draw_tree skips
// the item when that rectangle lies wholly off the screen; when `bounds_cover_children` is true the
// rectangle also holds everything its children draw, and the whole subtree is skipped.
class DrawBounds {
 public:
  virtual ~DrawBounds() = default;
  // false: no extent known (then the item is drawn).
  virtual bool local_bounds(const Canvas& canvas, Rect2& out) const = 0;
  virtual bool bounds_cover_children() const { return false; }
};

// Everything one picture depends on, as a list of words: the same list, the same picture.
struct DrawKey {
  std::vector<uint64_t> words;
  void add(uint64_t w) { words.push_back(w); }
  void add(float f);
  void add(Vec2 v) {
    add(v.x);
    add(v.y);
  }
  void add(const Transform2D& t);
  void add(Color c);
};

// An item whose picture follows only from its screen transform, its tint and what it adds to the
// key here; such an item can be drawn inside a CachedGroup.
class StableDrawing {
 public:
  virtual ~StableDrawing() = default;
  virtual void add_draw_key(DrawKey& key) const = 0;
};

// A container whose subtree is shown as one kept picture (see the top of this file). Its items are
// drawn at the group's own place in the draw order (their z_index orders them among themselves).
// Drawing stays direct, every frame, when the canvas has no layers or an item inside is not a
// StableDrawing (plain containers draw nothing and need not be). A group inside a group is a plain
// container of the outer one.
class CachedGroup : public Node2D {
 public:
  using Node2D::Node2D;
  // How often the subtree was drawn into the layer, and how often drawn directly.
  int64_t layer_redraws() const { return layer_redraws_; }
  int64_t direct_draws() const { return direct_draws_; }

 private:
  friend struct GroupDrawer;
  uint64_t canvas_serial_ = 0;
  LayerId layer_ = kNoLayer;
  DrawKey key_;
  int64_t layer_redraws_ = 0, direct_draws_ = 0;
};

// How the walk finds what to draw. It passes over subtrees that hold no canvas item
// (Node::items_below) and over those whose DrawBounds cover them and lie off screen: they would draw
// nothing that shows. `whole` walks into every subtree all the same (items off screen are still
// left out one by one), so a test can hold the two pictures side by side.
struct DrawWalk {
  bool whole = false;
};

// Draws the whole tree onto `canvas` (between the caller's begin_frame and end_frame). Without a
// camera, world units are screen pixels.
void draw_tree(SceneTree& tree, Canvas& canvas, const Camera2D* camera, DrawWalk how = {});

}  // namespace eng
