// A small file that holds one stored value, kept whole: usually a dictionary of flags and numbers, but
// any value will do, a single true/false included. The file is a magic and the CBOR of the value.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/cbor.h"
#include "engine/files.h"

namespace eng {

inline constexpr std::string_view kStoredValueMagic{"QPVAL\x01", 6};

struct StoredValueResult {
  enum Status {
    Ok,
    Missing,     // no file at the path
    Unreadable,  // a file is there but could not be read
    Corrupt,     // wrong magic, or the rest is not one CBOR value
  };
  Status status = Missing;
  json value;           // the stored value when Ok (an object, a bool, ...)
  std::string message;  // why not, otherwise
  bool ok() const { return status == Ok; }
};

// The file's bytes for `value` (throws only when out of memory).
std::string encode_stored_value(const json& value);
// Replaces the file with `value`, through atomic_write.
WriteResult write_stored_value(const std::filesystem::path& path, const json& value);
// Never throws; a refused file leaves `value` null.
StoredValueResult read_stored_value(const std::filesystem::path& path);

}  // namespace eng
