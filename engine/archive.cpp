#include "engine/archive.h"

namespace eng {

// The plain kinds are coded here once, not in every file that lists fields.
void FieldArchive::field(std::string_view key, bool& v) { io(key, v); }
void FieldArchive::field(std::string_view key, int& v) { io(key, v); }
void FieldArchive::field(std::string_view key, int64_t& v) { io(key, v); }
void FieldArchive::field(std::string_view key, float& v) { io(key, v); }
void FieldArchive::field(std::string_view key, double& v) { io(key, v); }
void FieldArchive::field(std::string_view key, std::string& v) { io(key, v); }
void FieldArchive::field(std::string_view key, Vec2& v) { io(key, v); }
void FieldArchive::field(std::string_view key, Vec2i& v) { io(key, v); }
void FieldArchive::field(std::string_view key, Color& v) { io(key, v); }
void FieldArchive::field(std::string_view key, Rect2& v) { io(key, v); }
void FieldArchive::field(std::string_view key, std::vector<std::string>& v) { io(key, v); }
void FieldArchive::field(std::string_view key, std::vector<int>& v) { io(key, v); }
void FieldArchive::field(std::string_view key, std::vector<float>& v) { io(key, v); }
void FieldArchive::field(std::string_view key, std::vector<Vec2>& v) { io(key, v); }
void FieldArchive::field(std::string_view key, json& v) { io(key, v); }
void FieldArchive::field(std::string_view key, std::string_view& v) { io(key, v); }

bool FieldArchive::later(std::string_view key, LaterValue write) {
  if (carrier_ != Carrier::CborOut || (!tally_->later && !tally_->texts)) return false;
  cout_->text(key);
  if (tally_->later) tally_->later->at.emplace_back(cout_->size(), std::move(write));
  else write(*cout_, *tally_->texts);
  return true;
}

bool FieldArchive::later_made_last(std::string_view key, LaterValue write) {
  if (carrier_ != Carrier::CborOut || !tally_->later || tally_->later->made_last != static_cast<size_t>(-1)) return false;
  tally_->later->made_last = tally_->later->at.size();
  return later(key, std::move(write));
}

namespace {
// bytes[from, to) with the later values [first, last) (those standing in it) written at their places.
void finish_span(CborWriter& w, std::string_view bytes, size_t from, size_t to, const LaterValues& later, size_t first,
                 size_t last, SharedTexts& texts) {
  for (size_t i = first; i < last; ++i) {
    const auto& [at, write] = later.at[i];
    w.bytes(bytes.substr(from, at - from));
    write(w, texts);
    from = at;
  }
  w.bytes(bytes.substr(from, to - from));
}
}  // namespace

std::string finish_cbor(std::string_view bytes, const LaterValues& later, SharedTexts& texts) {
  std::string out;
  out.reserve(bytes.size() + later.at.size() * 64);
  const size_t n = later.at.size(), last = later.made_last;
  if (last >= n) {
    CborWriter w(out);
    finish_span(w, bytes, 0, bytes.size(), later, 0, n, texts);
    return out;
  }
  // What follows the value made last is made first, aside, and put after it.
  const size_t at = later.at[last].first;
  std::string rest;
  {
    CborWriter w(rest);
    finish_span(w, bytes, at, bytes.size(), later, last + 1, n, texts);
  }
  {
    CborWriter w(out);
    finish_span(w, bytes, 0, at, later, 0, last, texts);
    later.at[last].second(w, texts);
    w.bytes(rest);
  }
  return out;
}

void FieldArchive::start_reading(CborItem map) {
  if (!map.get_map(first_key_, pairs_, open_)) {
    indexed_ = true;  // not a map: no keys at all
    return;
  }
  next_key_ = first_key_;
  left_ = pairs_;
}

void FieldArchive::index_cbor() {
  if (!indexed_) {
    indexed_ = true;
    CborItem k = first_key_;
    for (size_t i = 0; open_ ? k.valid() && !k.at_break() : i < pairs_; ++i) {
      std::string_view text;
      CborItem v = k.next();
      k.get_text(text);  // checked bytes: every key is a text
      entries_.push_back({text, v});
      k = v.next();
    }
    sorted_.resize(entries_.size());
    for (uint32_t i = 0; i < sorted_.size(); ++i) sorted_[i] = i;
    // Stable, so of a key written twice the first one is found.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [&](uint32_t a, uint32_t b) { return entries_[a].key < entries_[b].key; });
    // A key written twice is no map the game wrote: which of the two a reader takes would depend
    // on the order it asks in.
    for (size_t i = 1; i < sorted_.size(); ++i)
      if (entries_[sorted_[i]].key == entries_[sorted_[i - 1]].key) {
        repeats_ = true;
        require(false, std::string(kRepeatedKey) + " (\"" + std::string(entries_[sorted_[i]].key) + "\")");
        break;
      }
  }
}

bool FieldArchive::names_a_key_twice() {
  if (carrier_ != Carrier::CborIn) return false;  // a json object holds each key once
  index_cbor();
  return repeats_;
}

CborItem FieldArchive::find_cbor_indexed(std::string_view key) {
  index_cbor();
  if (cursor_ < entries_.size() && entries_[cursor_].key == key) return entries_[cursor_++].value;
  auto it = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                             [&](uint32_t i, std::string_view k) { return entries_[i].key < k; });
  if (it != sorted_.end() && entries_[*it].key == key) {
    cursor_ = *it + 1;  // the fields after it most likely follow it
    return entries_[*it].value;
  }
  ++missing_;
  return {};
}

bool FieldArchive::object_items(std::string_view key, std::vector<CborItem>& out, size_t most) {
  out.clear();
  if (carrier_ != Carrier::CborIn) return false;
  bool found = false;
  visit_in(key, [&](auto in) {
    if constexpr (!std::is_same_v<decltype(in), CborSlotIn>) {
      return false;
    } else {
    CborSlotIn::Array a;
    if (!in.array(a)) return false;
    if (a.size > most) {
      require(false, std::string(key) + ": list too long");
      return true;
    }
    out.reserve(a.size);
    for (size_t i = 0; i < a.size; ++i) {
      CborSlotIn e = a.next();
      if (!e.is_object()) {
        out.clear();
        return false;
      }
      out.push_back(e.it);
    }
    return found = true;
    }
  });
  return found;
}

}  // namespace eng
