// Tweens: short scripted changes of values over time (a knock-back push, a hit tint fading back, the
// camera gliding home).
//
// A tween belongs to the node that created it (`create_tween(owner)`): it is never advanced again
// once its owner is gone, and it is freed then, or when it has finished or was killed. While its
// owner is out of the tree it waits. The tree
// advances tweens each frame; a tween created during a frame first moves on the next one, so its
// steps take their full time of world time.
//
// Steps run one after another; `parallel()` makes the next step run together with the one before
// it. A property step reads its start value when it begins. A step whose target is gone ends at
// once and the tween goes on. A looping tween runs its steps again from the first once the last has
// ended (`finished` comes after the last round; a tween that loops for ever never finishes), each
// property step reading its start value afresh.
#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/signal.h"

namespace eng {

class SceneTree;
class TweenRunner;

enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad, InSine, OutSine, InOutSine };
// Eased progress for t in [0, 1].
double ease(Ease e, double t);

// Interpolation of the value kinds a tween knows.
inline float tween_lerp(float a, float b, double t) { return a + (b - a) * static_cast<float>(t); }
inline double tween_lerp(double a, double b, double t) { return a + (b - a) * t; }
inline Vec2 tween_lerp(Vec2 a, Vec2 b, double t) { return a.lerp(b, static_cast<float>(t)); }
inline Color tween_lerp(const Color& a, const Color& b, double t) { return a.lerp(b, static_cast<float>(t)); }

class Tween : public Object {
 public:
  // One step; Tween builds them.
  struct Step {
    virtual ~Step() = default;
    double duration = 0;
    bool with_previous = false;  // runs in parallel with the step before
    // Begins the step; false when there is nothing to do (its target is gone).
    virtual bool begin() { return true; }
    // Shows progress k (0..1, eased by the step itself); false when the target went meanwhile.
    virtual bool update(double k) { return true; }
  };

  explicit Tween(Node& owner);
  ~Tween() override;

  Signal<> finished;

  // The next step runs with the previous one.
  Tween& parallel();
  // From now on every step runs with the previous one (or, with false, after it).
  Tween& set_parallel(bool on = true);
  // The next step runs after everything before it, even in parallel mode.
  Tween& chain();
  // The easing of the property steps added after this call (Linear at first).
  Tween& set_ease(Ease e);
  // Runs the steps `rounds` times in all; 0 loops for ever. A round that takes no time ends the
  // frame's advance, so a tween of instant steps loops once a frame instead of hanging.
  Tween& set_loops(int rounds = 0);
  int loops_done() const { return loops_done_; }

  // Moves `target.*field` (a field of the target or of one of its bases) to `to` in `duration`
  // seconds.
  template <class T, class C, class V>
    requires std::is_base_of_v<Node, T> && std::is_base_of_v<C, T>
  Tween& tween_property(T& target, V C::*field, std::type_identity_t<V> to, double duration) {
    return tween_property(
        Ref<T>(&target), [field](T& t) -> V { return t.*field; }, [field](T& t, V v) { t.*field = v; }, to,
        duration);
  }
  // The same through a getter and a setter, on a target held by Ref.
  template <class T, class V>
    requires std::is_base_of_v<Node, T>
  Tween& tween_property(Ref<T> target, std::type_identity_t<std::function<V(T&)>> get,
                        std::type_identity_t<std::function<void(T&, V)>> set, V to, double duration) {
    auto s = std::make_unique<PropertyStep<T, V>>();
    s->target = target;
    s->get = std::move(get);
    s->set = std::move(set);
    s->to = to;
    s->ease = ease_;
    s->duration = duration;
    return add(std::move(s));
  }
  template <class T, class V>
    requires std::is_base_of_v<Node, T>
  Tween& tween_property(T& target, std::type_identity_t<std::function<V(T&)>> get,
                        std::type_identity_t<std::function<void(T&, V)>> set, V to, double duration) {
    return tween_property<T, V>(Ref<T>(&target), std::move(get), std::move(set), to, duration);
  }
  // Waits.
  Tween& tween_interval(double seconds);
  // Calls `fn` (the owner is alive whenever a tween runs).
  Tween& tween_callback(std::function<void()> fn);

  // Stops for good: no more changes and no `finished`; freed by the tree.
  void kill();
  bool is_running() const { return !killed_ && !done_; }
  bool is_finished() const { return done_; }
  const Ref<Node>& owner() const { return owner_; }
  size_t step_count() const { return steps_.size(); }

  // Advances by dt seconds of world time (the tree calls it).
  void advance(double dt);

 private:
  friend class TweenRunner;
  friend Tween& create_tween(Node& owner);
  template <class T, class V>
  struct PropertyStep : Step {
    Ref<T> target;
    std::function<V(T&)> get;
    std::function<void(T&, V)> set;
    V from{}, to{};
    Ease ease = Ease::Linear;
    bool begin() override {
      T* t = target.get();
      if (!t) return false;
      from = get(*t);
      return true;
    }
    bool update(double k) override {
      T* t = target.get();
      if (!t) return false;
      set(*t, k >= 1 ? to : tween_lerp(from, to, eased(k)));
      return true;
    }
    double eased(double k) const { return ::eng::ease(ease, k); }
  };
  struct IntervalStep : Step {};
  struct CallbackStep : Step {
    std::function<void()> fn;
    bool begin() override {
      if (fn) fn();
      return true;
    }
  };

  Tween& add(std::unique_ptr<Step> s);
  bool begin_group();

  Ref<Node> owner_;
  std::vector<std::unique_ptr<Step>> steps_;
  std::vector<double> step_end_;  // when each step ended, in its group's time; < 0 while it runs
  size_t group_ = 0, group_end_ = 0;  // the steps [group_, group_end_) run now
  bool group_started_ = false;
  double group_time_ = 0;
  bool next_parallel_ = false, all_parallel_ = false, next_chained_ = false;
  Ease ease_ = Ease::Linear;
  int loops_ = 1, loops_done_ = 0;
  bool killed_ = false, done_ = false;
  int64_t created_frame_ = -1;
};

// Creates a tween owned by `owner` (which should be in a tree: the tree of the owner advances it).
Tween& create_tween(Node& owner);
// Tweens a tree is running (finished and killed ones leave at its next frame).
size_t running_tween_count(const SceneTree& tree);

}  // namespace eng
