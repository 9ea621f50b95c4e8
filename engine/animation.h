// Animation clips: named timelines of keyframes that set properties of nodes (visibility, tint,
// position, scale, rotation, sprite frame, any value through a setter) and call functions at given
// times. An AnimationPlayer plays one clip at a time and says when a clip that does not loop ends.
//
// Starting:  play(name) of the clip already running lets it run on; of a clip that has ended (or
//            was stopped) starts it again from its beginning; of another clip switches to it at its
//            beginning. A started clip shows its state at time 0 at once, and first moves on the next
//            frame, so it ends `length` seconds of world time after it began.
// Tracks:    a track targets a node by a path relative to the player's parent ("" is the parent
//            itself) or by a Ref. Linear tracks set their value on every frame the clip moves;
//            step tracks (visibility, sprite frame, and any track made with Interp::Step) set a value
//            only when the play head passes its key, so a game that shows or hides the same node
//            between keys is not overridden. Method keys run once as the play head passes them (keys
//            at 0 as the clip starts, keys at the end before `animation_finished`).
// Targets:   missing targets (never there, or freed) are skipped; a clip keeps playing.
// Off screen: a player told to hold its looks off screen (set_hold_looks_offscreen) keeps its clock,
//            its method keys, its other tracks and `animation_finished` exactly as on screen, but while
//            its nearest placed (2D) ancestor stands outside the current camera's view it leaves the
//            look tracks (visibility, tint, a Sprite2D's frame, property tracks marked `look`) unset.
//            They catch up the moment that node comes into view, and also when the clip changes,
//            restarts, stops, pauses or ends: each linear one takes its value at the play head, each
//            step one the last key the play head passed meanwhile. So nothing but the picture of what
//            nobody sees waits. A player looks on every fourth frame (players take turns), and on the
//            very frame the view jumps; the margin around the view covers what moves meanwhile.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/signal.h"

namespace eng {

enum class TrackKind : uint8_t { Visible, Modulate, SelfModulate, Position, Scale, Rotation, Frame, Property, Method };
enum class Interp : uint8_t { Step, Linear };
using TrackValue = std::variant<bool, int, float, Vec2, Color>;

// Where a track points: a path relative to the player's parent, or a node held by Ref.
struct TrackTarget {
  std::string path;
  Ref<Node> ref;
  TrackTarget() = default;
  TrackTarget(const char* p) : path(p) {}
  TrackTarget(std::string p) : path(std::move(p)) {}
  TrackTarget(std::string_view p) : path(p) {}
  TrackTarget(Node* n) : ref(n) {}
  template <class T>
    requires std::is_base_of_v<Node, T>
  TrackTarget(Ref<T> r) : ref(r) {}
};

struct Track {
  struct Key {
    double time;
    TrackValue value;
  };
  struct Call {
    double time;
    std::function<void(Node&)> fn;  // gets the track's target
  };

  TrackKind kind = TrackKind::Property;
  TrackTarget target;
  Interp interp = Interp::Linear;
  std::vector<Key> keys;    // by time (add_animation sorts them)
  std::vector<Call> calls;  // method tracks
  std::function<void(Node&, const TrackValue&)> setter;  // property tracks
  bool look = false;  // a property track that changes only how things look (see "Off screen")

  // Builders. Values: visible bool; modulate, self_modulate Color; position, scale Vec2; rotation
  // float (radians); frame int (the target is a Sprite2D or an AnimatedSprite2D).
  static Track visible(TrackTarget t, std::vector<std::pair<double, bool>> keys);
  static Track modulate(TrackTarget t, std::vector<std::pair<double, Color>> keys, Interp i = Interp::Linear);
  static Track self_modulate(TrackTarget t, std::vector<std::pair<double, Color>> keys, Interp i = Interp::Linear);
  static Track position(TrackTarget t, std::vector<std::pair<double, Vec2>> keys, Interp i = Interp::Linear);
  static Track scale(TrackTarget t, std::vector<std::pair<double, Vec2>> keys, Interp i = Interp::Linear);
  static Track rotation(TrackTarget t, std::vector<std::pair<double, float>> keys, Interp i = Interp::Linear);
  static Track frame(TrackTarget t, std::vector<std::pair<double, int>> keys);
  // Calls at times, each given the target (the player's parent when no target is named).
  static Track method(std::vector<std::pair<double, std::function<void(Node&)>>> calls);
  static Track method(TrackTarget t, std::vector<std::pair<double, std::function<void(Node&)>>> calls);
  // Any value through a setter; V is bool, int, float, Vec2 or Color (bool and int always step).
  template <class V, class T = Node>
  static Track property(TrackTarget t, std::type_identity_t<std::function<void(T&, V)>> set,
                        std::vector<std::pair<double, V>> keys, Interp i = Interp::Linear) {
    Track tr;
    tr.kind = TrackKind::Property;
    tr.target = std::move(t);
    tr.interp = i;
    for (auto& [time, v] : keys) tr.keys.push_back({time, TrackValue(v)});
    tr.setter = [set = std::move(set)](Node& n, const TrackValue& v) {
      if (auto* typed = dynamic_cast<T*>(&n)) set(*typed, std::get<V>(v));
    };
    return tr;
  }
  // The same for a property that changes only how things look (a sprite's mirroring).
  template <class V, class T = Node>
  static Track look_property(TrackTarget t, std::type_identity_t<std::function<void(T&, V)>> set,
                             std::vector<std::pair<double, V>> keys, Interp i = Interp::Linear) {
    Track tr = property<V, T>(std::move(t), std::move(set), std::move(keys), i);
    tr.look = true;
    return tr;
  }

  // The value at `time` (keys clamp at both ends; step tracks hold the last key passed). false
  // when the track has no key at or before `time` and steps, or has no keys.
  bool value_at(double time, TrackValue& out) const;
};

struct Animation {
  std::string name;
  double length = 1;
  bool loop = false;
  std::vector<Track> tracks;
};

// Clips made once and shared whole by many players (every unit of a kind plays the same ones): a
// player given the list holds it as it is, and copies it only if a clip is added to it later.
class AnimationLibrary {
 public:
  using Clips = std::vector<std::shared_ptr<const Animation>>;
  // The clips in order, each with its keys sorted; of two of one name the later one stays.
  static std::shared_ptr<const AnimationLibrary> make(Clips clips);
  const Clips& clips() const { return clips_; }

 private:
  AnimationLibrary() = default;
  friend class AnimationPlayer;
  Clips clips_;
};

class AnimationPlayer : public Node {
 private:
  // Per track of the current clip: its target, found as the clip starts, and what kind it is.
  struct Bound {
    Ref<Node> target;
    bool steps = false;  // sets its value as the play head passes a key
    bool look = false;   // changes only how things look: waits off screen
  };
  // The tracks of the current clip as bound, and which kinds of them it has: a frame where none of
  // the kinds that would run is there (the looks of a clip nobody sees) reads no track at all.
  struct Bindings {
    std::vector<Bound> tracks;
    bool calls = false;        // method tracks
    bool values = false;       // tracks set on every frame, other than looks
    bool look_values = false;  // looks set on every frame
    bool steps = false;        // tracks set as keys pass, other than looks
    bool look_steps = false;   // looks set as keys pass
    void clear() {  // keeps the list's room: a player restarts its clips all the time
      tracks.clear();
      calls = values = look_values = steps = look_steps = false;
    }
    void add(const Track& t, Bound b);
  };
  // What a frame reads of a playing player comes first, in the two cache lines after the node's own
  // fields: a full world runs thousands of players a frame, most of them off screen, and each line
  // read is a wait on the memory.
  double position_ = 0;
  const Animation* clip_ = nullptr;  // clips()[current_], read on every frame without the list
  int64_t started_frame_ = -1;
  int current_ = -1;
  uint32_t play_serial_ = 0;  // bumps whenever the playing clip changes or restarts
  bool playing_ = false;
  bool paused_ = false;
  bool hold_offscreen_ = false;
  bool looks_held_ = false;     // off screen now: look tracks are not applied
  bool looks_pending_ = false;  // look keys passed (or values moved) since they were last applied
  Bindings bound_;              // per track of the current clip

 public:
  double speed_scale = 1;  // 0 holds the clip; below 0 is taken as 0
  // World units around the camera's view within which the animated node still counts as seen.
  float onscreen_margin = 96;

  explicit AnimationPlayer(NodeName name = "AnimationPlayer");

  // Takes a shared list of clips in place of the clips it holds (a running clip stops).
  void use_library(std::shared_ptr<const AnimationLibrary> lib);

  // Adds a clip, replacing one of the same name (a running one stops). A shared clip may serve many
  // players: its tracks name their targets by path and its calls get their target passed in.
  void add_animation(Animation a);
  void add_animation(std::shared_ptr<const Animation> a);
  bool has_animation(std::string_view name) const;
  const Animation* get_animation(std::string_view name) const;
  std::vector<std::string> animation_names() const;

  void play(std::string_view name);
  // Stops and goes back to the beginning; properties keep what the clip last set.
  void stop();
  // Holds the play head; play() of the same clip continues from it.
  void pause();
  // Moves the play head and shows the clip's state there (no method keys run).
  void seek(double time);

  bool is_playing() const { return playing_; }
  // The clip that is playing, "" when none is.
  const std::string& current_animation() const;
  // The clip last played (also once it has ended or was stopped).
  const std::string& assigned_animation() const;
  double current_position() const { return position_; }
  double current_length() const;

  std::string autoplay;  // played as the player starts up, when set

  // Off screen the look tracks wait (see "Off screen" above); turning it off catches them up.
  void set_hold_looks_offscreen(bool on);
  bool holds_looks_offscreen() const { return hold_offscreen_; }
  // Whether the look tracks are waiting now.
  bool looks_waiting() const { return looks_held_; }

  // A clip that does not loop reached its end; carries the clip's name.
  Signal<std::string> animation_finished;

  void enter_tree() override;
  void ready() override;
  void process(double dt) override;

 private:
  int index_of(std::string_view name) const;
  const Animation* current() const;
  // The one way the current clip changes (-1: none), so that `clip_` always stands for it.
  void set_current(int i);
  bool shortcuts() const;  // the tree's
  Node* resolve(size_t track);
  void resolve_all();
  void apply_values(double time, bool steps_too);
  // Runs step keys and calls with times in (from, to]; with `from_start` also those at `from`.
  void pass(double from, double to, bool from_start);
  void start_from_beginning();
  // Off screen: whether the animated node is in view now, and the catching up of the looks.
  void watch_screen(bool now);  // `now`: whatever this player's turn
  const Node* placed_ancestor() const;
  void hold_looks_from(double from, bool from_start);
  void catch_up_looks();

  // The clips: a shared list, or one of the player's own once a clip was added to it.
  const AnimationLibrary::Clips& clips() const;
  AnimationLibrary::Clips& own_clips();
  std::shared_ptr<const AnimationLibrary> lib_;
  bool lib_own_ = false;  // lib_ was made by this player alone, for its own clips
  bool pending_from_start_ = false;
  int pending_wraps_ = 0;    // times a looping clip went round meanwhile (counted to 2)
  double pending_from_ = 0;  // the play head when the looks were last applied
};

}  // namespace eng
