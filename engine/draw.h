// Drawing the scene tree: every visible canvas item, world first (through the camera), then the
// screen-space layers over it.
//
// Order: items are drawn in tree order (parents before children); a larger `z_index` draws later,
// and a child's z_index adds to its parent's. Ties keep tree order. The children of a CanvasLayer
// are drawn in screen space, layer by layer in ascending `layer` (equal layers in tree order); layers
// with a negative number go behind the world, the others over it. Visibility and tint pass down the
// tree, also into layers, just as CanvasItem::is_visible_in_tree and tint_in_tree say.
#pragma once
#include "engine/canvas.h"
#include "engine/math.h"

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

// Draws the whole tree onto `canvas` (between the caller's begin_frame and end_frame). Without a
// camera, world units are screen pixels.
void draw_tree(SceneTree& tree, Canvas& canvas, const Camera2D* camera);

}  // namespace eng
