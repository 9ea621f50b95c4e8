#include "engine/animation.h"

#include <algorithm>
#include <cmath>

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
AnimationPlayer::AnimationPlayer(std::string name) : Node(std::move(name)) {}

void AnimationPlayer::add_animation(Animation a) {
  sort_keys(a);
  add_animation(std::make_shared<const Animation>(std::move(a)));
}

void AnimationPlayer::add_animation(std::shared_ptr<const Animation> a) {
  if (!a) return;
  if (!sorted(*a)) {
    Animation copy = *a;
    sort_keys(copy);
    a = std::make_shared<const Animation>(std::move(copy));
  }
  const int i = index_of(a->name);
  if (i < 0) {
    clips_.push_back(std::move(a));
    return;
  }
  if (i == current_) {
    playing_ = false;
    position_ = 0;
    targets_.clear();
    ++play_serial_;
  }
  clips_[static_cast<size_t>(i)] = std::move(a);
}

int AnimationPlayer::index_of(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i]->name == name) return static_cast<int>(i);
  return -1;
}

bool AnimationPlayer::has_animation(std::string_view name) const { return index_of(name) >= 0; }

const Animation* AnimationPlayer::get_animation(std::string_view name) const {
  const int i = index_of(name);
  return i < 0 ? nullptr : clips_[static_cast<size_t>(i)].get();
}

std::vector<std::string> AnimationPlayer::animation_names() const {
  std::vector<std::string> out;
  for (auto& c : clips_) out.push_back(c->name);
  return out;
}

const Animation* AnimationPlayer::current() const {
  return current_ < 0 ? nullptr : clips_[static_cast<size_t>(current_)].get();
}

const std::string& AnimationPlayer::current_animation() const {
  return playing_ && current() ? current()->name : kNone;
}

const std::string& AnimationPlayer::assigned_animation() const { return current() ? current()->name : kNone; }

double AnimationPlayer::current_length() const { return current() ? current()->length : 0; }

Node* AnimationPlayer::resolve(size_t track) {
  return track < targets_.size() ? targets_[track].get() : nullptr;
}

void AnimationPlayer::resolve_all() {
  const Animation* a = current();
  targets_.clear();
  if (!a) return;
  Node* base = parent();
  for (const Track& t : a->tracks) {
    Node* n = t.target.ref.get();
    if (!n && !t.target.ref.id().valid() && base) n = base->get_node(t.target.path);
    targets_.emplace_back(n);
  }
}

void AnimationPlayer::apply_values(double time, bool steps_too) {
  const Animation* a = current();
  if (!a) return;
  TrackValue v;
  for (size_t i = 0; i < a->tracks.size(); ++i) {
    const Track& t = a->tracks[i];
    if (t.kind == TrackKind::Method || (!steps_too && steps(t))) continue;
    Node* n = resolve(i);
    if (n && t.value_at(time, v)) apply(t, *n, v);
  }
}

void AnimationPlayer::pass(double from, double to, bool from_start) {
  // Keep the clip alive and notice a call that starts, stops or replaces clips.
  std::shared_ptr<const Animation> keep = clips_[static_cast<size_t>(current_)];
  const uint32_t serial = play_serial_;
  for (size_t i = 0; i < keep->tracks.size(); ++i) {
    const Track& t = keep->tracks[i];
    if (t.kind == TrackKind::Method) {
      for (const auto& c : t.calls) {
        if (!in_range(c.time, from, to, from_start)) continue;
        Node* n = resolve(i);
        if (!n || !c.fn) continue;
        c.fn(*n);
        if (play_serial_ != serial) return;
      }
      continue;
    }
    if (!steps(t)) continue;
    const Track::Key* last = nullptr;
    for (const auto& k : t.keys)
      if (in_range(k.time, from, to, from_start)) last = &k;
    if (!last) continue;
    if (Node* n = resolve(i)) apply(t, *n, last->value);
  }
}

void AnimationPlayer::start_from_beginning() {
  position_ = 0;
  ++play_serial_;
  resolve_all();
  apply_values(0, false);
  pass(0, 0, true);
}

void AnimationPlayer::play(std::string_view name) {
  const int i = index_of(name);
  if (i < 0) return;
  if (i == current_ && playing_) return;  // runs on
  const bool resume = i == current_ && paused_;
  current_ = i;
  playing_ = true;
  paused_ = false;
  set_process(true);
  started_frame_ = tree() ? tree()->frame() : -1;
  if (!resume) start_from_beginning();
}

void AnimationPlayer::stop() {
  set_process(false);
  playing_ = false;
  paused_ = false;
  position_ = 0;
  ++play_serial_;
}

void AnimationPlayer::pause() {
  if (!playing_) return;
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
  apply_values(position_, true);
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
  std::shared_ptr<const Animation> keep = clips_[static_cast<size_t>(current_)];
  const Animation& a = *keep;
  const uint32_t serial = play_serial_;
  const double from = position_;
  double to = from + dt * speed;

  if (a.loop) {
    if (a.length <= 0) return;
    const bool wraps = to + kEps >= a.length;
    if (wraps) {
      to = std::fmod(to, a.length);
      if (to + kEps >= a.length) to = 0;
    }
    position_ = to;
    apply_values(to, false);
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
  pass(from, to, false);
  if (play_serial_ != serial) return;
  if (ended) {
    playing_ = false;
    set_process(false);
    animation_finished.emit(a.name);
  }
}

}  // namespace eng
