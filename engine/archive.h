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
// Saving writes each field into a json object under its key. Loading reads them back, and a key that
// is absent, holds a value of the wrong kind, a number out of range or a NaN/infinite real leaves the
// field at the value it had: the start value of a freshly made object. So a save from an older build
// (fewer fields) or a hand-damaged one loads as far as it can, and never puts a wrong value in place.
// A list or map is taken whole or not at all.
//
// Forms in the json: numbers and bools as themselves; Vec2 [x, y]; Vec2i [x, y]; Color [r, g, b, a];
// Rect2 [x, y, w, h]; std::vector<Vec2> flat [x0, y0, x1, y1, ...]; enums as their number; nested
// objects (any class with `void fields(FieldArchive&)`) as json objects; lists as arrays; maps with
// text keys as objects.
#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"

namespace eng {

using json = nlohmann::json;
class FieldArchive;

// A class that lists its saved fields.
template <class T>
concept HasFields = requires(T& t, FieldArchive& ar) { t.fields(ar); };

// How one kind of value is written to and read from json. `load` changes `v` only when it returns
// true; `refused` counts fields inside nested objects that were present but not taken.
template <class T, class = void>
struct FieldCodec {};

template <class T>
concept Archivable = requires(T& v, json& out, const json& in, int& refused) {
  FieldCodec<T>::save(v, out);
  { FieldCodec<T>::load(in, v, refused) } -> std::same_as<bool>;
};

class FieldArchive {
 public:
  enum class Mode { Save, Load };

  // Writes into `out`, which becomes an empty object first.
  static FieldArchive saver(json& out) {
    out = json::object();
    return FieldArchive(Mode::Save, out.get_ptr<json::object_t*>(), nullptr, nullptr);
  }
  // Reads from `in`; anything but an object reads as an object with no keys. `in` must outlive the
  // archive.
  static FieldArchive loader(const json& in) {
    return FieldArchive(Mode::Load, nullptr, in.get_ptr<const json::object_t*>(), nullptr);
  }

  // Not copied or moved: it may point at its own counter. saver() and loader() return it in place.
  FieldArchive(const FieldArchive&) = delete;
  FieldArchive& operator=(const FieldArchive&) = delete;

  Mode mode() const { return mode_; }
  bool saving() const { return mode_ == Mode::Save; }
  bool loading() const { return mode_ == Mode::Load; }
  // While loading: fields present but not taken (wrong kind, out of range, not finite), nested
  // objects included; and fields absent from the input, at this level only.
  int refused() const { return *refused_; }
  int missing() const { return missing_; }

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
  // Any json value, kept as it is (a missing key still leaves `v` alone).
  void field(std::string_view key, json& v);

  // An enum, saved as its number; on load only a number from `lowest` to `highest` is taken.
  template <class E>
    requires std::is_enum_v<E>
  void field(std::string_view key, E& v, E lowest, E highest) {
    field(key, v, [&](E e) { return e >= lowest && e <= highest; });
  }
  // An enum whose valid values are told by `valid` (for enums with gaps).
  template <class E, class Valid>
    requires std::is_enum_v<E> && std::predicate<Valid, E>
  void field(std::string_view key, E& v, Valid&& valid);

  // A nested object with its own fields(); on load its fields are read one by one into `obj` as it is.
  template <HasFields T>
  void object(std::string_view key, T& obj) { io(key, obj); }
  // A list of any value that can be a field, nested objects included. On load each element starts as
  // a default-made T.
  template <Archivable T>
  void list(std::string_view key, std::vector<T>& v) { io(key, v); }
  // A map from text to any value that can be a field.
  template <Archivable T>
  void map(std::string_view key, std::map<std::string, T>& m) { io(key, m); }

 private:
  template <class T, class>
  friend struct FieldCodec;

  FieldArchive(Mode m, json::object_t* out, const json::object_t* in, int* shared_refused)
      : mode_(m), out_(out), in_(in), refused_(shared_refused ? shared_refused : &own_refused_) {}
  // Where a value for `key` goes (Save) or comes from (Load; nullptr when absent).
  json& slot(std::string_view key) { return (*out_)[std::string(key)]; }
  const json* find(std::string_view key) {
    if (in_) {
      auto it = in_->find(key);
      if (it != in_->end()) return &it->second;
    }
    ++missing_;
    return nullptr;
  }

  template <class T>
  void io(std::string_view key, T& v) {
    if (mode_ == Mode::Save) {
      FieldCodec<T>::save(v, slot(key));
    } else if (const json* in = find(key)) {
      if (!FieldCodec<T>::load(*in, v, *refused_)) ++*refused_;
    }
  }

  Mode mode_;
  json::object_t* out_;
  const json::object_t* in_;
  int own_refused_ = 0;
  int missing_ = 0;
  int* refused_;
};

// ---- codecs -------------------------------------------------------------------------------------

namespace archive_detail {

// A json number as a finite real of type R. Whole numbers are taken too (a hand-written 1 for 1.0).
template <class R>
inline bool read_real(const json& j, R& out) {
  double d;
  switch (j.type()) {
    case json::value_t::number_float: d = *j.get_ptr<const json::number_float_t*>(); break;
    case json::value_t::number_integer: d = static_cast<double>(*j.get_ptr<const json::number_integer_t*>()); break;
    case json::value_t::number_unsigned: d = static_cast<double>(*j.get_ptr<const json::number_unsigned_t*>()); break;
    default: return false;
  }
  R r = static_cast<R>(d);  // a double beyond float's range becomes infinite here and is refused
  if (!std::isfinite(r)) return false;
  out = r;
  return true;
}

// A json whole number that fits in I. Reals are refused, even 3.0: an integer field never saves one.
template <class I>
inline bool read_int(const json& j, I& out) {
  if (j.type() == json::value_t::number_unsigned) {
    auto u = *j.get_ptr<const json::number_unsigned_t*>();
    if (!std::in_range<I>(u)) return false;
    out = static_cast<I>(u);
    return true;
  }
  if (j.type() == json::value_t::number_integer) {
    auto i = *j.get_ptr<const json::number_integer_t*>();
    if (!std::in_range<I>(i)) return false;
    out = static_cast<I>(i);
    return true;
  }
  return false;
}

inline json::array_t& make_array(json& out, size_t n) {
  out = json::array();
  auto& a = *out.get_ptr<json::array_t*>();
  a.reserve(n);
  return a;
}

// Reads an array of exactly N reals into `dst` (all or none).
template <size_t N>
inline bool read_reals(const json& j, float (&dst)[N]) {
  const auto* a = j.get_ptr<const json::array_t*>();
  if (!a || a->size() != N) return false;
  float tmp[N];
  for (size_t i = 0; i < N; ++i)
    if (!read_real((*a)[i], tmp[i])) return false;
  for (size_t i = 0; i < N; ++i) dst[i] = tmp[i];
  return true;
}

template <size_t N>
inline void write_reals(json& out, const float (&src)[N]) {
  auto& a = make_array(out, N);
  for (size_t i = 0; i < N; ++i) a.emplace_back(static_cast<double>(src[i]));
}

}  // namespace archive_detail

template <>
struct FieldCodec<bool> {
  static void save(bool& v, json& out) { out = v; }
  static bool load(const json& in, bool& v, int&) {
    if (!in.is_boolean()) return false;
    v = *in.get_ptr<const json::boolean_t*>();
    return true;
  }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static void save(I& v, json& out) { out = v; }
  static bool load(const json& in, I& v, int&) { return archive_detail::read_int(in, v); }
};

template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_floating_point_v<R>>> {
  static void save(R& v, json& out) { out = static_cast<double>(v); }
  static bool load(const json& in, R& v, int&) { return archive_detail::read_real(in, v); }
};

template <>
struct FieldCodec<std::string> {
  static void save(std::string& v, json& out) { out = v; }
  static bool load(const json& in, std::string& v, int&) {
    const auto* s = in.get_ptr<const json::string_t*>();
    if (!s) return false;
    v = *s;
    return true;
  }
};

template <>
struct FieldCodec<json> {
  static void save(json& v, json& out) { out = v; }
  static bool load(const json& in, json& v, int&) {
    v = in;
    return true;
  }
};

template <>
struct FieldCodec<Vec2> {
  static void save(Vec2& v, json& out) { archive_detail::write_reals(out, {v.x, v.y}); }
  static bool load(const json& in, Vec2& v, int&) {
    float f[2];
    if (!archive_detail::read_reals(in, f)) return false;
    v = {f[0], f[1]};
    return true;
  }
};

template <>
struct FieldCodec<Vec2i> {
  static void save(Vec2i& v, json& out) {
    auto& a = archive_detail::make_array(out, 2);
    a.emplace_back(v.x);
    a.emplace_back(v.y);
  }
  static bool load(const json& in, Vec2i& v, int&) {
    const auto* a = in.get_ptr<const json::array_t*>();
    Vec2i t;
    if (!a || a->size() != 2 || !archive_detail::read_int((*a)[0], t.x) || !archive_detail::read_int((*a)[1], t.y))
      return false;
    v = t;
    return true;
  }
};

template <>
struct FieldCodec<Color> {
  static void save(Color& v, json& out) { archive_detail::write_reals(out, {v.r, v.g, v.b, v.a}); }
  static bool load(const json& in, Color& v, int&) {
    float f[4];
    if (!archive_detail::read_reals(in, f)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
  }
};

template <>
struct FieldCodec<Rect2> {
  static void save(Rect2& v, json& out) {
    archive_detail::write_reals(out, {v.position.x, v.position.y, v.size.x, v.size.y});
  }
  static bool load(const json& in, Rect2& v, int&) {
    float f[4];
    if (!archive_detail::read_reals(in, f)) return false;
    v = Rect2(f[0], f[1], f[2], f[3]);
    return true;
  }
};

// Paths and outlines are long lists of points: one flat array spares a small array per point.
template <>
struct FieldCodec<std::vector<Vec2>> {
  static void save(std::vector<Vec2>& v, json& out) {
    auto& a = archive_detail::make_array(out, v.size() * 2);
    for (const Vec2& p : v) {
      a.emplace_back(static_cast<double>(p.x));
      a.emplace_back(static_cast<double>(p.y));
    }
  }
  static bool load(const json& in, std::vector<Vec2>& v, int&) {
    const auto* a = in.get_ptr<const json::array_t*>();
    if (!a || a->size() % 2 != 0) return false;
    std::vector<Vec2> tmp(a->size() / 2);
    for (size_t i = 0; i < tmp.size(); ++i)
      if (!archive_detail::read_real((*a)[2 * i], tmp[i].x) || !archive_detail::read_real((*a)[2 * i + 1], tmp[i].y))
        return false;
    v = std::move(tmp);
    return true;
  }
};

template <class T>
struct FieldCodec<std::vector<T>, std::enable_if_t<!std::is_same_v<T, Vec2> && !std::is_same_v<T, bool>>> {
  static void save(std::vector<T>& v, json& out) {
    auto& a = archive_detail::make_array(out, v.size());
    for (T& e : v) FieldCodec<T>::save(e, a.emplace_back());
  }
  static bool load(const json& in, std::vector<T>& v, int& refused) {
    const auto* a = in.get_ptr<const json::array_t*>();
    if (!a) return false;
    std::vector<T> tmp(a->size());
    for (size_t i = 0; i < tmp.size(); ++i)
      if (!FieldCodec<T>::load((*a)[i], tmp[i], refused)) return false;
    v = std::move(tmp);
    return true;
  }
};

template <class T>
struct FieldCodec<std::map<std::string, T>> {
  static void save(std::map<std::string, T>& m, json& out) {
    out = json::object();
    auto& o = *out.get_ptr<json::object_t*>();
    for (auto& [k, e] : m) FieldCodec<T>::save(e, o.emplace_hint(o.end(), k, json())->second);
  }
  static bool load(const json& in, std::map<std::string, T>& m, int& refused) {
    const auto* o = in.get_ptr<const json::object_t*>();
    if (!o) return false;
    std::map<std::string, T> tmp;
    for (const auto& [k, e] : *o)
      if (!FieldCodec<T>::load(e, tmp.emplace_hint(tmp.end(), k, T{})->second, refused)) return false;
    m = std::move(tmp);
    return true;
  }
};

template <HasFields T>
struct FieldCodec<T> {
  static void save(T& v, json& out) {
    FieldArchive sub = FieldArchive::saver(out);
    v.fields(sub);
  }
  static bool load(const json& in, T& v, int& refused) {
    const auto* o = in.get_ptr<const json::object_t*>();
    if (!o) return false;
    FieldArchive sub(FieldArchive::Mode::Load, nullptr, o, &refused);
    v.fields(sub);
    return true;
  }
};

template <class E, class Valid>
  requires std::is_enum_v<E> && std::predicate<Valid, E>
void FieldArchive::field(std::string_view key, E& v, Valid&& valid) {
  using U = std::underlying_type_t<E>;
  if (mode_ == Mode::Save) {
    slot(key) = static_cast<int64_t>(static_cast<U>(v));
  } else if (const json* in = find(key)) {
    U u;
    if (archive_detail::read_int(*in, u) && valid(static_cast<E>(u))) v = static_cast<E>(u);
    else ++*refused_;
  }
}

}  // namespace eng
