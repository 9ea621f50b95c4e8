#include "engine/world_file.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <stdexcept>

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

// Fills in the header in front of a body already appended after kWorldHeaderSize bytes.
void frame(std::string& out) {
  const std::string_view body = std::string_view(out).substr(kWorldHeaderSize);
  std::memcpy(out.data(), kWorldMagic.data(), kWorldMagic.size());
  put_le<uint32_t>(out, 8, kWorldFormatVersion);
  put_le<uint64_t>(out, 12, body.size());
  put_le<uint32_t>(out, 20, crc_of(body));
}

// The header and then the payload's length and the payload compressed.
std::string compress_framed(std::string_view payload) {
  uLongf room = compressBound(static_cast<uLong>(payload.size()));
  std::string out(kWorldHeaderSize + 8 + room, '\0');
  put_le<uint64_t>(out, kWorldHeaderSize, payload.size());
  // The fastest level: the life logs' repeats are found by any, and a save should not wait on it.
  if (compress2(reinterpret_cast<Bytef*>(out.data() + kWorldHeaderSize + 8), &room,
                reinterpret_cast<const Bytef*>(payload.data()), static_cast<uLong>(payload.size()), 1) != Z_OK)
    throw std::runtime_error("cannot compress the world");
  out.resize(kWorldHeaderSize + 8 + room);
  frame(out);
  return out;
}

// A compressed body's payload, whole and of the length it states, checked as CBOR, or false. The
// payload is inflated on a helper thread while this one checks what has come out so far, so a load
// waits for the longer of the two instead of both; the call returns when both are done.
bool inflate_and_check(std::string_view body, std::string& out, std::string& why) {
  if (body.size() < 8) {
    why = "compressed payload without its length";
    return false;
  }
  const uint64_t n = get_le<uint64_t>(body, 0);
  if (n > kMaxWorldFileBytes) {
    why = "payload of " + std::to_string(n) + " bytes is beyond any world";
    return false;
  }
  out.resize(static_cast<size_t>(n));
  std::atomic<size_t> ready{0};
  bool inflated = false;
  {
    std::jthread inflater([&] {
      z_stream z{};
      if (inflateInit(&z) == Z_OK) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + 8));
        z.avail_in = static_cast<uInt>(body.size() - 8);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        constexpr size_t kStep = size_t{1} << 20;  // the checker is told after every megabyte
        int rc;
        do {  // as uncompress does it, a step of room at a time (inflate says when it can go no further)
          z.avail_out = static_cast<uInt>(std::min<uint64_t>(kStep, n - static_cast<uint64_t>(z.total_out)));
          rc = inflate(&z, Z_NO_FLUSH);
          ready.store(static_cast<size_t>(z.total_out), std::memory_order_release);
          ready.notify_one();
        } while (rc == Z_OK);
        inflated = rc == Z_STREAM_END && static_cast<uint64_t>(z.total_out) == n;
        inflateEnd(&z);
      }
      // Whatever happened, the checker may read to the end (a failure is refused whatever it finds).
      ready.store(static_cast<size_t>(n), std::memory_order_release);
      ready.notify_one();
    });
    std::string check_why;
    const bool checked = check_cbor_as_written(out, ready, &check_why);
    inflater.join();
    if (!inflated) {
      why = "compressed payload is damaged";
      return false;
    }
    if (!checked) {
      why = "payload is not readable: " + check_why;
      return false;
    }
  }
  return true;
}

// Every check of the container and its CBOR; on Ok `body` is the payload (inside `bytes`, or inside
// `inflated` for a compressed one).
WorldReadResult check_world(std::string_view bytes, std::string_view& body, std::string& inflated) {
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
  if (version < kOldestWorldFormat || version > kWorldFormatVersion)
    return refuse(R::ForeignVersion,
                  "world of format version " + std::to_string(version) + ", this game reads versions " +
                      std::to_string(kOldestWorldFormat) + " to " + std::to_string(kWorldFormatVersion),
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
  if (version >= 2) {
    if (!inflate_and_check(body, inflated, why)) return refuse(R::Corrupt, why, version);
    body = inflated;
  } else if (!check_cbor(body, &why)) {
    return refuse(R::Corrupt, "payload is not readable: " + why, version);
  }
  WorldReadResult r;
  r.status = R::Ok;
  r.version = version;
  return r;
}

// Reads and checks a world file; on Ok `body` views the payload (inside `bytes` or `inflated`).
WorldReadResult read_checked(const std::filesystem::path& path, std::string& bytes, std::string_view& body,
                             std::string& inflated) {
  FileReadResult f = read_file(path, kMaxWorldFileBytes);
  if (f.status == FileReadResult::Missing) return refuse(WorldReadResult::Missing, std::move(f.message));
  if (!f.ok()) return refuse(WorldReadResult::Unreadable, std::move(f.message));
  bytes = std::move(f.bytes);
  return check_world(bytes, body, inflated);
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
  std::string cbor;
  append_cbor(payload, cbor);
  return compress_framed(cbor);
}

std::string frame_world(std::string_view cbor_payload) { return compress_framed(cbor_payload); }

WorldReadResult check_world_bytes(std::string_view bytes, std::string& payload) {
  std::string_view body;
  std::string inflated;
  WorldReadResult r;
  try {
    r = check_world(bytes, body, inflated);
    if (r.ok()) payload = inflated.empty() && !body.empty() ? std::string(body) : std::move(inflated);
  } catch (const std::exception& e) {  // no memory for a huge payload: refused like any bad save
    return refuse(WorldReadResult::Unreadable, std::string("cannot load the world: ") + e.what());
  }
  return r;
}

WorldReadResult decode_world(std::string_view bytes) {
  std::string payload;
  WorldReadResult r = check_world_bytes(bytes, payload);
  if (!r.ok()) return r;
  try {
    r.payload = cbor_root(payload).to_json();  // checked whole already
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
    std::string bytes, inflated;
    std::string_view body;
    WorldReadResult r = read_checked(path, bytes, body, inflated);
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
    std::string cbor;
    cbor.reserve(last_size.load() + last_size.load() / 8 + 4096);
    {
      CborWriter w(cbor);
      FieldArchive ar = FieldArchive::saver(w);
      fill(ar);
    }
    last_size = cbor.size();
    bytes = compress_framed(cbor);
  } catch (const std::exception& e) {
    return WriteResult::failure(std::string("cannot encode the world: ") + e.what());
  }
  return atomic_write(path, bytes);
}

WorldReadResult read_world_fields(const std::filesystem::path& path, const std::function<void(FieldArchive&)>& fill) {
  std::string bytes, inflated;
  std::string_view body;
  WorldReadResult r;
  try {
    r = read_checked(path, bytes, body, inflated);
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
