// A sectioned key-value file for settings and small records: sections of keys, each holding a bool,
// a whole number, a real or a text. Stored as TOML, so a player can open it in an editor; sections
// and keys may be any UTF-8 text (Chinese included) and are quoted in the file as needed.
//
// Reading is forgiving by design: a key that is absent, holds another kind of value, holds a number
// out of the asked type's range, or a real that is NaN or infinite, reads as missing and gives the
// caller's default. Only a whole number read as a real is converted, since an editor's "1" for "1.0"
// means the same volume.
#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/files.h"

namespace eng {

// The double nearest to the shortest decimal that reads back as `v`.
double float_to_short_double(float v);

template <class T>
concept ConfigScalar = std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, int64_t> ||
                       std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, std::string>;

class ConfigFile {
 public:
  using Value = std::variant<bool, int64_t, double, std::string>;

  struct LoadResult {
    enum Status {
      Ok,
      Missing,     // no file: a first run
      Unreadable,  // a file is there but could not be read
      ParseError,  // not valid TOML (or not UTF-8); `message` says where
    };
    Status status = Missing;
    std::string message;
    bool ok() const { return status == Ok; }
  };

  // Reads the file. On success the contents are replaced by the file's; on any failure they are left
  // as they were. Values of kinds the file format has but this class does not (arrays, dates, tables
  // inside a section) and keys outside any section are skipped.
  LoadResult load(const std::filesystem::path& path);
  // The same from text; `source_name` appears in error messages.
  LoadResult parse(std::string_view text, std::string_view source_name = {});

  // Writes every section through atomic_write.
  WriteResult save(const std::filesystem::path& path) const;
  std::string to_text() const;

  template <ConfigScalar T>
  T get_value(std::string_view section, std::string_view key, const T& default_value) const;
  // So that a literal default reads a text, not a bool.
  std::string get_value(std::string_view section, std::string_view key, const char* default_value) const {
    return get_value<std::string>(section, key, std::string(default_value));
  }

  // Stores a value, creating the section as needed. Refused (false, nothing changed) for a NaN or
  // infinite real, and for a section, key or text that is not valid UTF-8: those could not be read
  // back as written.
  template <ConfigScalar T>
  bool set_value(std::string_view section, std::string_view key, const T& value);
  bool set_value(std::string_view section, std::string_view key, const char* value) {
    return set_value<std::string>(section, key, std::string(value));
  }

  bool has_section(std::string_view section) const;
  bool has_section_key(std::string_view section, std::string_view key) const;
  // The stored value as it is, with no conversion; nullptr when absent.
  const Value* find(std::string_view section, std::string_view key) const;
  bool erase_section_key(std::string_view section, std::string_view key);
  bool erase_section(std::string_view section);
  void clear() { sections_.clear(); }
  std::vector<std::string> sections() const;
  std::vector<std::string> section_keys(std::string_view section) const;

 private:
  using Section = std::map<std::string, Value, std::less<>>;
  bool store(std::string_view section, std::string_view key, Value v);
  std::map<std::string, Section, std::less<>> sections_;
};

template <ConfigScalar T>
T ConfigFile::get_value(std::string_view section, std::string_view key, const T& default_value) const {
  const Value* v = find(section, key);
  if (!v) return default_value;
  if constexpr (std::is_same_v<T, bool>) {
    if (const bool* b = std::get_if<bool>(v)) return *b;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (const std::string* s = std::get_if<std::string>(v)) return *s;
  } else if constexpr (std::is_integral_v<T>) {
    if (const int64_t* i = std::get_if<int64_t>(v)) {
      if (*i >= std::numeric_limits<T>::min() && *i <= std::numeric_limits<T>::max()) return static_cast<T>(*i);
    }
  } else {  // float, double
    double d;
    if (const double* r = std::get_if<double>(v)) d = *r;
    else if (const int64_t* i = std::get_if<int64_t>(v)) d = static_cast<double>(*i);
    else return default_value;
    T t = static_cast<T>(d);
    if (std::isfinite(t)) return t;  // a finite double beyond float's range turns infinite here
  }
  return default_value;
}

template <ConfigScalar T>
bool ConfigFile::set_value(std::string_view section, std::string_view key, const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    return store(section, key, Value(value));
  } else if constexpr (std::is_integral_v<T>) {
    return store(section, key, Value(static_cast<int64_t>(value)));
  } else if constexpr (std::is_same_v<T, float>) {
    if (!std::isfinite(value)) return false;
    // Stored as the double nearest to the float's shortest decimal form, so 0.7f is written "0.7"
    // and not "0.699999988079071", and still reads back as exactly 0.7f.
    return store(section, key, Value(float_to_short_double(value)));
  } else {
    if (!std::isfinite(value)) return false;
    return store(section, key, Value(value));
  }
}

}  // namespace eng
