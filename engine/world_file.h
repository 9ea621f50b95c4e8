// The world save container. A file is checked whole before any of it is handed back, so a damaged,
// cut-off or foreign save is refused and the running world is never touched by it.
//
// Layout (integers little-endian):
//   bytes 0-7    magic "QPWORLD\x1a"
//   bytes 8-11   format version, uint32
//   bytes 12-19  payload length in bytes, uint64
//   bytes 20-23  CRC-32 (zlib) of the payload, uint32
//   bytes 24-    payload: one CBOR value (version 1); in version 2 the payload's length in
//                bytes (uint64) and then the payload compressed by zlib; from version 3 the payload
//                in chunks (below). Length and checksum are those of what follows the header, as
//                the file holds it, save that from version 3 the checksum is the chunk table's.
//
// Chunks (version 3): the payload's length (uint64) and the number of chunks (uint32), then for each
// chunk its length in the file and inflated (uint32 each), the CRC-32 of its bytes in the file
// (uint32) and the CBOR state where it begins (see CborState: uint16 frames, then each frame's kind,
// uint8, and count, uint64); then the chunks themselves, each a zlib stream, back to back. The
// payload is cut between two of its items, so each chunk is inflated and checked on its own thread,
// and the chunks must each begin in the state the one before ended in.
#pragma once
#include <cstdint>
#include <filesystem>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/archive.h"
#include "engine/cbor.h"
#include "engine/files.h"

namespace eng {

// Format history:
//   1  the first format: the header above and a CBOR payload.
//   2  the payload compressed (a world's life logs are text that repeats).
//   3  the payload compressed in chunks, so that a load inflates and checks them side by side.
// Raise it whenever an old reader would misread a new file. This build writes the newest and reads
// every version from kOldestWorldFormat on; a file of any other version is refused.
inline constexpr uint32_t kWorldFormatVersion = 3;
inline constexpr uint32_t kOldestWorldFormat = 1;

inline constexpr std::string_view kWorldMagic{"QPWORLD\x1a", 8};
inline constexpr size_t kWorldHeaderSize = 24;
// The most a world's payload may hold, inflated. A full world (800 cultivators with their life logs
// full, eight sects at their building caps, the monsters and the scenery) comes to a few MB, so this
// leaves a margin of more than ten times; a file stating more is refused before any room is made for
// its payload, and no stream is inflated past it.
inline constexpr size_t kMaxWorldPayloadBytes = size_t{64} << 20;
// A world file larger than this is refused unread: its payload, stored as it is, and the room a
// chunk table of the most chunks takes.
inline constexpr size_t kMaxWorldFileBytes = kMaxWorldPayloadBytes + (size_t{16} << 20);
// How deep a world's payload may nest. The game writes six levels at most (the file's map, its list
// of objects, an object, its state, its fields, a field's list); the rest is room for a class that
// keeps records of records. Anything deeper is refused by the check that reads the payload first, so
// no later reader walks a deep value again and again.
inline constexpr int kMaxWorldDepth = 16;
// About how much of the payload goes in one chunk, and the most chunks a file may have.
inline constexpr size_t kWorldChunkBytes = size_t{256} << 10;
inline constexpr size_t kMaxWorldChunks = size_t{1} << 16;

struct WorldReadResult {
  enum Status {
    Ok,
    Missing,         // no file at the path
    Unreadable,      // a file is there but could not be read (a folder, an I/O error)
    Truncated,       // shorter than its header or its stated payload
    NotAWorld,       // does not start with the magic
    ForeignVersion,  // a world of another format version
    Corrupt,         // checksum mismatch, stray bytes after the payload, or a payload that is no CBOR
  };
  Status status = Missing;
  json payload;         // the world when Ok; null otherwise (read_world_file and decode_world)
  std::string message;  // why it was refused, for the log; empty when Ok
  uint32_t version = 0; // the version found in the header, once the magic matched
  bool ok() const { return status == Ok; }
};

const char* to_string(WorldReadResult::Status s);

// A payload's bytes, made without being cleared first: the threads that inflate a load's chunks
// are the first to touch their pages, side by side.
class WorldPayload {
 public:
  WorldPayload() = default;
  explicit WorldPayload(std::string_view bytes) {
    make(bytes.size());
    if (!bytes.empty()) std::memcpy(data(), bytes.data(), bytes.size());
  }
  // `n` bytes of no particular value, in place of what it held.
  void make(size_t n) {
    bytes_ = n ? std::make_unique_for_overwrite<char[]>(n) : nullptr;
    size_ = n;
  }
  char* data() { return bytes_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {bytes_.get(), size_}; }
  operator std::string_view() const { return view(); }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
};

// The bytes of a world file for `payload`, and the check of such bytes; the file functions below are
// these plus read_file / atomic_write.
std::string encode_world(const json& payload);
// The bytes of a world file around a payload already in CBOR (not checked here): compressed and
// framed, in chunks of about `chunk_bytes`. The slow half of a save, fit for a worker thread (it
// touches nothing shared; it compresses on a few threads of its own).
std::string frame_world(std::string_view cbor_payload, size_t chunk_bytes = kWorldChunkBytes);
// The whole check of a world file's bytes; on Ok `payload` holds the CBOR payload, checked item by
// item, ready for FieldArchive::loader(cbor_root(payload)).
WorldReadResult check_world_bytes(std::string_view bytes, WorldPayload& payload);
WorldReadResult decode_world(std::string_view bytes);

// A world file's bytes as read_file would give them, read in pieces on the helper threads; false,
// with `bytes` of no use, where the file is missing, no plain file, too large, or changes in size
// while read (read_file then reads it and tells why).
bool read_world_bytes(const std::filesystem::path& path, WorldPayload& bytes);

WriteResult write_world_file(const std::filesystem::path& path, const json& payload);
WorldReadResult read_world_file(const std::filesystem::path& path);

// The direct path for a whole world, with no json tree in between: `fill` lists the payload's
// fields into an archive that writes CBOR straight into the file's bytes. The file is the same
// container, so read_world_file reads it too.
WriteResult write_world_fields(const std::filesystem::path& path, const std::function<void(FieldArchive&)>& fill);
// Checks the whole file first (header, checksum, every CBOR item) and calls `fill` to read the
// payload's fields only when it passed; `payload` in the result stays null either way.
WorldReadResult read_world_fields(const std::filesystem::path& path, const std::function<void(FieldArchive&)>& fill);

}  // namespace eng
