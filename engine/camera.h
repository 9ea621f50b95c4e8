// The 2D camera: the world point at its (global) position shows at the middle of the screen, and one
// world unit is `zoom` screen pixels. A tree has at most one current camera; it turns screen points
// into world points for everyone through SceneTree::screen_to_world.
#pragma once
#include "engine/node.h"

namespace eng {

class Camera2D : public Node2D {
 public:
  explicit Camera2D(NodeName name = "Camera2D") : Node2D(std::move(name)) {}
  ~Camera2D() override;

  float zoom = 1;  // screen pixels per world unit; never taken below kMinZoom
  static constexpr float kMinZoom = 1e-4f;
  // An enabled camera entering a tree that has no current camera becomes current.
  bool enabled = true;
  // The screen the camera shows, in pixels. The frame loop keeps it equal to the canvas's surface
  // size; screen_to_world of the tree reads it.
  Vec2 viewport_size{1280, 720};

  // Makes this camera the tree's current one and points SceneTree::screen_to_world at it; called
  // before the camera is in a tree, it takes effect as the camera enters one.
  void make_current();
  // Gives up being current; the next enabled camera of the tree (in the order they entered) takes
  // over, or the tree has none and screen points are world points.
  void clear_current();
  bool is_current() const { return current_; }

  float effective_zoom() const { return zoom < kMinZoom ? kMinZoom : zoom; }
  // world -> screen for a viewport of the given size.
  Transform2D view_transform(Vec2 viewport) const;
  Vec2 world_to_screen(Vec2 world, Vec2 viewport) const;
  Vec2 screen_to_world(Vec2 screen, Vec2 viewport) const;
  Vec2 world_to_screen(Vec2 world) const { return world_to_screen(world, viewport_size); }
  Vec2 screen_to_world(Vec2 screen) const { return screen_to_world(screen, viewport_size); }
  // The part of the world on screen, in world units.
  Rect2 view_rect(Vec2 viewport) const;
  Rect2 view_rect() const { return view_rect(viewport_size); }

  void enter_tree() override;
  void exit_tree() override;

 private:
  bool current_ = false;
  bool want_current_ = false;
};

// The tree's current camera, or nullptr.
Camera2D* current_camera(const SceneTree& tree);

}  // namespace eng
