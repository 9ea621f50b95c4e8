/*
 * Stores one JSON value as a fixed prefix followed by its CBOR bytes, and reads it back. Each
 * direction handles the whole file in memory. Encoding errors and failed reads come back as a
 * result with a message.
 */
#include "engine/dict_store.h"

namespace eng {

std::string encode_stored_value(const json& value) {
  std::string bytes(kStoredValueMagic);
  append_cbor(value, bytes);
  return bytes;
}

WriteResult write_stored_value(const std::filesystem::path& path, const json& value) {
  std::string bytes;
  try {
    // Encoding finishes before atomic_write is called, so a failure here leaves the existing file
    // untouched.
    bytes = encode_stored_value(value);
  } catch (const std::exception& e) {
    return WriteResult::failure(std::string("cannot encode the value: ") + e.what());
  }
  return atomic_write(path, bytes);
}

StoredValueResult read_stored_value(const std::filesystem::path& path) {
  StoredValueResult r;
  try {
    FileReadResult f = read_file(path);
    if (!f.ok()) {
      r.status = f.status == FileReadResult::Missing ? StoredValueResult::Missing : StoredValueResult::Unreadable;
      r.message = std::move(f.message);
      return r;
    }
    std::string_view bytes = f.bytes;
    // substr stops at the end of the data, so an empty or too short file simply compares unequal.
    if (bytes.substr(0, kStoredValueMagic.size()) != kStoredValueMagic) {
      r.status = StoredValueResult::Corrupt;
      r.message = "file does not begin with the stored-value magic";
      return r;
    }
    std::string why;
    std::optional<json> v = decode_cbor(bytes.substr(kStoredValueMagic.size()), &why);
    if (!v) {
      r.status = StoredValueResult::Corrupt;
      r.message = "stored value is not readable: " + why;
      return r;
    }
    r.status = StoredValueResult::Ok;
    r.value = std::move(*v);
  } catch (const std::exception& e) {
    r.status = StoredValueResult::Unreadable;
    // Clears whatever was set before the throw, keeping value null unless the status is Ok.
    r.value = nullptr;
    r.message = std::string("cannot load the value: ") + e.what();
  }
  return r;
}

}  // namespace eng
