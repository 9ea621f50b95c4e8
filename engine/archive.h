// Saved fields, listed once per class and used both ways:
//
//   struct Wall {
//     int hit_points = 100;
//     std::string owner;
//     Vec2 anchor;
//     void fields(FieldArchive& ar) {
//       ar.field("hit_points", hit_points);
//       ar.field("owner", owner);
//       ar.field("anchor", anchor);
//     }
//   };
//
// A node whose kind is known only at run time lists its fields through a function instead:
// ar.object("fields", [&](FieldArchive& sub) { node.fields(sub); }), and a scene's nodes go through
// ar.objects("nodes", count, [&](size_t i, FieldArchive& sub) { ... }).
//
// Saving writes each field under its key. Loading reads them back, and a key that is absent, holds a
// value of the wrong kind, a number out of range or a NaN/infinite real leaves the field at the value
// it had: the start value of a freshly made object (a text longer than 64 KiB counts as out of
// range). So a save from an older build (fewer fields) or a damaged one loads as far as it can and
// never puts a wrong value in place. A list or map is taken whole or not at all. What the kinds alone
// cannot tell (a health of -50, a realm that does not exist) each class checks itself with
// require() in its saved-field function; a failed check refuses the whole file. Saving asks the same
// of the live values: a check that fails, or a value its load would not take (a text past the
// length, a NaN, an enum out of its range, a list past its bound), marks the snapshot damaged, and a
// damaged snapshot is never written, so a save never writes what its own load turns away.
//
// Two carriers, the same field lists: a json object (saver(json&) / loader(const json&)), handy for
// small records and tests; or CBOR bytes directly (saver(CborWriter&) / loader(CborItem)), which
// builds no tree in between and is what a whole world goes through (several times faster). The
// forms are the same either way, so bytes written by one read back through the other:
// numbers and bools as themselves; Vec2 [x, y]; Vec2i [x, y]; Color [r, g, b, a]; Rect2 [x, y, w, h];
// std::vector<Vec2> flat [x0, y0, x1, y1, ...]; enums as their number; nested objects (any class with
// `void fields(FieldArchive&)`) as maps; lists as arrays; maps with text keys as maps.
//
// A snapshot (FieldArchive::snapshot) is CBOR written at once, save for the values a class hands to
// later(): those hold what they need (shared, never changed again) and are written into their places
// by finish_cbor, on whatever thread finishes the file. A save thus takes the live world within a
// frame and leaves the long values (the life logs) to the writer.
#pragma once
#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/cbor.h"
#include "engine/math.h"

namespace eng {

class FieldArchive;

// Texts that many objects of one file share, each kept once in it (the life logs' common lines).
// Saving: `add` gives a text its number, and whoever writes the file writes `texts` after the
// objects (views of texts that must live until then). Loading: the file's texts, read before the
// objects. `generation` is new for every save, for callers that mark their own texts as numbered.
struct SharedTexts {
  std::vector<std::string_view> texts;
  std::vector<std::string> owned;  // loading: the file's own copies, which `texts` views
  uint32_t generation = 0;
  uint32_t add(std::string_view t) {
    texts.push_back(t);
    return static_cast<uint32_t>(texts.size() - 1);
  }
};

// A saved value whose bytes are made after the rest (see FieldArchive::later): it holds what it
// needs, taken from the live world and never changed by it afterwards, and writes one CBOR value,
// numbering its texts among the file's shared texts.
using LaterValue = std::function<void(CborWriter&, SharedTexts&)>;

// What several later values of one snapshot share (say, one list of handles for all of them instead
// of one list each), kept as long as the snapshot and let go of with it.
struct LaterHold {
  virtual ~LaterHold() = default;
};

// What a snapshot left for later: each value with its place in the snapshot's bytes, in order, and
// what they share.
struct LaterValues {
  std::vector<std::pair<size_t, LaterValue>> at;
  std::vector<std::unique_ptr<LaterHold>> holds;
  // This snapshot's hold of kind H, made on first use.
  template <class H>
  H& hold() {
    for (auto& h : holds)
      if (auto* p = dynamic_cast<H*>(h.get())) return *p;
    return static_cast<H&>(*holds.emplace_back(std::make_unique<H>()));
  }
  // The one value (its index in `at`) made after all the others though it stands before some of
  // them: a table that they fill (the shared texts), placed where a reader wants it first.
  size_t made_last = static_cast<size_t>(-1);
};

// The finished CBOR of a snapshot: `bytes` with each later value written at its place, in order, all
// numbering into `texts`. Runs anywhere (the writer's thread): it reads only what the values hold.
std::string finish_cbor(std::string_view bytes, const LaterValues& later, SharedTexts& texts);

// What an archive and every archive nested in it share: what a load met, the file's shared texts, and
// while taking a snapshot the values left for later.
struct LoadTally {
  int refused = 0;     // fields present but not taken
  std::string damage;  // the first check that failed (FieldArchive::require); empty while none did
  SharedTexts* texts = nullptr;
  LaterValues* later = nullptr;
};

// A class that lists its saved fields.
template <class T>
concept HasFields = requires(T& t, FieldArchive& ar) { t.fields(ar); };

// ---- one value slot of each carrier ------------------------------------------------------------
// The codecs below are written once against these; each carrier provides the same members.

// Saving, a value its load would not take (a text past the codec's length, a real that is no
// number, an enum outside its range) marks the snapshot damaged, as require() does, under the key of
// the field it stands in (the key of the innermost field or map entry). The value is still written:
// the damaged snapshot is never used.
inline void refuse_saved(LoadTally* ctx, std::string_view key, std::string_view what) {
  if (ctx && ctx->damage.empty()) ctx->damage = std::string(key) + ": " + std::string(what);
}
inline constexpr std::string_view kSavedNotANumber = "a real that is not a number";

struct JsonSlotOut {
  json& j;
  LoadTally* ctx = nullptr;
  std::string_view key;
  void refuse(std::string_view what) { refuse_saved(ctx, key, what); }
  void boolean(bool b) { j = b; }
  void integer(int64_t v) { j = v; }
  void unsigned_integer(uint64_t v) { j = v; }
  void real(double d) {
    if (!std::isfinite(d)) [[unlikely]] refuse(kSavedNotANumber);
    j = d;
  }
  void text(std::string_view s) { j = std::string(s); }
  void raw(const json& v) { j = v; }
  struct Array {
    json::array_t& a;
    LoadTally* ctx;
    std::string_view key;
    JsonSlotOut next() { return {a.emplace_back(), ctx, key}; }
  };
  Array array(size_t n) {
    j = json::array();
    auto& a = *j.get_ptr<json::array_t*>();
    a.reserve(n);
    return {a, ctx, key};
  }
  struct Map {
    json::object_t& o;
    LoadTally* ctx;
    JsonSlotOut entry(std::string_view k) { return {o.emplace_hint(o.end(), std::string(k), json())->second, ctx, k}; }
  };
  Map map(size_t) {
    j = json::object();
    return {*j.get_ptr<json::object_t*>(), ctx};
  }
  template <class F>
  void object(F&& fill);
};

struct CborSlotOut {
  CborWriter& w;
  LoadTally* ctx = nullptr;
  std::string_view key;
  void refuse(std::string_view what) { refuse_saved(ctx, key, what); }
  void boolean(bool b) { w.boolean(b); }
  void integer(int64_t v) { w.integer(v); }
  void unsigned_integer(uint64_t v) { w.unsigned_integer(v); }
  void real(double d) {
    if (!std::isfinite(d)) [[unlikely]] refuse(kSavedNotANumber);
    w.real(d);
  }
  void text(std::string_view s) { w.text(s); }
  void raw(const json& v) { w.value(v); }
  struct Array {
    CborWriter& w;
    LoadTally* ctx;
    std::string_view key;
    CborSlotOut next() { return {w, ctx, key}; }
  };
  Array array(size_t n) {
    w.array(n);
    return {w, ctx, key};
  }
  struct Map {
    CborWriter& w;
    LoadTally* ctx;
    CborSlotOut entry(std::string_view k) {
      w.text(k);
      return {w, ctx, k};
    }
  };
  Map map(size_t n) {
    w.map(n);
    return {w, ctx};
  }
  template <class F>
  void object(F&& fill);
};

struct JsonSlotIn {
  const json& j;
  bool get_bool(bool& v) const {
    if (!j.is_boolean()) return false;
    v = *j.get_ptr<const json::boolean_t*>();
    return true;
  }
  bool get_unsigned(uint64_t& v) const {
    if (j.is_number_unsigned()) v = *j.get_ptr<const json::number_unsigned_t*>();
    else if (j.is_number_integer() && *j.get_ptr<const json::number_integer_t*>() >= 0)
      v = static_cast<uint64_t>(*j.get_ptr<const json::number_integer_t*>());
    else return false;
    return true;
  }
  bool get_signed(int64_t& v) const {  // any whole number that fits int64
    if (j.is_number_unsigned()) {
      auto u = *j.get_ptr<const json::number_unsigned_t*>();
      if (!std::in_range<int64_t>(u)) return false;
      v = static_cast<int64_t>(u);
    } else if (j.is_number_integer()) {
      v = *j.get_ptr<const json::number_integer_t*>();
    } else {
      return false;
    }
    return true;
  }
  bool get_real(double& v) const {  // reals only, not whole numbers
    if (!j.is_number_float()) return false;
    v = *j.get_ptr<const json::number_float_t*>();
    return true;
  }
  bool get_text(std::string_view& v) const {
    const auto* s = j.get_ptr<const json::string_t*>();
    if (!s) return false;
    v = *s;
    return true;
  }
  json to_json() const { return j; }
  bool is_object() const { return j.is_object(); }
  // The elements of a list or the entries of a map; false for anything else.
  bool count(size_t& n) const {
    if (!j.is_array() && !j.is_object()) return false;
    n = j.size();
    return true;
  }
  struct Array {
    const json* it = nullptr;
    size_t size = 0;
    JsonSlotIn next() { return {*it++}; }
  };
  bool array(Array& a) const {
    const auto* arr = j.get_ptr<const json::array_t*>();
    if (!arr) return false;
    a = {arr->data(), arr->size()};
    return true;
  }
  // fn(std::string_view key, JsonSlotIn value) -> bool, for each entry; false when not a map or fn
  // said no.
  template <class F>
  bool each_entry(F&& fn) const {
    const auto* o = j.get_ptr<const json::object_t*>();
    if (!o) return false;
    for (const auto& [k, v] : *o)
      if (!fn(std::string_view(k), JsonSlotIn{v})) return false;
    return true;
  }
  template <class F>
  bool object(F&& fill, LoadTally& refused) const;
};

struct CborSlotIn {
  CborItem it;
  CborItem* after = nullptr;  // where a value read in one pass says the item after it starts
  bool get_bool(bool& v) const {
    switch (it.kind()) {
      case CborItem::Kind::False: v = false; return true;
      case CborItem::Kind::True: v = true; return true;
      default: return false;
    }
  }
  bool get_unsigned(uint64_t& v) const { return it.get_unsigned(v); }
  bool get_signed(int64_t& v) const {
    uint64_t u;
    if (it.get_unsigned(u)) {
      if (!std::in_range<int64_t>(u)) return false;
      v = static_cast<int64_t>(u);
      return true;
    }
    return it.get_negative(v);
  }
  bool get_real(double& v) const { return it.get_real(v); }
  bool get_text(std::string_view& v) const { return it.get_text(v); }
  json to_json() const { return it.to_json(); }
  bool is_object() const { return it.kind() == CborItem::Kind::Map; }
  bool count(size_t& n) const {
    CborItem first;
    bool open = false;
    if (it.get_array(first, n)) return true;
    if (!it.get_map(first, n, open)) return false;
    if (open)
      for (CborItem k = first; k.valid() && !k.at_break(); k = k.next().next()) ++n;
    return true;
  }
  struct Array {
    CborItem it;
    size_t size = 0;
    CborSlotIn next() {
      CborSlotIn here{it};
      it = it.next();
      return here;
    }
  };
  bool array(Array& a) const { return it.get_array(a.it, a.size); }
  template <class F>
  bool each_entry(F&& fn) const {
    CborItem k;
    size_t n;
    bool open;
    if (!it.get_map(k, n, open)) return false;
    for (size_t i = 0; open ? !k.at_break() && k.valid() : i < n; ++i) {
      std::string_view key;
      CborItem v = k.next();
      if (!k.get_text(key) || !fn(key, CborSlotIn{v})) return false;
      k = v.next();
    }
    return true;
  }
  template <class F>
  bool object(F&& fill, LoadTally& refused) const;
};

// How one kind of value is written and read. `load` changes `v` only when it returns true;
// `refused` counts the fields inside nested objects that were present but not taken.
template <class T, class = void>
struct FieldCodec {};

template <class T>
concept Archivable = requires(T& v, JsonSlotOut out, JsonSlotIn in, LoadTally& refused) {
  FieldCodec<T>::save(v, out);
  { FieldCodec<T>::load(in, v, refused) } -> std::same_as<bool>;
};

// ---- the archive --------------------------------------------------------------------------------

class FieldArchive {
 public:
  enum class Mode { Save, Load };

  // Writes into `out`, which becomes an empty object first.
  static FieldArchive saver(json& out) {
    out = json::object();
    return FieldArchive(Carrier::JsonOut, nullptr, out.get_ptr<json::object_t*>(), nullptr, nullptr, {});
  }
  // Reads from `in` (which must outlive the archive); anything but an object reads as no keys.
  static FieldArchive loader(const json& in) {
    return FieldArchive(Carrier::JsonIn, nullptr, nullptr, nullptr, in.get_ptr<const json::object_t*>(), {});
  }
  // Writes a CBOR map of the fields; the map is closed when the archive goes out of scope.
  static FieldArchive saver(CborWriter& out) {
    out.begin_map();
    return FieldArchive(Carrier::CborOut, nullptr, nullptr, &out, nullptr, {});
  }
  // Reads from a CBOR item inside bytes that passed check_cbor (which must outlive the archive);
  // anything but a map reads as no keys.
  static FieldArchive loader(CborItem in) { return FieldArchive(Carrier::CborIn, nullptr, nullptr, nullptr, nullptr, in); }
  // The same two with the file's shared texts, which this archive and all nested in it offer.
  static FieldArchive saver(CborWriter& out, SharedTexts* texts) {
    out.begin_map();
    return FieldArchive(Carrier::CborOut, nullptr, nullptr, &out, nullptr, {}, texts);
  }
  static FieldArchive loader(CborItem in, SharedTexts* texts) {
    return FieldArchive(Carrier::CborIn, nullptr, nullptr, nullptr, nullptr, in, texts);
  }
  // A snapshot: the fields as CBOR in `out`, save that each value given to later() is left in
  // `later` at its place, to be written by finish_cbor (off the main thread, say).
  static FieldArchive snapshot(CborWriter& out, LaterValues& later) {
    out.begin_map();
    return FieldArchive(Carrier::CborOut, nullptr, nullptr, &out, nullptr, {}, nullptr, &later);
  }
  SharedTexts* shared_texts() const { return tally_->texts; }
  // Taking a snapshot: what it leaves for later (for a value to share a hold with others); null on
  // any other archive.
  LaterValues* later_values() const { return carrier_ == Carrier::CborOut ? tally_->later : nullptr; }
  // Saving into a file with shared texts (a snapshot, or CBOR with shared texts): `write` makes the
  // value of `key`, numbering its texts among the file's; in a snapshot it runs when the snapshot is
  // finished, otherwise at once. False, with nothing written, on any other archive: the caller
  // writes its value as a plain field instead.
  bool later(std::string_view key, LaterValue write);
  // The same, but made after every other value of the snapshot, those listed after it included (the
  // table of the texts that they number, listed before them so that a load reads it first). Only a
  // snapshot takes it, once: false, with nothing written, on any other archive.
  bool later_made_last(std::string_view key, LaterValue write);

  // Not copied or moved: it may point at its own counter. saver() and loader() return it in place.
  FieldArchive(const FieldArchive&) = delete;
  FieldArchive& operator=(const FieldArchive&) = delete;
  ~FieldArchive() {
    if (carrier_ == Carrier::CborOut) cout_->end_map();
  }

  Mode mode() const { return saving() ? Mode::Save : Mode::Load; }
  bool saving() const { return carrier_ == Carrier::JsonOut || carrier_ == Carrier::CborOut; }
  bool loading() const { return !saving(); }
  // While loading: fields present but not taken (wrong kind, out of range, not finite), nested
  // objects included; and fields absent from the input, at this level only.
  int refused() const { return tally_->refused; }
  int missing() const { return missing_; }

  // The class's own check of what it loaded, written in its saved-field function right after the
  // fields it checks:
  //
  //   ar.field("血量", 血量);
  //   ar.field("最大血量", 最大血量);
  //   ar.require(最大血量 > 0 && 血量 <= 最大血量, "血量");
  //
  // While loading, a false `ok` marks the record damaged: the object it belongs to, and the file
  // with it, is refused (a value the game never writes means the file is not what the game wrote).
  // A value the class can mend instead it simply mends there (a clamp, a default). Saving, the same
  // check runs on the live values and marks the snapshot damaged alike: a save that would write what
  // its load refuses is not written (the same rule both ways, so the two can never drift apart).
  void require(bool ok, std::string_view what) {
    if (!ok && tally_->damage.empty()) tally_->damage = what.empty() ? "a saved field" : std::string(what);
  }
  bool damaged() const { return !tally_->damage.empty(); }
  // Loading CBOR: whether this map names one key twice, which marks the record damaged (a map read
  // out of the order it was written in is checked so anyway).
  bool names_a_key_twice();
  const std::string& damage() const { return tally_->damage; }

  // A number or point that must be what the game makes: loading, a value that is there but is not a
  // finite number within [lo, hi] (or a point within `area`) marks the record damaged, as require()
  // does, instead of leaving the start value in its place. Speeds, distances, timers and places go
  // through these: a NaN or a far-off value there would carry the object out of the world.
  template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  void field_in(std::string_view key, T& v, T lo, T hi) {
    const int before = refused();
    field(key, v);
    require(refused() == before && v >= lo && v <= hi, key);
  }
  void field_in(std::string_view key, Vec2& v, const Rect2& area) {
    const int before = refused();
    field(key, v);
    require(refused() == before && area.has_point(v), key);
  }
  // A field whose start value makes the object anew (an 已初始化: false runs its birth again, with
  // fresh rolls): loading, a value that is there but of another kind marks the record damaged, as a
  // value the game never writes, rather than leave the start value and have the object born twice.
  // A field that is not there at all (an older save) keeps its start value, as every field does.
  template <class T>
  void field_exact(std::string_view key, T& v) {
    const int before = refused();
    field(key, v);
    require(refused() == before, key);
  }

  void field(std::string_view key, bool& v);
  void field(std::string_view key, int& v);
  void field(std::string_view key, int64_t& v);
  void field(std::string_view key, float& v);
  void field(std::string_view key, double& v);
  void field(std::string_view key, std::string& v);
  void field(std::string_view key, Vec2& v);
  void field(std::string_view key, Vec2i& v);
  void field(std::string_view key, Color& v);
  void field(std::string_view key, Rect2& v);
  void field(std::string_view key, std::vector<std::string>& v);
  void field(std::string_view key, std::vector<int>& v);
  void field(std::string_view key, std::vector<float>& v);
  void field(std::string_view key, std::vector<Vec2>& v);
  // A list the game keeps to at most `most` elements (a log of so many lines, the groups one object
  // joins): loading, a longer one marks the record damaged ("<key>: list too long") before any room
  // is made for it; a shorter one is read as the plain field is.
  void field(std::string_view key, std::vector<std::string>& v, size_t most) { io_upto(key, v, most); }
  void field(std::string_view key, std::vector<int>& v, size_t most) { io_upto(key, v, most); }
  // Any json value, kept as it is (a missing key still leaves `v` alone).
  void field(std::string_view key, json& v);
  // A text written from a view (no copy to make); on load a view into the archive's input, which
  // must outlive it.
  void field(std::string_view key, std::string_view& v);

  // An enum, saved as its number; on load only a number from `lowest` to `highest` is taken.
  template <class E>
    requires std::is_enum_v<E>
  void field(std::string_view key, E& v, E lowest, E highest) {
    field(key, v, [&](E e) { return e >= lowest && e <= highest; });
  }
  // An enum whose valid values are told by `valid` (for enums with gaps).
  template <class E, class Valid>
    requires std::is_enum_v<E> && std::predicate<Valid&, E>
  void field(std::string_view key, E& v, Valid&& valid);

  // A nested object with its own fields(); on load its fields are read one by one into `obj` as it is.
  template <HasFields T>
  void object(std::string_view key, T& obj) { io(key, obj); }
  // A nested object whose fields a function lists, for objects known only at run time (a node of
  // some kind). On load `fill` runs only when the key holds an object; returns whether it ran.
  template <class F>
    requires std::invocable<F&, FieldArchive&>
  bool object(std::string_view key, F&& fill);
  // A list of any value that can be a field, nested objects included. On load each element starts as
  // a default-made T.
  template <Archivable T>
  void list(std::string_view key, std::vector<T>& v) { io(key, v); }
  // The same, of at most `most` elements (as field above).
  template <Archivable T>
  void list(std::string_view key, std::vector<T>& v, size_t most) { io_upto(key, v, most); }
  // A list of objects listed by a function: on save `count` of them, fill(i, sub) for each; on load
  // fill(i, sub) for each object in the list, and a list holding anything but objects is refused
  // whole. Returns how many objects were filled.
  template <class F>
    requires std::invocable<F&, size_t, FieldArchive&>
  size_t objects(std::string_view key, size_t count, F&& fill);
  // Loading CBOR, for objects read apart (on several threads): the objects of the list `key`, each
  // to be read by an archive of its own, loader(item, shared_texts()), whose tally joins this one's
  // by take_tally. A list holding anything but objects is refused whole, as objects() refuses it.
  // False where nothing was found: no such list, a refused one, or an archive that reads json.
  // A list of more than `most` objects marks the record damaged ("<key>: list too long") and is not
  // gone through.
  bool object_items(std::string_view key, std::vector<CborItem>& out, size_t most = static_cast<size_t>(-1));
  bool reads_cbor() const { return carrier_ == Carrier::CborIn; }
  // Loading CBOR: the value of `key` as it stands in the bytes, to be read apart (on another thread,
  // say); an invalid item where there is none or on an archive that reads json.
  CborItem item(std::string_view key) { return carrier_ == Carrier::CborIn ? find_cbor(key) : CborItem{}; }
  // What another archive refused (`refused` fields of it) and its damage, as if read by this one.
  void take_tally(int refused, const std::string& damage) {
    tally_->refused += refused;
    require(damage.empty(), damage);
  }
  // A map from text to any value that can be a field.
  template <Archivable T>
  void map(std::string_view key, std::map<std::string, T>& m) { io(key, m); }
  // The same, of at most `most` entries (as field above).
  template <Archivable T>
  void map(std::string_view key, std::map<std::string, T>& m, size_t most) { io_upto(key, m, most); }
  // Saving only: the same map written from `count` entries that are elsewhere, in key order, without
  // a copy of them: entry(i) gives the i-th as std::pair<std::string_view, T*>.
  template <Archivable T, class F>
    requires std::invocable<F&, size_t>
  void map_entries(std::string_view key, size_t count, F&& entry) {
    if (!saving()) return;
    visit_out(key, [&](auto out) {
      auto o = out.map(count);
      for (size_t i = 0; i < count; ++i) {
        const std::pair<std::string_view, T*> e = entry(i);
        FieldCodec<T>::save(*e.second, o.entry(e.first));
      }
    });
  }

 private:
  friend struct JsonSlotOut;
  friend struct CborSlotOut;
  friend struct JsonSlotIn;
  friend struct CborSlotIn;
  enum class Carrier : uint8_t { JsonOut, CborOut, JsonIn, CborIn };
  struct Entry {
    std::string_view key;
    CborItem value;
  };

  FieldArchive(Carrier c, LoadTally* shared, json::object_t* jout, CborWriter* cout, const json::object_t* jin,
               CborItem cin, SharedTexts* texts = nullptr, LaterValues* later = nullptr)
      : carrier_(c), jout_(jout), cout_(cout), jin_(jin), tally_(shared ? shared : &own_tally_) {
    if (!shared) own_tally_.texts = texts, own_tally_.later = later;
    if (c == Carrier::CborIn) start_reading(cin);
  }
  void start_reading(CborItem map);

  const json* find_json(std::string_view key) {
    if (jin_) {
      auto it = jin_->find(key);
      if (it != jin_->end()) return &it->second;
    }
    ++missing_;
    return nullptr;
  }
  // Fields are read back in the order they were written, so the next pair of the map is nearly
  // always the one asked for: it is taken without any index, and a value is passed over only once.
  // The first field asked out of order (an older save, a map written from json) indexes the whole
  // map by key, and the rest of the object is looked up there.
  CborItem find_cbor(std::string_view key) {
    if (entries_.empty() && !indexed_) {
      if (pending_) {
        next_key_ = pending_value_.next();
        pending_ = false;
      }
      if (open_ ? !next_key_.at_break() && next_key_.valid() : left_ > 0) {
        std::string_view k;
        if (next_key_.get_text(k) && k == key) {
          pending_value_ = next_key_.next();
          pending_ = true;
          if (!open_) --left_;
          return pending_value_;
        }
      }
    }
    return find_cbor_indexed(key);
  }
  CborItem find_cbor_indexed(std::string_view key);
  void index_cbor();

  // Calls out(slot) with the slot that `key` is written to.
  template <class Out>
  void visit_out(std::string_view key, Out&& out) {
    if (carrier_ == Carrier::JsonOut) {
      out(JsonSlotOut{(*jout_)[std::string(key)], tally_, key});
    } else {
      cout_->text(key);
      out(CborSlotOut{*cout_, tally_, key});
    }
  }
  // Calls in(slot) when `key` is present, counting a false return as a refusal.
  template <class In>
  void visit_in(std::string_view key, In&& in) {
    if (carrier_ == Carrier::JsonIn) {
      if (const json* j = find_json(key))
        if (!in(JsonSlotIn{*j})) ++tally_->refused;
    } else if (CborItem c = find_cbor(key); c.valid()) {
      CborItem after;
      if (!in(CborSlotIn{c, &after})) ++tally_->refused;
      else if (after.valid() && pending_ && pending_value_.begin() == c.begin()) {
        // The value was read to its end (a long list of numbers): the next field starts there, and
        // finding it does not pass over the value again.
        next_key_ = after;
        pending_ = false;
      }
    }
  }
  template <class T>
  void io(std::string_view key, T& v) {
    if (saving()) visit_out(key, [&](auto out) { FieldCodec<T>::save(v, out); });
    else visit_in(key, [&](auto in) { return FieldCodec<T>::load(in, v, *tally_); });
  }
  // A list or map of at most `most` elements: counted before it is read; saving, a longer one marks
  // the snapshot damaged alike (its load would refuse it).
  template <class T>
  void io_upto(std::string_view key, T& v, size_t most) {
    if (saving()) {
      if (v.size() > most) require(false, std::string(key) + ": list too long");
      return io(key, v);
    }
    visit_in(key, [&](auto in) {
      size_t n = 0;
      if (in.count(n) && n > most) {
        require(false, std::string(key) + ": list too long");
        return true;  // not a value of the wrong kind: the record is damaged instead
      }
      return FieldCodec<T>::load(in, v, *tally_);
    });
  }

  Carrier carrier_;
  json::object_t* jout_ = nullptr;
  CborWriter* cout_ = nullptr;
  const json::object_t* jin_ = nullptr;
  // Reading CBOR: the map's first key, the in-order position, and the index once one is needed.
  CborItem first_key_, next_key_, pending_value_;
  size_t pairs_ = 0, left_ = 0;  // of a definite map: all its pairs, and those not yet passed
  bool open_ = false, pending_ = false, indexed_ = false, repeats_ = false;
  std::vector<Entry> entries_;    // every pair, once indexed
  std::vector<uint32_t> sorted_;  // entries_ by key
  size_t cursor_ = 0;             // in entries_: where the last hit was, plus one
  LoadTally own_tally_;
  int missing_ = 0;
  LoadTally* tally_;
};

// ---- nesting on each carrier ----------------------------------------------------------------------

template <class F>
void JsonSlotOut::object(F&& fill) {
  j = json::object();
  FieldArchive sub(FieldArchive::Carrier::JsonOut, ctx, j.get_ptr<json::object_t*>(), nullptr, nullptr, {});
  fill(sub);
}

template <class F>
void CborSlotOut::object(F&& fill) {
  w.begin_map();
  FieldArchive sub(FieldArchive::Carrier::CborOut, ctx, nullptr, &w, nullptr, {});
  fill(sub);
}

template <class F>
bool JsonSlotIn::object(F&& fill, LoadTally& refused) const {
  const auto* o = j.get_ptr<const json::object_t*>();
  if (!o) return false;
  FieldArchive sub(FieldArchive::Carrier::JsonIn, &refused, nullptr, nullptr, o, {});
  fill(sub);
  return true;
}

template <class F>
bool CborSlotIn::object(F&& fill, LoadTally& refused) const {
  if (it.kind() != CborItem::Kind::Map) return false;
  FieldArchive sub(FieldArchive::Carrier::CborIn, &refused, nullptr, nullptr, nullptr, it);
  fill(sub);
  return true;
}

// ---- codecs -------------------------------------------------------------------------------------

namespace archive_detail {

// A finite real of type R. Whole numbers are taken too (a hand-written 1 for 1.0).
template <class R, class In>
inline bool read_real(const In& in, R& out) {
  double d;
  uint64_t u;
  int64_t s;
  if (in.get_real(d)) {
  } else if (in.get_unsigned(u)) {
    d = static_cast<double>(u);
  } else if (in.get_signed(s)) {
    d = static_cast<double>(s);
  } else {
    return false;
  }
  const R r = static_cast<R>(d);  // a double beyond float's range becomes infinite here and is refused
  if (!std::isfinite(r)) return false;
  out = r;
  return true;
}

// A whole number that fits in I. Reals are refused, even 3.0: an integer field never saves one.
template <class I, class In>
inline bool read_int(const In& in, I& out) {
  uint64_t u;
  int64_t s;
  if (in.get_unsigned(u)) {
    if (!std::in_range<I>(u)) return false;
    out = static_cast<I>(u);
    return true;
  }
  if (in.get_signed(s)) {
    if (!std::in_range<I>(s)) return false;
    out = static_cast<I>(s);
    return true;
  }
  return false;
}

template <class I, class Out>
inline void write_int(Out& out, I v) {
  if constexpr (std::is_unsigned_v<I>) out.unsigned_integer(v);
  else out.integer(v);
}

// Exactly N reals into `dst`, all or none.
template <size_t N, class In>
inline bool read_reals(const In& in, float (&dst)[N]) {
  typename In::Array a;
  if (!in.array(a) || a.size != N) return false;
  float tmp[N];
  for (size_t i = 0; i < N; ++i)
    if (!read_real(a.next(), tmp[i])) return false;
  std::copy(tmp, tmp + N, dst);
  return true;
}

template <size_t N, class Out>
inline void write_reals(Out& out, const float (&src)[N]) {
  auto a = out.array(N);
  for (size_t i = 0; i < N; ++i) a.next().real(src[i]);
}

}  // namespace archive_detail

template <>
struct FieldCodec<bool> {
  template <class Out>
  static void save(bool& v, Out out) { out.boolean(v); }
  template <class In>
  static bool load(const In& in, bool& v, LoadTally&) { return in.get_bool(v); }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  template <class Out>
  static void save(I& v, Out out) { archive_detail::write_int(out, v); }
  template <class In>
  static bool load(const In& in, I& v, LoadTally&) { return archive_detail::read_int(in, v); }
};

template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_floating_point_v<R>>> {
  template <class Out>
  static void save(R& v, Out out) { out.real(static_cast<double>(v)); }
  template <class In>
  static bool load(const In& in, R& v, LoadTally&) { return archive_detail::read_real(in, v); }
};

template <>
struct FieldCodec<std::string> {
  // No text the game saves comes near this; a longer one is not taken (nor saved).
  static constexpr size_t kMaxText = size_t{64} << 10;
  template <class Out>
  static void save(std::string& v, Out out) {
    if (v.size() > kMaxText) [[unlikely]] out.refuse("a text longer than a load takes");
    out.text(v);
  }
  template <class In>
  static bool load(const In& in, std::string& v, LoadTally&) {
    std::string_view s;
    if (!in.get_text(s) || s.size() > kMaxText) return false;
    v.assign(s);
    return true;
  }
};

// A view of a text: written as text; read as a view into the archive's input, which must outlive it
// (the file's shared texts, read once per load).
template <>
struct FieldCodec<std::string_view> {
  template <class Out>
  static void save(std::string_view& v, Out out) { out.text(v); }
  template <class In>
  static bool load(const In& in, std::string_view& v, LoadTally&) { return in.get_text(v); }
};

template <>
struct FieldCodec<json> {
  template <class Out>
  static void save(json& v, Out out) { out.raw(v); }
  template <class In>
  static bool load(const In& in, json& v, LoadTally&) {
    v = in.to_json();
    return true;
  }
};

template <>
struct FieldCodec<Vec2> {
  template <class Out>
  static void save(Vec2& v, Out out) { archive_detail::write_reals(out, {v.x, v.y}); }
  template <class In>
  static bool load(const In& in, Vec2& v, LoadTally&) {
    float f[2];
    if (!archive_detail::read_reals(in, f)) return false;
    v = {f[0], f[1]};
    return true;
  }
};

template <>
struct FieldCodec<Vec2i> {
  template <class Out>
  static void save(Vec2i& v, Out out) {
    auto a = out.array(2);
    a.next().integer(v.x);
    a.next().integer(v.y);
  }
  template <class In>
  static bool load(const In& in, Vec2i& v, LoadTally&) {
    typename In::Array a;
    Vec2i t;
    if (!in.array(a) || a.size != 2 || !archive_detail::read_int(a.next(), t.x) || !archive_detail::read_int(a.next(), t.y))
      return false;
    v = t;
    return true;
  }
};

template <>
struct FieldCodec<Color> {
  template <class Out>
  static void save(Color& v, Out out) { archive_detail::write_reals(out, {v.r, v.g, v.b, v.a}); }
  template <class In>
  static bool load(const In& in, Color& v, LoadTally&) {
    float f[4];
    if (!archive_detail::read_reals(in, f)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
};

template <>
struct FieldCodec<Rect2> {
  template <class Out>
  static void save(Rect2& v, Out out) {
    archive_detail::write_reals(out, {v.position.x, v.position.y, v.size.x, v.size.y});
  }
  template <class In>
  static bool load(const In& in, Rect2& v, LoadTally&) {
    float f[4];
    if (!archive_detail::read_reals(in, f)) return false;
    v = Rect2(f[0], f[1], f[2], f[3]);
    return true;
  }
};

// Paths and outlines are long lists of points: one flat array spares a small array per point.
template <>
struct FieldCodec<std::vector<Vec2>> {
  template <class Out>
  static void save(std::vector<Vec2>& v, Out out) {
    auto a = out.array(v.size() * 2);
    for (const Vec2& p : v) {
      a.next().real(p.x);
      a.next().real(p.y);
    }
  }
  template <class In>
  static bool load(const In& in, std::vector<Vec2>& v, LoadTally&) {
    typename In::Array a;
    if (!in.array(a) || a.size % 2 != 0) return false;
    std::vector<Vec2> tmp(a.size / 2);
    for (Vec2& p : tmp)
      if (!archive_detail::read_real(a.next(), p.x) || !archive_detail::read_real(a.next(), p.y)) return false;
    v = std::move(tmp);
    return true;
  }
};

template <class T>
struct FieldCodec<std::vector<T>, std::enable_if_t<!std::is_same_v<T, Vec2> && !std::is_same_v<T, bool>>> {
  template <class Out>
  static void save(std::vector<T>& v, Out out) {
    auto a = out.array(v.size());
    for (T& e : v) FieldCodec<T>::save(e, a.next());
  }
  template <class In>
  static bool load(const In& in, std::vector<T>& v, LoadTally& refused) {
    if constexpr (std::is_same_v<In, CborSlotIn> && std::is_same_v<T, int>) {
      // Whole numbers straight from the bytes (a world's life logs are eight hundred thousand).
      std::vector<int> ints;
      if (const std::optional<bool> got = in.it.get_ints(ints, in.after)) {
        if (*got) v = std::move(ints);
        return *got;
      }
    }
    if constexpr (std::is_same_v<In, CborSlotIn> && std::is_same_v<T, std::string_view>) {
      // Texts straight from the bytes (a world's file lists its life logs' hundred thousand lines).
      std::vector<std::string_view> texts;
      if (const std::optional<bool> got = in.it.get_texts(texts, in.after)) {
        if (*got) v = std::move(texts);
        return *got;
      }
    }
    typename In::Array a;
    if (!in.array(a)) return false;
    std::vector<T> tmp(a.size);
    for (T& e : tmp)
      if (!FieldCodec<T>::load(a.next(), e, refused)) return false;
    v = std::move(tmp);
    return true;
  }
};

template <class T>
struct FieldCodec<std::map<std::string, T>> {
  template <class Out>
  static void save(std::map<std::string, T>& m, Out out) {
    auto o = out.map(m.size());
    for (auto& [k, e] : m) FieldCodec<T>::save(e, o.entry(k));
  }
  template <class In>
  static bool load(const In& in, std::map<std::string, T>& m, LoadTally& refused) {
    std::map<std::string, T> tmp;
    if (!in.each_entry([&](std::string_view k, auto e) {
          return FieldCodec<T>::load(e, tmp.emplace_hint(tmp.end(), std::string(k), T{})->second, refused);
        }))
      return false;
    m = std::move(tmp);
    return true;
  }
};

template <HasFields T>
struct FieldCodec<T> {
  template <class Out>
  static void save(T& v, Out out) {
    out.object([&](FieldArchive& sub) { v.fields(sub); });
  }
  template <class In>
  static bool load(const In& in, T& v, LoadTally& refused) {
    return in.object([&](FieldArchive& sub) { v.fields(sub); }, refused);
  }
};

// ---- the templates of FieldArchive ---------------------------------------------------------------

template <class E, class Valid>
  requires std::is_enum_v<E> && std::predicate<Valid&, E>
void FieldArchive::field(std::string_view key, E& v, Valid&& valid) {
  using U = std::underlying_type_t<E>;
  if (saving()) {
    visit_out(key, [&](auto out) {
      if (!valid(v)) [[unlikely]] out.refuse("a number out of range");
      archive_detail::write_int(out, static_cast<U>(v));
    });
  } else {
    visit_in(key, [&](auto in) {
      U u;
      if (!archive_detail::read_int(in, u) || !valid(static_cast<E>(u))) return false;
      v = static_cast<E>(u);
      return true;
    });
  }
}

template <class F>
  requires std::invocable<F&, FieldArchive&>
bool FieldArchive::object(std::string_view key, F&& fill) {
  bool ran = false;
  if (saving()) {
    visit_out(key, [&](auto out) { out.object(fill); });
    ran = true;
  } else {
    visit_in(key, [&](auto in) { return ran = in.object(fill, *tally_); });
  }
  return ran;
}

template <class F>
  requires std::invocable<F&, size_t, FieldArchive&>
size_t FieldArchive::objects(std::string_view key, size_t count, F&& fill) {
  size_t done = 0;
  if (saving()) {
    visit_out(key, [&](auto out) {
      auto a = out.array(count);
      for (; done < count; ++done) a.next().object([&](FieldArchive& sub) { fill(done, sub); });
    });
  } else {
    visit_in(key, [&](auto in) {
      typename decltype(in)::Array a;
      if (!in.array(a)) return false;
      std::vector<decltype(a.next())> items;  // found once: finding an element means passing the ones before
      items.reserve(a.size);
      for (size_t i = 0; i < a.size; ++i)
        if (!items.emplace_back(a.next()).is_object()) return false;
      for (; done < items.size(); ++done) items[done].object([&](FieldArchive& sub) { fill(done, sub); }, *tally_);
      return true;
    });
  }
  return done;
}

}  // namespace eng
