#include "engine/animation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/camera.h"
#include "engine/control.h"
#include "engine/sprite.h"
#include "engine/tree.h"

namespace eng {
namespace {
// Play heads are sums of frame times and land a hair short of a key or of the end.
constexpr double kEps = 1e-9;

const std::string kNone;

template <class V>
std::vector<Track::Key> to_keys(std::vector<std::pair<double, V>>& in) {
  std::vector<Track::Key> out;
  out.reserve(in.size());
  for (auto& [t, v] : in) out.push_back({t, TrackValue(v)});
  return out;
}

Track value_track(TrackKind kind, TrackTarget t, std::vector<Track::Key> keys, Interp i) {
  Track tr;
  tr.kind = kind;
  tr.target = std::move(t);
  tr.interp = i;
  tr.keys = std::move(keys);
  return tr;
}

bool steps(const Track& t) {
  if (t.interp == Interp::Step || t.kind == TrackKind::Visible || t.kind == TrackKind::Frame) return true;
  return !t.keys.empty() && (std::holds_alternative<bool>(t.keys.front().value) ||
                             std::holds_alternative<int>(t.keys.front().value));
}

TrackValue lerp_value(const TrackValue& a, const TrackValue& b, double k) {
  if (a.index() != b.index()) return a;
  const float f = static_cast<float>(k);
  if (auto* x = std::get_if<float>(&a)) return *x + (std::get<float>(b) - *x) * f;
  if (auto* x = std::get_if<Vec2>(&a)) return x->lerp(std::get<Vec2>(b), f);
  if (auto* x = std::get_if<Color>(&a)) return x->lerp(std::get<Color>(b), f);
  return a;  // bool and int step
}

template <class V>
const V* as(const TrackValue& v) {
  return std::get_if<V>(&v);
}

void apply(const Track& t, Node& n, const TrackValue& v) {
  switch (t.kind) {
    case TrackKind::Visible:
      if (auto* b = as<bool>(v)) {
        if (auto* ci = dynamic_cast<CanvasItem*>(&n)) ci->visible = *b;
        else if (auto* cl = dynamic_cast<CanvasLayer*>(&n)) cl->visible = *b;
      }
      break;
    case TrackKind::Modulate:
      if (auto* c = as<Color>(v))
        if (auto* ci = dynamic_cast<CanvasItem*>(&n)) ci->modulate = *c;
      break;
    case TrackKind::SelfModulate:
      if (auto* c = as<Color>(v))
        if (auto* ci = dynamic_cast<CanvasItem*>(&n)) ci->self_modulate = *c;
      break;
    case TrackKind::Position:
      if (auto* p = as<Vec2>(v)) {
        if (auto* n2 = dynamic_cast<Node2D*>(&n)) n2->position = *p;
        else if (auto* c = dynamic_cast<Control*>(&n)) c->rect.position = *p;  // UI parts slide too
      }
      break;
    case TrackKind::Scale:
      if (auto* s = as<Vec2>(v))
        if (auto* n2 = dynamic_cast<Node2D*>(&n)) n2->scale = *s;
      break;
    case TrackKind::Rotation:
      if (auto* r = as<float>(v))
        if (auto* n2 = dynamic_cast<Node2D*>(&n)) n2->rotation = *r;
      break;
    case TrackKind::Frame:
      if (auto* f = as<int>(v)) {
        if (auto* s = dynamic_cast<Sprite2D*>(&n)) s->set_frame(*f);
        else if (auto* a = dynamic_cast<AnimatedSprite2D*>(&n)) a->set_frame(*f);
      }
      break;
    case TrackKind::Property:
      if (t.setter) t.setter(n, v);
      break;
    case TrackKind::Method: break;
  }
}

// Tracks that change only how things look: they may wait while nobody sees them. A frame track of an
// AnimatedSprite2D is not one, since setting the frame moves that sprite's own playback.
bool is_look(const Track& t, Node* n) {
  switch (t.kind) {
    case TrackKind::Visible:
    case TrackKind::Modulate:
    case TrackKind::SelfModulate: return true;
    case TrackKind::Frame: return dynamic_cast<Sprite2D*>(n) != nullptr;
    case TrackKind::Property: return t.look;
    default: return false;
  }
}

// Property setters and method keys run the game's code, which may replace the very clip they belong
// to: the clip is held alive around them.
bool runs_code(const Track& t) { return t.kind == TrackKind::Property || t.kind == TrackKind::Method; }

bool in_range(double time, double from, double to, bool from_start) {
  return (from_start ? time + kEps >= from : time > from + kEps) && time <= to + kEps;
}

bool sorted(const Animation& a) {
  for (auto& t : a.tracks) {
    auto by_time = [](auto& x, auto& y) { return x.time < y.time; };
    if (!std::is_sorted(t.keys.begin(), t.keys.end(), by_time)) return false;
    if (!std::is_sorted(t.calls.begin(), t.calls.end(), by_time)) return false;
  }
  return true;
}

void sort_keys(Animation& a) {
  for (auto& t : a.tracks) {
    auto by_time = [](auto& x, auto& y) { return x.time < y.time; };
    std::stable_sort(t.keys.begin(), t.keys.end(), by_time);
    std::stable_sort(t.calls.begin(), t.calls.end(), by_time);
  }
}
}  // namespace

// --- tracks ------------------------------------------------------------------------------------
Track Track::visible(TrackTarget t, std::vector<std::pair<double, bool>> keys) {
  return value_track(TrackKind::Visible, std::move(t), to_keys(keys), Interp::Step);
}
Track Track::modulate(TrackTarget t, std::vector<std::pair<double, Color>> keys, Interp i) {
  return value_track(TrackKind::Modulate, std::move(t), to_keys(keys), i);
}
Track Track::self_modulate(TrackTarget t, std::vector<std::pair<double, Color>> keys, Interp i) {
  return value_track(TrackKind::SelfModulate, std::move(t), to_keys(keys), i);
}
Track Track::position(TrackTarget t, std::vector<std::pair<double, Vec2>> keys, Interp i) {
  return value_track(TrackKind::Position, std::move(t), to_keys(keys), i);
}
Track Track::scale(TrackTarget t, std::vector<std::pair<double, Vec2>> keys, Interp i) {
  return value_track(TrackKind::Scale, std::move(t), to_keys(keys), i);
}
Track Track::rotation(TrackTarget t, std::vector<std::pair<double, float>> keys, Interp i) {
  return value_track(TrackKind::Rotation, std::move(t), to_keys(keys), i);
}
Track Track::frame(TrackTarget t, std::vector<std::pair<double, int>> keys) {
  return value_track(TrackKind::Frame, std::move(t), to_keys(keys), Interp::Step);
}
Track Track::method(std::vector<std::pair<double, std::function<void(Node&)>>> calls) {
  return method(TrackTarget{}, std::move(calls));
}
Track Track::method(TrackTarget t, std::vector<std::pair<double, std::function<void(Node&)>>> calls) {
  Track tr;
  tr.kind = TrackKind::Method;
  tr.target = std::move(t);
  tr.interp = Interp::Step;
  for (auto& [time, fn] : calls) tr.calls.push_back({time, std::move(fn)});
  return tr;
}

bool Track::value_at(double time, TrackValue& out) const {
  if (keys.empty()) return false;
  if (steps(*this)) {
    const Key* last = nullptr;
    for (auto& k : keys) {
      if (k.time > time + kEps) break;
      last = &k;
    }
    if (!last) return false;
    out = last->value;
    return true;
  }
  if (time <= keys.front().time) {
    out = keys.front().value;
    return true;
  }
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    if (time < b.time) {
      const double span = b.time - a.time;
      out = span > 0 ? lerp_value(a.value, b.value, (time - a.time) / span) : b.value;
      return true;
    }
  }
  out = keys.back().value;
  return true;
}

// --- the player --------------------------------------------------------------------------------
// A player processes only while a clip runs: a world of idle units costs nothing here.
AnimationPlayer::AnimationPlayer(NodeName name) : Node(std::move(name)) {}

void AnimationPlayer::add_animation(Animation a) {
  sort_keys(a);
  add_animation(std::make_shared<const Animation>(std::move(a)));
}

namespace {
std::shared_ptr<const Animation> sorted_clip(std::shared_ptr<const Animation> a) {
  if (sorted(*a)) return a;
  Animation copy = *a;
  sort_keys(copy);
  return std::make_shared<const Animation>(std::move(copy));
}
}  // namespace

std::shared_ptr<const AnimationLibrary> AnimationLibrary::make(Clips clips) {
  std::shared_ptr<AnimationLibrary> lib(new AnimationLibrary());
  for (auto& a : clips) {
    if (!a) continue;
    a = sorted_clip(std::move(a));
    auto same = std::find_if(lib->clips_.begin(), lib->clips_.end(), [&](auto& c) { return c->name == a->name; });
    if (same != lib->clips_.end()) *same = std::move(a);
    else lib->clips_.push_back(std::move(a));
  }
  return lib;
}

const AnimationLibrary::Clips& AnimationPlayer::clips() const {
  static const AnimationLibrary::Clips kNoClips;
  return lib_ ? lib_->clips_ : kNoClips;
}

AnimationLibrary::Clips& AnimationPlayer::own_clips() {
  if (!lib_own_) {
    std::shared_ptr<AnimationLibrary> own(new AnimationLibrary());
    own->clips_ = clips();
    lib_ = std::move(own);
    lib_own_ = true;
  }
  // Made by this player and never handed out: changing it in place is changing only its own.
  return const_cast<AnimationLibrary&>(*lib_).clips_;
}

void AnimationPlayer::use_library(std::shared_ptr<const AnimationLibrary> lib) {
  if (current_ >= 0) {
    catch_up_looks();
    playing_ = false;
    position_ = 0;
    bound_.clear();
    ++play_serial_;
  }
  lib_ = std::move(lib);
  lib_own_ = false;
  set_current(-1);
}

void AnimationPlayer::add_animation(std::shared_ptr<const Animation> a) {
  if (!a) return;
  a = sorted_clip(std::move(a));
  const int i = index_of(a->name);
  if (i < 0) {
    own_clips().push_back(std::move(a));
    return;
  }
  if (i == current_) {
    catch_up_looks();
    playing_ = false;
    position_ = 0;
    bound_.clear();
    ++play_serial_;
  }
  own_clips()[static_cast<size_t>(i)] = std::move(a);
  if (i == current_) set_current(i);
}

int AnimationPlayer::index_of(std::string_view name) const {
  const auto& c = clips();
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i]->name == name) return static_cast<int>(i);
  return -1;
}

bool AnimationPlayer::has_animation(std::string_view name) const { return index_of(name) >= 0; }

const Animation* AnimationPlayer::get_animation(std::string_view name) const {
  const int i = index_of(name);
  return i < 0 ? nullptr : clips()[static_cast<size_t>(i)].get();
}

std::vector<std::string> AnimationPlayer::animation_names() const {
  std::vector<std::string> out;
  for (auto& c : clips()) out.push_back(c->name);
  return out;
}

bool AnimationPlayer::shortcuts() const { return tree() && tree()->shortcuts; }

void AnimationPlayer::set_current(int i) {
  current_ = i;
  clip_ = i < 0 ? nullptr : clips()[static_cast<size_t>(i)].get();
}

const Animation* AnimationPlayer::current() const {
  assert(clip_ == (current_ < 0 ? nullptr : clips()[static_cast<size_t>(current_)].get()));
  return clip_;
}

const std::string& AnimationPlayer::current_animation() const {
  return playing_ && current() ? current()->name : kNone;
}

const std::string& AnimationPlayer::assigned_animation() const { return current() ? current()->name : kNone; }

double AnimationPlayer::current_length() const { return current() ? current()->length : 0; }

Node* AnimationPlayer::resolve(size_t track) {
  return track < bound_.tracks.size() ? bound_.tracks[track].target.get() : nullptr;
}

void AnimationPlayer::resolve_all() {
  const Animation* a = current();
  bound_.clear();
  if (!a) return;
  Node* base = parent();
  for (const Track& t : a->tracks) {
    Node* n = t.target.ref.get();
    if (!n && !t.target.ref.id().valid() && base) n = base->get_node(t.target.path);
    bound_.add(t, {Ref<Node>(n), steps(t), n && is_look(t, n)});
  }
}

void AnimationPlayer::Bindings::add(const Track& t, Bound b) {
  if (t.kind == TrackKind::Method) calls = true;
  else if (b.steps) (b.look ? look_steps : steps) = true;
  else (b.look ? look_values : values) = true;
  tracks.push_back(std::move(b));
}

void AnimationPlayer::apply_values(double time, bool steps_too) {
  const Animation* a = current();
  if (!a) return;
  if (!steps_too && shortcuts() && !bound_.values && !(bound_.look_values && !looks_held_)) return;
  const uint32_t serial = play_serial_;
  TrackValue v;
  for (size_t i = 0; i < a->tracks.size() && i < bound_.tracks.size(); ++i) {
    const Track& t = a->tracks[i];
    const Bound& b = bound_.tracks[i];
    if (t.kind == TrackKind::Method || (!steps_too && b.steps) || (looks_held_ && b.look)) continue;
    Node* n = b.target.get();
    if (!n || !t.value_at(time, v)) continue;
    if (runs_code(t)) {
      const std::shared_ptr<const Animation> hold = clips()[static_cast<size_t>(current_)];
      apply(t, *n, v);
      if (play_serial_ != serial) return;
    } else {
      apply(t, *n, v);
    }
  }
}

void AnimationPlayer::pass(double from, double to, bool from_start) {
  if (shortcuts() && !bound_.calls && !bound_.steps && !(bound_.look_steps && !looks_held_)) return;
  const Animation& a = *current();
  // A call that starts, stops or replaces clips ends the pass.
  const uint32_t serial = play_serial_;
  for (size_t i = 0; i < a.tracks.size() && i < bound_.tracks.size(); ++i) {
    const Track& t = a.tracks[i];
    const Bound& b = bound_.tracks[i];
    if (t.kind == TrackKind::Method) {
      for (const auto& c : t.calls) {
        if (!in_range(c.time, from, to, from_start)) continue;
        Node* n = b.target.get();
        if (!n || !c.fn) continue;
        const std::shared_ptr<const Animation> hold = clips()[static_cast<size_t>(current_)];
        c.fn(*n);
        if (play_serial_ != serial) return;
      }
      continue;
    }
    if (!b.steps || (looks_held_ && b.look)) continue;
    const Track::Key* last = nullptr;
    for (const auto& k : t.keys)
      if (in_range(k.time, from, to, from_start)) last = &k;
    if (!last) continue;
    Node* n = b.target.get();
    if (!n) continue;
    if (runs_code(t)) {
      const std::shared_ptr<const Animation> hold = clips()[static_cast<size_t>(current_)];
      apply(t, *n, last->value);
      if (play_serial_ != serial) return;
    } else {
      apply(t, *n, last->value);
    }
  }
}

void AnimationPlayer::start_from_beginning() {
  position_ = 0;
  ++play_serial_;
  resolve_all();
  looks_pending_ = false;
  if (looks_held_) hold_looks_from(0, true);
  const uint32_t serial = play_serial_;
  apply_values(0, false);
  if (play_serial_ != serial) return;
  pass(0, 0, true);
}

// ---- off screen -------------------------------------------------------------------------------
void AnimationPlayer::set_hold_looks_offscreen(bool on) {
  hold_offscreen_ = on;
  if (!on && looks_held_) {
    looks_held_ = false;
    catch_up_looks();
  }
}

namespace {
// What the current camera shows this frame, worked out once per frame for every player that asks.
// `jumped`: the view moved (or zoomed) more than a walker could this frame, so every player looks
// again now rather than on its own turn.
struct ViewThisFrame {
  const SceneTree* tree = nullptr;
  int64_t frame = -1;
  bool has_camera = false;
  bool jumped = true;
  Rect2 view;
};
ViewThisFrame& view_this_frame(const SceneTree& t) {
  static ViewThisFrame v;
  if (v.tree == &t && v.frame == t.frame()) return v;
  const Camera2D* cam = current_camera(t);
  const Rect2 before = v.view;
  const bool had = v.has_camera && v.tree == &t && v.frame == t.frame() - 1;
  v.tree = &t;
  v.frame = t.frame();
  v.has_camera = cam != nullptr;
  if (cam) v.view = cam->view_rect();
  constexpr float kStride = 8;  // world units the view may slide in a frame without everyone looking
  v.jumped = !had || !cam || std::abs(v.view.position.x - before.position.x) > kStride ||
             std::abs(v.view.position.y - before.position.y) > kStride || !(v.view.size == before.size);
  return v;
}
// Players look at the screen on every fourth frame, each on its own turn, unless the view jumped.
constexpr uint32_t kLookEvery = 4;
}  // namespace

void AnimationPlayer::watch_screen(bool now) {
  SceneTree* t = tree();
  if (!t) return;
  const ViewThisFrame& v = view_this_frame(*t);
  if (!now && !v.jumped && (static_cast<uint32_t>(t->frame()) + object_id().index) % kLookEvery != 0) return;
  bool seen = true;
  if (v.has_camera)
    if (const Node* p = placed_ancestor()) {
      const Vec2 at = static_cast<const Node2D*>(p)->global_position();
      const float m = onscreen_margin;
      seen = at.x >= v.view.position.x - m && at.x <= v.view.position.x + v.view.size.x + m &&
             at.y >= v.view.position.y - m && at.y <= v.view.position.y + v.view.size.y + m;
    }
  if (seen != looks_held_) return;
  looks_held_ = !seen;
  if (seen) catch_up_looks();
}

// The node whose place says where the clip is seen: the nearest placed (2D) ancestor.
const Node* AnimationPlayer::placed_ancestor() const {
  for (const Node* p = parent(); p; p = p->parent())
    if (p->is_2d()) return p;
  return nullptr;
}

void AnimationPlayer::hold_looks_from(double from, bool from_start) {
  if (looks_pending_) return;
  looks_pending_ = true;
  pending_from_ = from;
  pending_from_start_ = from_start;
  pending_wraps_ = 0;
}

void AnimationPlayer::catch_up_looks() {
  if (!looks_pending_) return;
  looks_pending_ = false;
  const Animation* a = current();
  if (!a) return;
  const std::shared_ptr<const Animation> hold = clips()[static_cast<size_t>(current_)];
  const uint32_t serial = play_serial_;
  TrackValue v;
  for (size_t i = 0; i < a->tracks.size() && i < bound_.tracks.size(); ++i) {
    const Bound& b = bound_.tracks[i];
    Node* n = b.look ? b.target.get() : nullptr;
    if (!n) continue;
    const Track& t = a->tracks[i];
    if (!b.steps) {
      if (t.value_at(position_, v)) apply(t, *n, v);
    } else {
      // The last key passed since the looks were last applied: in this round of a looping clip, or
      // else in the round before (the whole of it when the clip went round more than once).
      auto last_in = [&t](double from, double to, bool from_start) {
        const Track::Key* last = nullptr;
        for (const auto& k : t.keys)
          if (in_range(k.time, from, to, from_start)) last = &k;
        return last;
      };
      const Track::Key* last = nullptr;
      if (pending_wraps_ == 0) {
        last = last_in(pending_from_, position_, pending_from_start_);
      } else {
        last = last_in(0, position_, true);
        if (!last)
          last = pending_wraps_ >= 2 ? last_in(0, a->length, true) : last_in(pending_from_, a->length, pending_from_start_);
      }
      if (last) apply(t, *n, last->value);
    }
    if (play_serial_ != serial) return;
  }
}

void AnimationPlayer::play(std::string_view name) {
  const int i = index_of(name);
  if (i < 0) return;
  if (i == current_ && playing_) return;  // runs on
  const bool resume = i == current_ && paused_;
  if (!resume) catch_up_looks();  // the clip that played leaves its looks as they would stand
  // A player that sat idle looks at the screen afresh before its clip shows anything.
  if (hold_offscreen_ && !playing_) watch_screen(true);
  set_current(i);
  playing_ = true;
  paused_ = false;
  set_process(true);
  started_frame_ = tree() ? tree()->frame() : -1;
  if (!resume) start_from_beginning();
}

void AnimationPlayer::stop() {
  catch_up_looks();
  set_process(false);
  playing_ = false;
  paused_ = false;
  position_ = 0;
  ++play_serial_;
}

void AnimationPlayer::pause() {
  if (!playing_) return;
  catch_up_looks();
  set_process(false);
  playing_ = false;
  paused_ = true;
  ++play_serial_;
}

void AnimationPlayer::seek(double time) {
  const Animation* a = current();
  if (!a) return;
  position_ = std::clamp(time, 0.0, std::max(0.0, a->length));
  resolve_all();
  // A seek shows the clip's whole state there, seen or not.
  const bool held = looks_held_;
  looks_held_ = false;
  looks_pending_ = false;
  apply_values(position_, true);
  looks_held_ = held;
}

void AnimationPlayer::enter_tree() {
  // Started while its prefab was being put together: find the targets in their final places.
  if (current_ >= 0) resolve_all();
}

void AnimationPlayer::ready() {
  if (!autoplay.empty()) play(autoplay);
}

void AnimationPlayer::process(double dt) {
  if (!playing_ || current_ < 0) return;
  // A clip begun during this frame first moves on the next one.
  if (tree() && started_frame_ == tree()->frame()) return;
  const double speed = std::max(0.0, speed_scale);
  if (speed <= 0) return;
  if (hold_offscreen_) watch_screen(false);
  if (!playing_) return;  // catching up ran a look setter that stopped the clip
  // The clip stays alive through the frame: only the code of a setter or a call could replace it,
  // and those hold it themselves; a change of clip ends the frame's work (the serial tells).
  const Animation& a = *current();
  const uint32_t serial = play_serial_;
  const double from = position_;
  double to = from + dt * speed;
  if (looks_held_) hold_looks_from(from, false);

  if (a.loop) {
    if (a.length <= 0) return;
    const bool wraps = to + kEps >= a.length;
    if (wraps) {
      to = std::fmod(to, a.length);
      if (to + kEps >= a.length) to = 0;
      if (looks_held_ && pending_wraps_ < 2) ++pending_wraps_;
    }
    position_ = to;
    apply_values(to, false);
    if (play_serial_ != serial) return;
    if (wraps) {
      // Once round per frame: keys up to the end, then from the beginning again.
      pass(from, a.length, false);
      if (play_serial_ != serial) return;
      pass(0, to, true);
    } else {
      pass(from, to, false);
    }
    return;
  }

  const bool ended = to + kEps >= a.length;
  if (ended) to = a.length;
  position_ = to;
  apply_values(to, false);
  if (play_serial_ != serial) return;
  pass(from, to, false);
  if (play_serial_ != serial) return;
  if (ended) {
    catch_up_looks();  // an ended clip leaves its looks as they stand, seen or not
    if (play_serial_ != serial) return;
    playing_ = false;
    set_process(false);
    const std::shared_ptr<const Animation> hold = clips()[static_cast<size_t>(current_)];
    animation_finished.emit(hold->name);
  }
}

}  // namespace eng
