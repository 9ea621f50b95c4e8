/*
 * Keeps at most one camera per tree current, tracking them in a group and routing the tree's
 * screen_to_world through the chosen one. Entering a tree can claim the role; leaving it or
 * destruction passes it on. The view functions share one mapping centred on the camera's position.
 */
#include "engine/camera.h"

#include "engine/tree.h"

namespace eng {
namespace {
// Cameras of a tree, in the order they entered it; the group belongs to the engine.
GroupId camera_group() {
  static const GroupId g = intern_group("__camera2d");
  return g;
}

void point_screen_at(SceneTree& t, Camera2D* cam) {
  if (!cam) {
    t.screen_to_world = [](Vec2 s) { return s; };
    return;
  }
  // The lambda outlives this call, so it rechecks the camera each time: once gone or no longer
  // current, points pass unchanged.
  Ref<Camera2D> ref(cam);
  t.screen_to_world = [ref](Vec2 s) {
    Camera2D* c = ref.get();
    return c && c->is_current() ? c->screen_to_world(s) : s;
  };
}
}  // namespace

Camera2D* current_camera(const SceneTree& tree) {
  for (Node* n : tree.members(camera_group()))
    if (auto* c = static_cast<Camera2D*>(n); c && c->is_current()) return c;
  return nullptr;
}

Camera2D::~Camera2D() {
  // Freed while still in the tree (its exit has not run yet): hand over first.
  if (tree() && current_) clear_current();
}

void Camera2D::make_current() {
  SceneTree* t = tree();
  if (!t) {
    want_current_ = true;
    return;
  }
  want_current_ = false;
  // The others' flags drop first, so one camera stays current.
  for (Node* n : t->members(camera_group()))
    if (n && n != this) static_cast<Camera2D*>(n)->current_ = false;
  current_ = true;
  point_screen_at(*t, this);
}

void Camera2D::clear_current() {
  if (!current_) return;
  current_ = false;
  SceneTree* t = tree();
  if (!t) return;
  Camera2D* next = nullptr;
  // This camera is still in the group when exit_tree calls here, hence the check against this.
  for (Node* n : t->members(camera_group()))
    if (auto* c = static_cast<Camera2D*>(n); c && c != this && c->enabled && c->inside_tree()) {
      next = c;
      break;
    }
  if (next) next->make_current();
  else point_screen_at(*t, nullptr);
}

void Camera2D::enter_tree() {
  add_to_group(camera_group());
  if (want_current_ || (enabled && !current_camera(*tree()))) make_current();
}

void Camera2D::exit_tree() {
  clear_current();
  remove_from_group(camera_group());
}

Transform2D Camera2D::view_transform(Vec2 viewport) const {
  const float z = effective_zoom();
  // Viewport 1280x720, position (100, 50) and zoom 2 give offset (440, 260), so world x 100 lands
  // at 200 + 440 = 640.
  return {viewport * 0.5f - global_position() * z, 0, {z, z}};
}

Vec2 Camera2D::world_to_screen(Vec2 world, Vec2 viewport) const {
  return (world - global_position()) * effective_zoom() + viewport * 0.5f;
}

Vec2 Camera2D::screen_to_world(Vec2 screen, Vec2 viewport) const {
  return (screen - viewport * 0.5f) / effective_zoom() + global_position();
}

Rect2 Camera2D::view_rect(Vec2 viewport) const {
  const Vec2 size = viewport / effective_zoom();
  return {global_position() - size * 0.5f, size};
}

}  // namespace eng
