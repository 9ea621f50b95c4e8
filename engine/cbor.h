// CBOR for the save files: a writer that streams values straight into bytes, a checker that any
// bytes at all can be handed to, a light view over checked bytes, and json conversion both ways.
//
// What the checker takes: everything json::to_cbor and CborWriter produce (definite and indefinite
// arrays and maps, maps keyed by text, integers, half/single/double reals, false, true, null, byte and
// text strings of definite length). It refuses a map that names one key twice (kRepeatedKey), tags, "undefined", other simple values, chunked
// strings, negative integers below INT64_MIN, nesting deeper than kMaxCborDepth, truncation and
// trailing bytes.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

using json = nlohmann::json;

inline constexpr int kMaxCborDepth = 256;
// Why the check refuses a map naming one key twice: no reader may take a different one of the two
// than another does.
inline constexpr const char* kRepeatedKey = "a map that names a key twice";

// Appends to `out`. While the writer lives, `out` holds spare room past the bytes written (size()
// tells how many there are), so that each value is one bounds check and a copy; when the writer goes,
// `out` is cut to the bytes written. Read `out` only after the writer's scope has ended.
class CborWriter {
 public:
  explicit CborWriter(std::string& out) : out_(out), at_(out.size()) {}
  ~CborWriter() { out_.resize(at_); }
  CborWriter(const CborWriter&) = delete;
  CborWriter& operator=(const CborWriter&) = delete;
  void null() { put(0xF6); }
  void boolean(bool b) { put(b ? 0xF5 : 0xF4); }
  void integer(int64_t v) {
    if (v >= 0) head(0, static_cast<uint64_t>(v));
    else head(1, static_cast<uint64_t>(-(v + 1)));
  }
  void unsigned_integer(uint64_t v) { head(0, v); }
  // As json::to_cbor writes a real: single precision when that is exact, NaN and infinities as halves.
  void real(double d);
  void text(std::string_view s) {
    char* p = room(9 + s.size());
    if (s.size() < 24) *p++ = static_cast<char>(0x60 | s.size());
    else p = long_head(p, 3, s.size());
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    at_ = static_cast<size_t>(p + s.size() - out_.data());
  }
  void array(size_t n) { head(4, n); }  // n items follow
  void map(size_t n) { head(5, n); }    // n key/value pairs follow
  void begin_map() { put(0xBF); }      // key/value pairs until end_map()
  void end_map() { put(0xFF); }
  void value(const json& j) {
    out_.resize(at_);
    json::to_cbor(j, out_);
    at_ = out_.size();
  }
  // Bytes that are CBOR already, as they stand.
  void bytes(std::string_view b) {
    if (b.empty()) return;
    std::memcpy(room(b.size()), b.data(), b.size());
    at_ += b.size();
  }
  // Bytes written so far (into the string given).
  size_t size() const { return at_; }

 private:
  char* room(size_t n) {
    if (out_.size() - at_ < n) grow(n);
    return out_.data() + at_;
  }
  void grow(size_t n);
  void put(unsigned char c) {
    *room(1) = static_cast<char>(c);
    ++at_;
  }
  void head(unsigned major, uint64_t v) {
    char* p = room(9);
    if (v < 24) *p++ = static_cast<char>((major << 5) | v);
    else p = long_head(p, major, v);
    at_ = static_cast<size_t>(p - out_.data());
  }
  static char* long_head(char* p, unsigned major, uint64_t v);
  std::string& out_;
  size_t at_;
};

// One item inside bytes that passed check_cbor. Reads never leave those bytes.
class CborItem {
 public:
  enum class Kind : uint8_t { Unsigned, Negative, Bytes, Text, Array, Map, False, True, Null, Real, None };

  CborItem() = default;
  CborItem(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}

  Kind kind() const;
  bool valid() const { return p_ && p_ < end_; }
  // Values; each is false when the item is of another kind.
  bool get_unsigned(uint64_t& v) const;
  bool get_negative(int64_t& v) const;  // the value itself, below zero
  bool get_real(double& v) const;       // Real items only
  bool get_text(std::string_view& v) const;
  // An array's first element and count (an indefinite array, which our writers never make, is
  // counted by a pass over it).
  bool get_array(CborItem& first, size_t& count) const;
  // A map's first key and its number of pairs; or, for an indefinite map (as CborWriter writes
  // them), `open` and the pairs run until at_break().
  bool get_map(CborItem& first_key, size_t& pairs, bool& open) const;
  bool at_break() const { return valid() && *p_ == 0xFF; }
  // A definite array of whole numbers that each fit an int, in one pass (a life log's line numbers):
  // true and `out` filled, or false for any other element; nothing for an item that is no definite
  // array (the general reading decides those). When filled, `after` (if given) is the item after it.
  std::optional<bool> get_ints(std::vector<int>& out, CborItem* after = nullptr) const;
  // The same for a definite list of texts, each a view into the bytes.
  std::optional<bool> get_texts(std::vector<std::string_view>& out, CborItem* after = nullptr) const;
  // The item after this one.
  CborItem next() const;
  // This item (and all inside it) as json; null when a map in it names a key twice (and then
  // `repeated_key`, when given, is set).
  json to_json(bool* repeated_key = nullptr) const;
  const uint8_t* begin() const { return p_; }

 private:
  const uint8_t* p_ = nullptr;
  const uint8_t* end_ = nullptr;
};

// Checks that `bytes` hold exactly one well-formed value (see above); `why` gets the reason when not.
// A reader that knows how deep its own data go may refuse anything deeper (`max_depth`, at most
// kMaxCborDepth) in the same pass.
bool check_cbor(std::string_view bytes, std::string* why = nullptr, int max_depth = kMaxCborDepth);
// The same check of bytes another thread is still writing front to back: no byte is read before
// `ready` (the count written so far, stored with release order and notified) covers it. The writer
// must end by setting it to the full size, whatever happens, or the check waits for ever.
bool check_cbor_as_written(std::string_view bytes, const std::atomic<size_t>& ready, std::string* why = nullptr,
                           int max_depth = kMaxCborDepth);
// Where a check of one value's bytes stands between two items: the containers open there, outermost
// first, the value itself at the bottom (a frame of one item, so the state before any byte is
// cbor_start() and the state after the whole value is empty). A definite container counts the items
// still to come in it (a map its keys and values); an open map's `left` is 1 between a key and its
// value, else 0.
struct CborFrame {
  enum Kind : uint8_t { Array, Map, OpenArray, OpenMap };
  Kind kind = Array;
  uint64_t left = 0;
  bool operator==(const CborFrame&) const = default;
};
using CborState = std::vector<CborFrame>;
inline CborState cbor_start() { return {{CborFrame::Array, 1}}; }

// The check of one part, [from, stop), of a value's `bytes`, so that parts can be checked on several
// threads (nothing outside the part is read, so the rest may still be being written): it starts in
// `state` and on success leaves `state` where the check stands at `stop`. A part that ends the
// bytes must end the value. The parts together give check_cbor's answer when the first starts in
// cbor_start() and each other part starts in the state the one before it left.
//
// A map that begins before the part or ends after it is not all in view: its keys that the part saw
// go to `across` when given (else they are weighed only against each other), and the parts' runs,
// added in order to one CborKeysAcross, weigh them whole.
struct CborKeyRun {
  uint32_t frame = 0;   // the map's place in the state
  bool closed = false;  // whether the map ended in the part
  std::vector<std::string_view> keys;
};
bool check_cbor_part(std::string_view bytes, size_t from, size_t stop, CborState& state, std::string* why = nullptr,
                     std::vector<CborKeyRun>* across = nullptr, int max_depth = kMaxCborDepth);
class CborKeysAcross {
 public:
  // The next part's runs; false (`why` says which key) when a map has now named a key twice.
  bool add(const std::vector<CborKeyRun>& part, std::string* why = nullptr);

 private:
  std::vector<std::vector<std::string_view>> open_;  // by place in the state: the keys so far
};
// Places to cut a value's bytes into parts of about `step` bytes each, every one between two items,
// with the state there (texts are not checked on the way); none after the first fault.
std::vector<std::pair<size_t, CborState>> cbor_cut_points(std::string_view bytes, size_t step);
// The first item of checked bytes.
inline CborItem cbor_root(std::string_view checked) {
  auto* p = reinterpret_cast<const uint8_t*>(checked.data());
  return CborItem(p, p + checked.size());
}

// Appends the CBOR form of `value` to `out` (json::to_cbor: object keys in sorted order, so one
// value always gives the same bytes).
void append_cbor(const json& value, std::string& out);

// Checks and converts to json. Never throws; nothing, with the reason in `why`, for bytes that do
// not pass check_cbor.
std::optional<json> decode_cbor(std::string_view bytes, std::string* why = nullptr);

}  // namespace eng
