#include "engine/tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/tree.h"

namespace eng {
namespace {
// Sums of many frame times land a hair short of a step's duration.
constexpr double kEps = 1e-9;

GroupId runner_group() {
  static const GroupId g = intern_group("__tween_runner");
  return g;
}
}  // namespace

double ease(Ease e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InSine: return 1 - std::cos(t * std::numbers::pi / 2);
    case Ease::OutSine: return std::sin(t * std::numbers::pi / 2);
    case Ease::InOutSine: return (1 - std::cos(t * std::numbers::pi)) / 2;
  }
  return t;
}

// The tree's tweens: a processing node under the root (made with the first tween), so tweens move
// in the tree's processing pass like the animation players.
class TweenRunner final : public Node {
 public:
  TweenRunner() : Node("TweenRunner") {
    set_process(true);
    add_to_group(runner_group());
  }
  std::vector<std::unique_ptr<Tween>> tweens;

  void process(double dt) override {
    const int64_t frame = tree()->frame();
    // By index: a tween's callbacks may create tweens.
    for (size_t i = 0; i < tweens.size(); ++i) {
      Tween* t = tweens[i].get();
      if (!t->is_running()) continue;
      if (!t->owner()) {
        t->kill();
        continue;
      }
      if (t->created_frame_ == frame || !t->owner()->inside_tree()) continue;
      t->advance(dt);
    }
    std::erase_if(tweens, [](const std::unique_ptr<Tween>& t) { return !t->is_running(); });
  }

  size_t running() const {
    size_t n = 0;
    for (auto& t : tweens)
      if (t->is_running() && t->owner()) ++n;
    return n;
  }
};

Tween::Tween(Node& owner) : owner_(&owner) {}
Tween::~Tween() = default;

Tween& Tween::parallel() {
  next_parallel_ = true;
  return *this;
}

Tween& Tween::set_parallel(bool on) {
  all_parallel_ = on;
  return *this;
}

Tween& Tween::chain() {
  next_chained_ = true;
  next_parallel_ = false;
  return *this;
}

Tween& Tween::set_ease(Ease e) {
  ease_ = e;
  return *this;
}

Tween& Tween::set_loops(int rounds) {
  loops_ = std::max(0, rounds);
  return *this;
}

Tween& Tween::tween_interval(double seconds) {
  auto s = std::make_unique<IntervalStep>();
  s->duration = seconds;
  return add(std::move(s));
}

Tween& Tween::tween_callback(std::function<void()> fn) {
  auto s = std::make_unique<CallbackStep>();
  s->fn = std::move(fn);
  return add(std::move(s));
}

Tween& Tween::add(std::unique_ptr<Step> s) {
  s->duration = std::max(0.0, s->duration);
  s->with_previous = !steps_.empty() && (next_parallel_ || (all_parallel_ && !next_chained_));
  next_parallel_ = next_chained_ = false;
  steps_.push_back(std::move(s));
  step_end_.push_back(-1);
  return *this;
}

void Tween::kill() { killed_ = true; }

bool Tween::begin_group() {
  group_ = group_end_;
  if (group_ >= steps_.size()) return false;
  group_end_ = group_ + 1;
  while (group_end_ < steps_.size() && steps_[group_end_]->with_previous) ++group_end_;
  group_started_ = true;
  group_time_ = 0;
  for (size_t i = group_; i < group_end_ && !killed_; ++i)
    if (!steps_[i]->begin()) step_end_[i] = 0;  // its target is gone: nothing to do
  return true;
}

void Tween::advance(double dt) {
  double left = std::max(0.0, dt);
  double round_time = 0;  // time the steps of this round have taken so far
  while (!killed_ && !done_) {
    if (!group_started_ && !begin_group()) {
      ++loops_done_;
      const bool again = !steps_.empty() && (loops_ == 0 || loops_done_ < loops_);
      if (!again) {
        done_ = true;
        finished.emit();
        return;
      }
      // The next round starts from the first step; one that took no time waits for the next frame.
      group_ = group_end_ = 0;
      std::fill(step_end_.begin(), step_end_.end(), -1.0);
      if (round_time <= 0) return;
      round_time = 0;
      continue;
    }
    if (killed_) return;
    group_time_ += left;
    left = 0;
    bool all_done = true;
    double group_end_time = 0;
    for (size_t i = group_; i < group_end_; ++i) {
      Step& s = *steps_[i];
      double& end = step_end_[i];
      if (end < 0) {
        if (group_time_ + kEps >= s.duration) {
          end = s.duration;
          s.update(1);
        } else if (!s.update(group_time_ / s.duration)) {
          end = group_time_;  // the target went during the step: the step ends now
        } else {
          all_done = false;
          continue;
        }
      }
      group_end_time = std::max(group_end_time, end);
    }
    if (!all_done) return;
    // The time past the group's end goes on to the next group.
    left = std::max(0.0, group_time_ - group_end_time);
    round_time += group_end_time;
    group_started_ = false;
  }
}

Tween& create_tween(Node& owner) {
  SceneTree* tree = owner.tree() ? owner.tree() : SceneTree::current();
  assert(tree && "a tween needs a scene tree");
  if (!tree) {
    // Never advanced; kept only so the caller's reference stays good until the next such call.
    static std::unique_ptr<Tween> orphan;
    orphan = std::make_unique<Tween>(owner);
    orphan->kill();
    return *orphan;
  }
  auto* runner = static_cast<TweenRunner*>(tree->members(runner_group()).empty()
                                               ? nullptr
                                               : tree->members(runner_group()).front());
  if (!runner) runner = static_cast<TweenRunner*>(tree->add_singleton(std::make_unique<TweenRunner>()));
  auto t = std::make_unique<Tween>(owner);
  t->created_frame_ = tree->frame();
  Tween& ref = *t;
  runner->tweens.push_back(std::move(t));
  return ref;
}

size_t running_tween_count(const SceneTree& tree) {
  auto& m = tree.members(runner_group());
  return m.empty() ? 0 : static_cast<const TweenRunner*>(m.front())->running();
}

}  // namespace eng
