#include "engine/cbor.h"

#include "engine/utf8.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <vector>

namespace eng {
namespace {

// The initial byte of an item and its argument (a count, a length or the value itself).
struct Head {
  unsigned major = 0;
  unsigned info = 0;
  uint64_t arg = 0;
  bool indefinite = false;
  const uint8_t* body = nullptr;  // first byte after the head
};

// Reads a head, or fails when the bytes end inside it or it uses a reserved form.
bool read_head(const uint8_t* p, const uint8_t* end, Head& h) {
  if (p >= end) return false;
  const uint8_t ib = *p++;
  h.major = ib >> 5;
  h.info = ib & 31;
  h.indefinite = false;
  if (h.info < 24) {
    h.arg = h.info;
  } else if (h.info <= 27) {
    const size_t n = size_t{1} << (h.info - 24);
    if (static_cast<size_t>(end - p) < n) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
    p += n;
    h.arg = v;
  } else if (h.info == 31) {
    h.indefinite = true;
    h.arg = 0;
  } else {
    return false;  // 28-30 are reserved
  }
  h.body = p;
  return true;
}

constexpr uint8_t kBreak = 0xFF;
// The bytes after a head of this info (its low five bits) that hold its argument: 0 below 24.
constexpr uint8_t kArgBytes[32] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8, 0, 0, 0, 0};

double half_to_double(uint16_t half) {
  const int exp = (half >> 10) & 0x1F;
  const int mant = half & 0x3FF;
  double v;
  if (exp == 0) v = std::ldexp(mant, -24);
  else if (exp == 31) v = mant == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  else v = std::ldexp(mant + 1024, exp - 25);
  return (half & 0x8000) ? -v : v;
}

// The value of a real's head: half, single or double precision.
bool real_of(const Head& h, double& v) {
  switch (h.info) {
    case 25: v = half_to_double(static_cast<uint16_t>(h.arg)); return true;
    case 26: {
      const auto bits = static_cast<uint32_t>(h.arg);
      float f;
      std::memcpy(&f, &bits, sizeof f);
      v = f;
      return true;
    }
    case 27: std::memcpy(&v, &h.arg, sizeof v); return true;
  }
  return false;
}

// The one check of CBOR bytes, as a machine over the items' heads with the open containers on a
// stack (no recursion, so a check can stop between two items and go on from there, on another
// thread even). The stack's bottom frame holds the value itself.
//   kStreamed  the bytes are still being written front to back (see check_cbor_as_written)
//   kCuts      no texts checked; records places to cut the bytes into parts (cbor_cut_points)
// The refusal of a map naming `k` twice.
std::string key_named_twice(std::string_view k) {
  return std::string(kRepeatedKey) + " (\"" + std::string(utf8::truncate(k, 40)) + "\")";
}
// Sorts a map's keys and finds one named twice: the refusal, or "" when each is there once.
std::string sorted_repeat(std::vector<std::string_view>::iterator from, std::vector<std::string_view>::iterator to) {
  std::sort(from, to);
  const auto twice = std::adjacent_find(from, to);
  return twice == to ? std::string() : key_named_twice(*twice);
}

template <bool kStreamed, bool kCuts>
class Checker {
 public:
  // The bytes [begin, end) of one whole value.
  Checker(const uint8_t* begin, const uint8_t* end) : begin_(begin), end_(end), avail_(end) {}
  Checker(const uint8_t* begin, const uint8_t* end, const std::atomic<size_t>& ready)
      : begin_(begin), end_(end), ready_(&ready), avail_(begin) {}
  std::string why;
  std::vector<std::pair<size_t, CborState>>* cuts = nullptr;
  size_t cut_step = 0;
  // A part's check: the keys of the maps it does not hold whole, for the caller to weigh across
  // parts (without it, those maps are checked only within the part).
  std::vector<CborKeyRun>* across = nullptr;
  // How deep a value may nest (never past kMaxCborDepth, the room the stacks have).
  int max_depth = kMaxCborDepth;

  void set_state(const CborState& s) {
    sp_ = static_cast<int>(s.size());
    std::copy(s.begin(), s.end(), st_);
    std::fill(kfrom_, kfrom_ + sp_, 0u);
    inherited_ = sp_;
  }
  CborState state() const { return CborState(st_, st_ + sp_); }

  // Checks [p, stop) from the state set; at `stop` the state is where the check stands (and at the
  // end of the bytes, the value must be whole).
  bool run(const uint8_t* p, const uint8_t* stop) {
    const uint8_t* last_cut = p;
    if constexpr (!kCuts) keys_.clear();
    for (;;) {
      while (sp_ > 0 && st_[sp_ - 1].kind <= CborFrame::Map && st_[sp_ - 1].left == 0)
        if (!close()) return false;
      if (p >= stop) break;
      if (sp_ == 0) return fail(std::to_string(end_ - p) + " bytes after the value");
      if constexpr (!kStreamed && !kCuts) {
        // A run of whole numbers in a list (a life log's line numbers) passes by each one's head in
        // a tight loop, its length from a table: such a number is always sound when its head is.
        CborFrame& a = st_[sp_ - 1];
        if (a.kind == CborFrame::Array && a.left > 1) {
          uint64_t left = a.left;
          while (left > 0 && stop - p >= 9 && *p < 0x1c) p += 1 + kArgBytes[*p], --left;
          if (left != a.left) {
            a.left = left;
            continue;
          }
        }
      }
      if constexpr (kCuts) {
        if (static_cast<size_t>(p - last_cut) >= cut_step) {
          cuts->emplace_back(static_cast<size_t>(p - begin_), state());
          last_cut = p;
        }
      }
      CborFrame& f = st_[sp_ - 1];
      have(p, 9);  // the longest head
      const uint8_t ib = *p;
      bool key = false;
      switch (f.kind) {
        case CborFrame::Array: --f.left; break;
        case CborFrame::Map: key = f.left % 2 == 0, --f.left; break;
        case CborFrame::OpenArray:
          if (ib == kBreak) {
            ++p, --sp_;
            if (sp_ < inherited_) inherited_ = sp_;
            continue;
          }
          break;
        case CborFrame::OpenMap:
          if (ib == kBreak && f.left == 0) {
            ++p;
            if (!close()) return false;
            continue;
          }
          key = f.left == 0, f.left ^= 1;
          break;
      }
      if (key && (ib >> 5) != 3) return fail("map key that is not a text");
      Head h;
      if (!read_head(p, stop, h))
        return fail((ib & 31) >= 28 && (ib & 31) <= 30 ? "reserved item form" : "data ends inside an item");
      p = h.body;
      switch (h.major) {
        case 0:
        case 1:
          if (h.indefinite) return fail("malformed integer");
          if (h.major == 1 && h.arg > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return fail("negative integer out of range");
          break;
        case 2:
        case 3:
          if (h.indefinite) return fail("chunked strings are not taken");
          if (h.arg > static_cast<uint64_t>(stop - p)) return fail("data ends inside a string");
          have(p, static_cast<size_t>(h.arg));
          // Text is UTF-8 or it is no text: nothing downstream has to cope with stray bytes.
          if constexpr (!kCuts) {
            if (h.major == 3 && !utf8::valid({reinterpret_cast<const char*>(p), static_cast<size_t>(h.arg)}))
              return fail("text that is not UTF-8");
            if (key && !add_key({reinterpret_cast<const char*>(p), static_cast<size_t>(h.arg)})) return false;
          }
          p += h.arg;
          break;
        case 4:
        case 5:
          if (sp_ - 1 >= max_depth) return fail("nested deeper than " + std::to_string(max_depth) + " levels");
          if constexpr (!kCuts) kfrom_[sp_] = static_cast<uint32_t>(keys_.size());
          if (h.indefinite) {
            st_[sp_++] = {h.major == 5 ? CborFrame::OpenMap : CborFrame::OpenArray, 0};
          } else {
            // Every item takes a byte at least: a count beyond the bytes left is a lie.
            if (h.arg > static_cast<uint64_t>(end_ - p)) return fail("container larger than the data");
            st_[sp_++] = {h.major == 5 ? CborFrame::Map : CborFrame::Array, h.major == 5 ? 2 * h.arg : h.arg};
          }
          break;
        case 6: return fail("tagged items are not taken");
        case 7:
          if (h.info == 20 || h.info == 21 || h.info == 22 || h.info == 25 || h.info == 26 || h.info == 27) break;
          return fail(h.indefinite ? "break outside a container" : "unknown simple value");
      }
    }
    if (stop == end_ && sp_ > 0)
      return fail(st_[sp_ - 1].kind >= CborFrame::OpenArray ? "data ends inside a container" : "data ends inside an item");
    if constexpr (!kCuts) {
      // The maps still open at the part's end, with the keys the part saw in each.
      if (across)
        for (int i = 0; i < sp_; ++i)
          if (is_map(st_[i].kind)) {
            const size_t to = i + 1 < sp_ ? kfrom_[i + 1] : keys_.size();
            if (to > kfrom_[i]) across->push_back({static_cast<uint32_t>(i), false, {keys_.begin() + kfrom_[i], keys_.begin() + to}});
          }
    }
    return true;
  }

 private:
  static bool is_map(CborFrame::Kind k) { return k == CborFrame::Map || k == CborFrame::OpenMap; }
  bool fail(std::string w) {
    why = std::move(w);
    return false;
  }
  // A map's keys are kept on one stack while it is open (its own above those of the maps it is in,
  // which get no key until it closes). A key is weighed against those before it one by one while the
  // map is small; a larger map's keys are sorted once, when it closes.
  static constexpr size_t kKeysOneByOne = 16;
  bool add_key(std::string_view k) {
    const size_t from = kfrom_[sp_ - 1];
    if (keys_.size() - from < kKeysOneByOne)
      for (size_t i = from; i < keys_.size(); ++i)
        if (keys_[i] == k) return fail(key_named_twice(k));
    keys_.push_back(k);
    return true;
  }
  // The top frame ends: a map's keys are weighed and let go of, or handed on when the map began
  // before this part.
  bool close() {
    --sp_;
    if constexpr (!kCuts) {
      if (is_map(st_[sp_].kind)) {
        const auto from = keys_.begin() + kfrom_[sp_];
        if (sp_ < inherited_ && across) {
          across->push_back({static_cast<uint32_t>(sp_), true, {from, keys_.end()}});
        } else if (keys_.end() - from > static_cast<std::ptrdiff_t>(kKeysOneByOne)) {
          if (std::string why = sorted_repeat(from, keys_.end()); !why.empty()) return fail(std::move(why));
        }
        keys_.erase(from, keys_.end());
      }
    }
    if (sp_ < inherited_) inherited_ = sp_;
    return true;
  }
  // Waits until the `n` bytes at p (those before the end) are written; at once for whole bytes.
  void have(const uint8_t* p, size_t n) {
    if constexpr (kStreamed) {
      if (p >= end_) return;
      const uint8_t* upto = n < static_cast<size_t>(end_ - p) ? p + n : end_;
      while (upto > avail_) {
        const size_t written = ready_->load(std::memory_order_acquire);
        avail_ = begin_ + written;
        if (upto > avail_) ready_->wait(written, std::memory_order_acquire);
      }
    }
  }
  const uint8_t* begin_;
  const uint8_t* end_;
  const std::atomic<size_t>* ready_ = nullptr;
  const uint8_t* avail_;  // bytes before this are written
  // The open containers, outermost first; the value itself at the bottom (a frame of one item).
  CborFrame st_[kMaxCborDepth + 2] = {{CborFrame::Array, 1}};
  int sp_ = 1;
  // Frames below this one were open before the part began (set_state): keys they had then are
  // not seen here.
  int inherited_ = 1;
  // Where each open frame's keys begin on keys_, the stack of the open maps' keys (one per thread,
  // kept from check to check: no allocation per map once it has grown).
  uint32_t kfrom_[kMaxCborDepth + 2] = {0};
  std::vector<std::string_view>& keys_ = key_stack();
  static std::vector<std::string_view>& key_stack() {
    thread_local std::vector<std::string_view> keys;
    return keys;
  }
};

// The end of the item at p, without recursion: `todo` counts the items still to pass at the current
// run, and each open indefinite container keeps the count of its parent run on a stack.
const uint8_t* skip(const uint8_t* p, const uint8_t* end) {
  uint64_t todo = 1;
  uint64_t stack[kMaxCborDepth + 1];
  int sp = 0;
  while (p < end) {
    if (todo == 0) {
      if (sp == 0) return p;
      if (*p == kBreak) {  // the open container ends
        ++p;
        todo = stack[--sp];
        continue;
      }
      todo = 1;  // one more item of the open container
    }
    // A run of whole numbers (a life log's line numbers) passes by their heads in a tight loop, the
    // length of each from a table: numbers of two sizes mixed would mislead a branch on every one.
    while (todo > 1 && end - p >= 9) {
      const uint8_t b = *p;
      if (b >= 0x1c) break;
      p += 1 + kArgBytes[b];
      --todo;
    }
    --todo;
    const uint8_t ib = *p++;
    const unsigned major = ib >> 5, info = ib & 31;
    uint64_t arg = info;
    if (info >= 24 && info <= 27) {
      const size_t n = size_t{1} << (info - 24);
      if (static_cast<size_t>(end - p) < n) return end;
      arg = 0;
      for (size_t i = 0; i < n; ++i) arg = (arg << 8) | p[i];
      p += n;
    }
    const bool open = info == 31;
    switch (major) {
      case 2:
      case 3:
        if (arg > static_cast<uint64_t>(end - p)) return end;
        p += arg;
        break;
      case 4:
      case 5:
        if (open) {
          if (sp > kMaxCborDepth) return end;
          stack[sp++] = todo;
          todo = 0;
        } else {
          todo += major == 5 ? 2 * arg : arg;
        }
        break;
      default: break;
    }
    if (todo == 0 && sp == 0) return p;
  }
  return end;
}

// A map naming one key twice sets `repeated` (its first value stays in the tree).
json build(const uint8_t*& p, const uint8_t* end, bool& repeated) {
  Head h;
  read_head(p, end, h);
  p = h.body;
  switch (h.major) {
    case 0: return json(static_cast<json::number_unsigned_t>(h.arg));
    case 1: return json(static_cast<json::number_integer_t>(-1 - static_cast<int64_t>(h.arg)));
    case 2: {
      json j = json::binary(json::binary_t::container_type(p, p + h.arg));
      p += h.arg;
      return j;
    }
    case 3: {
      json j(std::string(reinterpret_cast<const char*>(p), h.arg));
      p += h.arg;
      return j;
    }
    case 4: {
      json j = json::array();
      auto& a = *j.get_ptr<json::array_t*>();
      if (h.indefinite) {
        while (*p != kBreak) a.push_back(build(p, end, repeated));
        ++p;
      } else {
        a.reserve(h.arg);
        for (uint64_t i = 0; i < h.arg; ++i) a.push_back(build(p, end, repeated));
      }
      return j;
    }
    case 5: {
      json j = json::object();
      auto& o = *j.get_ptr<json::object_t*>();
      auto pair = [&] {
        Head k;
        read_head(p, end, k);
        std::string key(reinterpret_cast<const char*>(k.body), k.arg);
        p = k.body + k.arg;
        json v = build(p, end, repeated);
        // Keys written by to_cbor come sorted, so the hint makes each insert constant time.
        const size_t before = o.size();
        o.emplace_hint(o.end(), std::move(key), std::move(v));
        if (o.size() == before) repeated = true;
      };
      if (h.indefinite) {
        while (*p != kBreak) pair();
        ++p;
      } else {
        for (uint64_t i = 0; i < h.arg; ++i) pair();
      }
      return j;
    }
    default:
      switch (h.info) {
        case 20: return json(false);
        case 21: return json(true);
        case 22: return json(nullptr);
        default: {
          double d = 0;
          real_of(h, d);
          return json(d);
        }
      }
  }
}

}  // namespace

char* CborWriter::long_head(char* p, unsigned major, uint64_t v) {
  const auto m = static_cast<char>(major << 5);
  int n;
  if (v <= 0xFF) *p = static_cast<char>(m | 24), n = 1;
  else if (v <= 0xFFFF) *p = static_cast<char>(m | 25), n = 2;
  else if (v <= 0xFFFFFFFF) *p = static_cast<char>(m | 26), n = 4;
  else *p = static_cast<char>(m | 27), n = 8;
  for (int i = 0; i < n; ++i) p[1 + i] = static_cast<char>((v >> (8 * (n - 1 - i))) & 0xFF);
  return p + 1 + n;
}

void CborWriter::grow(size_t n) { out_.resize(std::max({out_.capacity(), out_.size() * 2, at_ + n + 256})); }

void CborWriter::real(double d) {
  if (std::isnan(d)) {
    bytes(std::string_view("\xF9\x7E\x00", 3));
    return;
  }
  if (std::isinf(d)) {
    bytes(std::string_view(d > 0 ? "\xF9\x7C\x00" : "\xF9\xFC\x00", 3));
    return;
  }
  char buf[9];
  const auto f = static_cast<float>(d);
  if (d >= std::numeric_limits<float>::lowest() && d <= std::numeric_limits<float>::max() && static_cast<double>(f) == d) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    buf[0] = static_cast<char>(0xFA);
    for (int i = 0; i < 4; ++i) buf[1 + i] = static_cast<char>((bits >> (8 * (3 - i))) & 0xFF);
    bytes(std::string_view(buf, 5));
  } else {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    buf[0] = static_cast<char>(0xFB);
    for (int i = 0; i < 8; ++i) buf[1 + i] = static_cast<char>((bits >> (8 * (7 - i))) & 0xFF);
    bytes(std::string_view(buf, 9));
  }
}

CborItem::Kind CborItem::kind() const {
  if (!valid()) return Kind::None;
  const uint8_t ib = *p_;
  switch (ib >> 5) {
    case 0: return Kind::Unsigned;
    case 1: return Kind::Negative;
    case 2: return Kind::Bytes;
    case 3: return Kind::Text;
    case 4: return Kind::Array;
    case 5: return Kind::Map;
    case 7:
      switch (ib & 31) {
        case 20: return Kind::False;
        case 21: return Kind::True;
        case 22: return Kind::Null;
        case 25:
        case 26:
        case 27: return Kind::Real;
      }
  }
  return Kind::None;
}

bool CborItem::get_unsigned(uint64_t& v) const {
  Head h;
  if (!valid() || (*p_ >> 5) != 0 || !read_head(p_, end_, h)) return false;
  v = h.arg;
  return true;
}

bool CborItem::get_negative(int64_t& v) const {
  Head h;
  if (!valid() || (*p_ >> 5) != 1 || !read_head(p_, end_, h) || h.arg > uint64_t(std::numeric_limits<int64_t>::max()))
    return false;
  v = -1 - static_cast<int64_t>(h.arg);
  return true;
}

bool CborItem::get_real(double& v) const {
  Head h;
  if (!valid() || (*p_ >> 5) != 7 || !read_head(p_, end_, h)) return false;
  return real_of(h, v);
}

bool CborItem::get_text(std::string_view& v) const {
  Head h;
  if (!valid() || (*p_ >> 5) != 3 || !read_head(p_, end_, h) || h.indefinite) return false;
  if (h.arg > static_cast<uint64_t>(end_ - h.body)) return false;
  v = std::string_view(reinterpret_cast<const char*>(h.body), h.arg);
  return true;
}

bool CborItem::get_array(CborItem& first, size_t& count) const {
  Head h;
  if (!valid() || (*p_ >> 5) != 4 || !read_head(p_, end_, h)) return false;
  first = CborItem(h.body, end_);
  if (!h.indefinite) {
    count = h.arg;
    return true;
  }
  count = 0;
  for (const uint8_t* p = h.body; p < end_ && *p != kBreak; p = skip(p, end_)) ++count;
  return true;
}

std::optional<bool> CborItem::get_ints(std::vector<int>& out, CborItem* after) const {
  Head h;
  if (!valid() || (*p_ >> 5) != 4 || !read_head(p_, end_, h) || h.indefinite) return std::nullopt;
  const uint8_t* p = h.body;
  if (h.arg > static_cast<uint64_t>(end_ - p)) return false;
  out.resize(static_cast<size_t>(h.arg));
  constexpr uint64_t kIntMax = static_cast<uint64_t>(std::numeric_limits<int>::max());
  for (int& x : out) {
    if (end_ - p >= 9) {
      // The argument from the eight bytes after the head at once, whatever its size: no branch on
      // the size, which changes from one number to the next.
      const unsigned major = *p >> 5, info = *p & 31;
      if (major > 1 || info > 27) return false;
      const unsigned n = kArgBytes[info];
      uint64_t v;
      std::memcpy(&v, p + 1, 8);
      if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
      const uint64_t a = n == 0 ? info : v >> (64 - 8 * n);
      p += 1 + n;
      if (a > kIntMax) return false;
      x = major == 0 ? static_cast<int>(a) : static_cast<int>(-1 - static_cast<int64_t>(a));
      continue;
    }
    if (p >= end_) return false;
    const unsigned major = *p >> 5, info = *p & 31;
    if (major > 1 || info > 27) return false;
    ++p;
    uint64_t a = info;
    if (info >= 24) {
      const size_t n = size_t{1} << (info - 24);
      if (static_cast<size_t>(end_ - p) < n) return false;
      a = 0;
      for (size_t i = 0; i < n; ++i) a = (a << 8) | p[i];
      p += n;
    }
    if (a > kIntMax) return false;  // -1 - a stays within int exactly as far as a does
    x = major == 0 ? static_cast<int>(a) : static_cast<int>(-1 - static_cast<int64_t>(a));
  }
  if (after) *after = CborItem(p, end_);
  return true;
}

std::optional<bool> CborItem::get_texts(std::vector<std::string_view>& out, CborItem* after) const {
  Head h;
  if (!valid() || (*p_ >> 5) != 4 || !read_head(p_, end_, h) || h.indefinite) return std::nullopt;
  const uint8_t* p = h.body;
  if (h.arg > static_cast<uint64_t>(end_ - p)) return false;
  out.resize(static_cast<size_t>(h.arg));
  for (std::string_view& t : out) {
    // Each text's head once: where it ends is where the next one starts.
    Head th;
    if (p >= end_ || (*p >> 5) != 3 || !read_head(p, end_, th) || th.indefinite) return false;
    if (th.arg > static_cast<uint64_t>(end_ - th.body)) return false;
    t = std::string_view(reinterpret_cast<const char*>(th.body), th.arg);
    p = th.body + th.arg;
  }
  if (after) *after = CborItem(p, end_);
  return true;
}

bool CborItem::get_map(CborItem& first_key, size_t& pairs, bool& open) const {
  Head h;
  if (!valid() || (*p_ >> 5) != 5 || !read_head(p_, end_, h)) return false;
  first_key = CborItem(h.body, end_);
  open = h.indefinite;
  pairs = h.indefinite ? 0 : h.arg;
  return true;
}

json CborItem::to_json(bool* repeated_key) const {
  if (!valid()) return json();
  const uint8_t* p = p_;
  bool repeated = false;
  json j = build(p, end_, repeated);
  if (repeated_key) *repeated_key = repeated;
  return repeated ? json() : j;
}

CborItem CborItem::next() const {
  if (!valid()) return *this;
  // Numbers, simple values and strings (most of what a save holds) are passed over by their head
  // alone; only containers need the walk.
  const uint8_t ib = *p_;
  const unsigned major = ib >> 5, info = ib & 31;
  if (major != 4 && major != 5 && major != 6 && info < 28) {
    const size_t head = info < 24 ? 1 : 1 + (size_t{1} << (info - 24));
    if (static_cast<size_t>(end_ - p_) < head) return CborItem(end_, end_);
    const uint8_t* after = p_ + head;
    if (major == 2 || major == 3) {
      uint64_t n = info;
      if (info >= 24) {
        n = 0;
        for (size_t i = 1; i < head; ++i) n = (n << 8) | p_[i];
      }
      if (n > static_cast<uint64_t>(end_ - after)) return CborItem(end_, end_);
      after += n;
    }
    return CborItem(after, end_);
  }
  return CborItem(skip(p_, end_), end_);
}

namespace {
template <bool kStreamed, class... Ready>
bool check_whole(std::string_view bytes, std::string* why, int max_depth, const Ready&... ready) {
  auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  Checker<kStreamed, false> c(p, p + bytes.size(), ready...);
  c.max_depth = std::clamp(max_depth, 0, kMaxCborDepth);
  if (bytes.empty()) c.why = "no CBOR data";
  else if (c.run(p, p + bytes.size())) return true;
  if (why) *why = c.why;
  return false;
}
}  // namespace

bool check_cbor(std::string_view bytes, std::string* why, int max_depth) { return check_whole<false>(bytes, why, max_depth); }

bool check_cbor_as_written(std::string_view bytes, const std::atomic<size_t>& ready, std::string* why, int max_depth) {
  return check_whole<true>(bytes, why, max_depth, ready);
}

bool check_cbor_part(std::string_view bytes, size_t from, size_t stop, CborState& state, std::string* why,
                     std::vector<CborKeyRun>* across, int max_depth) {
  auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  max_depth = std::clamp(max_depth, 0, kMaxCborDepth);
  if (from > stop || stop > bytes.size() || state.size() > static_cast<size_t>(max_depth) + 1) {
    if (why) *why = "a part outside the data";
    return false;
  }
  Checker<false, false> c(p, p + bytes.size());
  c.max_depth = max_depth;
  c.set_state(state);
  c.across = across;
  const bool ok = c.run(p + from, p + stop);
  if (ok) state = c.state();
  else if (why) *why = c.why;
  return ok;
}

bool CborKeysAcross::add(const std::vector<CborKeyRun>& part, std::string* why) {
  for (const CborKeyRun& r : part) {
    if (open_.size() <= r.frame) open_.resize(r.frame + 1);
    std::vector<std::string_view>& keys = open_[r.frame];
    keys.insert(keys.end(), r.keys.begin(), r.keys.end());
    if (!r.closed) continue;
    if (std::string repeat = sorted_repeat(keys.begin(), keys.end()); !repeat.empty()) {
      if (why) *why = std::move(repeat);
      return false;
    }
    keys.clear();
  }
  return true;
}

std::vector<std::pair<size_t, CborState>> cbor_cut_points(std::string_view bytes, size_t step) {
  std::vector<std::pair<size_t, CborState>> cuts;
  auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  Checker<false, true> c(p, p + bytes.size());
  c.cuts = &cuts;
  c.cut_step = std::max<size_t>(step, 1);
  c.run(p, p + bytes.size());
  return cuts;
}

void append_cbor(const json& value, std::string& out) { json::to_cbor(value, out); }

std::optional<json> decode_cbor(std::string_view bytes, std::string* why) {
  if (!check_cbor(bytes, why)) return std::nullopt;
  try {
    auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    bool repeated = false;
    json j = build(p, p + bytes.size(), repeated);
    if (!repeated) return j;
    if (why) *why = kRepeatedKey;
    return std::nullopt;
  } catch (const std::exception& e) {  // out of memory for a huge tree
    if (why) *why = e.what();
    return std::nullopt;
  }
}

}  // namespace eng
