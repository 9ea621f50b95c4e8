/*
 * Keeps typed values in named sections and converts them from and to TOML text. load passes a
 * file's bytes to parse, which builds a whole new map before replacing the old one; to_text walks
 * that map and save hands the result to atomic_write. The get_value and set_value templates in the
 * header end in find and store here, so values set by code get their UTF-8 check in store, while
 * toml++ checks those from a file. The maps are ordered, so sections and keys come out sorted by
 * their bytes, not in file order.
 */
#include "engine/config_file.h"

#include "engine/utf8.h"

#include <toml++/toml.h>

#include <charconv>
#include <sstream>
#include <type_traits>

namespace eng {
namespace {

// toml++ takes only UTF-8; a text that is not would be written into a file that no longer parses.
bool valid_utf8(std::string_view s) { return utf8::valid(s); }

// A TOML basic string: quotes, backslashes and control characters escaped, all else as it is.
void append_quoted(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    // Where char is signed, a byte of a multi-byte character is negative (0xE4 is -28) and would
    // pass the c < 0x20 test below; unsigned, it is copied unchanged.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          static constexpr char kHex[] = "0123456789ABCDEF";
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// Bare when TOML allows it (ASCII letters, digits, '-' and '_'), quoted otherwise.
void append_key(std::string& out, std::string_view k) {
  // TOML has no empty bare key, so an empty name has to be written as a pair of quotes.
  bool bare = !k.empty();
  for (char c : k)
    bare = bare && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_');
  if (bare) out += k;
  else append_quoted(out, k);
}

void append_value(std::string& out, bool b) { out += b ? "true" : "false"; }
void append_value(std::string& out, int64_t i) { out += std::to_string(i); }
void append_value(std::string& out, const std::string& s) { append_quoted(out, s); }
void append_value(std::string& out, double d) {
  // set_value refuses these, but parse stores whatever real the file holds, so they can still get
  // here.
  if (std::isnan(d)) { out += "nan"; return; }
  if (std::isinf(d)) { out += d > 0 ? "inf" : "-inf"; return; }
  char buf[32];
  char* end = std::to_chars(buf, buf + sizeof buf, d).ptr;  // the shortest text that reads back as d
  std::string_view t(buf, static_cast<size_t>(end - buf));
  out += t;
  // A text with an exponent, such as 1e+22, already reads back as a real and gets no suffix.
  if (t.find_first_of(".e") == std::string_view::npos) out += ".0";  // 3 would read back as a whole number
}

}  // namespace

// Goes through text because widening alone keeps the float's rounding error: 0.1f widens to
// 0.10000000149011612, while its shortest text "0.1" reads back as the double 0.1.
double float_to_short_double(float v) {
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  double d = v;
  std::from_chars(buf, end, d);
  return d;
}

ConfigFile::LoadResult ConfigFile::load(const std::filesystem::path& path) {
  FileReadResult f = read_file(path);
  if (!f.ok()) {
    LoadResult r;
    r.status = f.status == FileReadResult::Missing ? LoadResult::Missing : LoadResult::Unreadable;
    r.message = std::move(f.message);
    return r;
  }
  return parse(f.bytes, path_to_utf8(path));
}

ConfigFile::LoadResult ConfigFile::parse(std::string_view text, std::string_view source_name) {
  LoadResult r;
  toml::table doc;
  try {
    doc = toml::parse(text, source_name);
  } catch (const toml::parse_error& e) {
    // toml::parse_error is itself a std::exception, so this handler must come first or the
    // position would be lost.
    r.status = LoadResult::ParseError;
    std::ostringstream msg;
    msg << e.description() << " (line " << e.source().begin.line << ", column " << e.source().begin.column << ")";
    r.message = msg.str();
    return r;
  } catch (const std::exception& e) {
    r.status = LoadResult::ParseError;
    r.message = e.what();
    return r;
  }
  // Filled apart from sections_, so the early returns above leave the old contents in place.
  decltype(sections_) fresh;
  for (auto&& [name, node] : doc) {
    const toml::table* tbl = node.as_table();
    if (!tbl) continue;  // a key outside every section: nothing can ask for it
    // The section is created before its keys are looked at, so an empty one, or one whose values
    // are all skipped, still exists afterwards.
    Section& sec = fresh[std::string(name.str())];
    for (auto&& [key, v] : *tbl) {
      // Each as_ call gives null unless the node is exactly that kind: 1 is stored as int64_t and
      // 1.0 as double.
      if (auto b = v.as_boolean()) sec.emplace(std::string(key.str()), Value(b->get()));
      else if (auto i = v.as_integer()) sec.emplace(std::string(key.str()), Value(i->get()));
      else if (auto d = v.as_floating_point()) sec.emplace(std::string(key.str()), Value(d->get()));
      else if (auto s = v.as_string()) sec.emplace(std::string(key.str()), Value(s->get()));
    }
  }
  sections_ = std::move(fresh);
  r.status = LoadResult::Ok;
  return r;
}

// Only what sections_ holds is written, so comments and skipped values of a loaded file do not
// survive a save.
std::string ConfigFile::to_text() const {
  // Written by hand rather than by toml++'s printer, which spells 0.7 as 0.69999999999999996: the
  // file is meant to be read by people too. toml++ reads it back.
  std::string out;
  for (const auto& [name, sec] : sections_) {
    if (!out.empty()) out += '\n';
    out += '[';
    // A name with a dot gets quoted here; a bare [a.b] would read back as a table b inside a,
    // which parse skips.
    append_key(out, name);
    out += "]\n";
    for (const auto& [key, v] : sec) {
      append_key(out, key);
      out += " = ";
      std::visit([&](const auto& x) { append_value(out, x); }, v);
      out += '\n';
    }
  }
  return out;
}

WriteResult ConfigFile::save(const std::filesystem::path& path) const { return atomic_write(path, to_text()); }

bool ConfigFile::store(std::string_view section, std::string_view key, Value v) {
  // All checks come before the first change, so a refused value does not leave a new empty section
  // behind.
  if (!valid_utf8(section) || !valid_utf8(key)) return false;
  if (const std::string* s = std::get_if<std::string>(&v); s && !valid_utf8(*s)) return false;
  auto sec = sections_.find(section);
  if (sec == sections_.end()) sec = sections_.emplace(std::string(section), Section{}).first;
  auto it = sec->second.find(key);
  if (it == sec->second.end()) sec->second.emplace(std::string(key), std::move(v));
  else it->second = std::move(v);
  return true;
}

bool ConfigFile::has_section(std::string_view section) const { return sections_.find(section) != sections_.end(); }

bool ConfigFile::has_section_key(std::string_view section, std::string_view key) const {
  return find(section, key) != nullptr;
}

// The pointer leads into the map itself. It survives the storing of other keys, but not the
// erasing of its key or section, clear, or a successful parse.
const ConfigFile::Value* ConfigFile::find(std::string_view section, std::string_view key) const {
  auto sec = sections_.find(section);
  if (sec == sections_.end()) return nullptr;
  auto it = sec->second.find(key);
  return it == sec->second.end() ? nullptr : &it->second;
}

// The section stays even when its last key goes: has_section remains true and to_text still writes
// its header.
bool ConfigFile::erase_section_key(std::string_view section, std::string_view key) {
  auto sec = sections_.find(section);
  if (sec == sections_.end()) return false;
  auto it = sec->second.find(key);
  if (it == sec->second.end()) return false;
  sec->second.erase(it);
  return true;
}

bool ConfigFile::erase_section(std::string_view section) {
  auto sec = sections_.find(section);
  if (sec == sections_.end()) return false;
  sections_.erase(sec);
  return true;
}

std::vector<std::string> ConfigFile::sections() const {
  std::vector<std::string> out;
  for (const auto& [name, sec] : sections_) out.push_back(name);
  return out;
}

// An unknown section gives an empty list, just as an empty one does; has_section tells them apart.
std::vector<std::string> ConfigFile::section_keys(std::string_view section) const {
  std::vector<std::string> out;
  auto sec = sections_.find(section);
  if (sec != sections_.end())
    for (const auto& [key, v] : sec->second) out.push_back(key);
  return out;
}

}  // namespace eng
