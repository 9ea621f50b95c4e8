#include "engine/world_file.h"

#include <zlib.h>

#include <atomic>
#include <cstring>

namespace eng {
namespace {

uint32_t crc_of(std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32_z(crc32_z(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

template <class T>
void put_le(std::string& out, size_t at, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

template <class T>
T get_le(std::string_view in, size_t at) {
  T v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

WorldReadResult refuse(WorldReadResult::Status s, std::string why, uint32_t version = 0) {
  WorldReadResult r;
  r.status = s;
  r.message = std::move(why);
  r.version = version;
  return r;
}

// Fills in the header in front of a payload already appended after kWorldHeaderSize bytes.
void frame(std::string& out) {
  const std::string_view body = std::string_view(out).substr(kWorldHeaderSize);
  std::memcpy(out.data(), kWorldMagic.data(), kWorldMagic.size());
  put_le<uint32_t>(out, 8, kWorldFormatVersion);
  put_le<uint64_t>(out, 12, body.size());
  put_le<uint32_t>(out, 20, crc_of(body));
}

// Every check of the container and its CBOR; on Ok `body` is the payload.
WorldReadResult check_world(std::string_view bytes, std::string_view& body) {
  using R = WorldReadResult;
  // A file cut short inside the magic still began like a world, so it counts as truncated.
  if (bytes.size() < kWorldMagic.size()) {
    if (kWorldMagic.substr(0, bytes.size()) == bytes)
      return refuse(R::Truncated, "file of " + std::to_string(bytes.size()) + " bytes ends inside the header");
    return refuse(R::NotAWorld, "file does not begin with the world magic");
  }
  if (bytes.substr(0, kWorldMagic.size()) != kWorldMagic)
    return refuse(R::NotAWorld, "file does not begin with the world magic");
  if (bytes.size() < kWorldHeaderSize)
    return refuse(R::Truncated, "file of " + std::to_string(bytes.size()) + " bytes ends inside the header");

  const uint32_t version = get_le<uint32_t>(bytes, 8);
  if (version != kWorldFormatVersion)
    return refuse(R::ForeignVersion,
                  "world of format version " + std::to_string(version) + ", this game reads version " +
                      std::to_string(kWorldFormatVersion),
                  version);

  const uint64_t length = get_le<uint64_t>(bytes, 12);
  body = bytes.substr(kWorldHeaderSize);
  if (body.size() < length)
    return refuse(R::Truncated,
                  "payload of " + std::to_string(body.size()) + " bytes, header says " + std::to_string(length),
                  version);
  if (body.size() > length)
    return refuse(R::Corrupt, std::to_string(body.size() - length) + " stray bytes after the payload", version);
  if (crc_of(body) != get_le<uint32_t>(bytes, 20)) return refuse(R::Corrupt, "payload checksum mismatch", version);
  std::string why;
  if (!check_cbor(body, &why)) return refuse(R::Corrupt, "payload is not readable: " + why, version);
  WorldReadResult r;
  r.status = R::Ok;
  r.version = version;
  return r;
}

// Reads and checks a world file; on Ok `bytes` holds it and `body` the payload inside.
WorldReadResult read_checked(const std::filesystem::path& path, std::string& bytes, std::string_view& body) {
  FileReadResult f = read_file(path, kMaxWorldFileBytes);
  if (f.status == FileReadResult::Missing) return refuse(WorldReadResult::Missing, std::move(f.message));
  if (!f.ok()) return refuse(WorldReadResult::Unreadable, std::move(f.message));
  bytes = std::move(f.bytes);
  return check_world(bytes, body);
}

}  // namespace

const char* to_string(WorldReadResult::Status s) {
  switch (s) {
    case WorldReadResult::Ok: return "ok";
    case WorldReadResult::Missing: return "missing";
    case WorldReadResult::Unreadable: return "unreadable";
    case WorldReadResult::Truncated: return "truncated";
    case WorldReadResult::NotAWorld: return "not a world save";
    case WorldReadResult::ForeignVersion: return "foreign version";
    case WorldReadResult::Corrupt: return "corrupt";
  }
  return "?";
}

std::string encode_world(const json& payload) {
  std::string out(kWorldHeaderSize, '\0');
  append_cbor(payload, out);  // straight after the header: no second copy of a large world
  frame(out);
  return out;
}

std::string frame_world(std::string_view cbor_payload) {
  std::string out(kWorldHeaderSize, '\0');
  out.append(cbor_payload);
  frame(out);
  return out;
}

WorldReadResult decode_world(std::string_view bytes) {
  std::string_view body;
  WorldReadResult r = check_world(bytes, body);
  if (!r.ok()) return r;
  try {
    r.payload = cbor_root(body).to_json();  // checked whole already
  } catch (const std::exception& e) {
    return refuse(WorldReadResult::Unreadable, std::string("cannot load the world: ") + e.what(), r.version);
  }
  return r;
}

WriteResult write_world_file(const std::filesystem::path& path, const json& payload) {
  std::string bytes;
  try {
    bytes = encode_world(payload);
  } catch (const std::exception& e) {  // out of memory for a huge world: the old save stays
    return WriteResult::failure(std::string("cannot encode the world: ") + e.what());
  }
  return atomic_write(path, bytes);
}

WorldReadResult read_world_file(const std::filesystem::path& path) {
  try {
    std::string bytes;
    std::string_view body;
    WorldReadResult r = read_checked(path, bytes, body);
    if (!r.ok()) return r;
    r.payload = cbor_root(body).to_json();  // checked whole already
    return r;
  } catch (const std::exception& e) {  // no memory for the file or its tree: refused like any bad save
    return refuse(WorldReadResult::Unreadable, std::string("cannot load the world: ") + e.what());
  }
}

WriteResult write_world_fields(const std::filesystem::path& path, const std::function<void(FieldArchive&)>& fill) {
  // Room for a world the size of the last one, so the bytes are not copied again and again as they grow.
  static std::atomic<size_t> last_size{0};
  std::string bytes;
  try {
    bytes.reserve(last_size.load() + last_size.load() / 8 + 4096);
    bytes.assign(kWorldHeaderSize, '\0');
    CborWriter w(bytes);
    {
      FieldArchive ar = FieldArchive::saver(w);
      fill(ar);
    }
    frame(bytes);
  } catch (const std::exception& e) {
    return WriteResult::failure(std::string("cannot encode the world: ") + e.what());
  }
  last_size = bytes.size();
  return atomic_write(path, bytes);
}

WorldReadResult read_world_fields(const std::filesystem::path& path, const std::function<void(FieldArchive&)>& fill) {
  std::string bytes;
  std::string_view body;
  WorldReadResult r;
  try {
    r = read_checked(path, bytes, body);
  } catch (const std::exception& e) {
    return refuse(WorldReadResult::Unreadable, std::string("cannot load the world: ") + e.what());
  }
  if (r.ok()) {
    FieldArchive ar = FieldArchive::loader(cbor_root(body));
    fill(ar);
  }
  return r;
}

}  // namespace eng
