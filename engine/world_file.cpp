#include "engine/world_file.h"

#include "engine/checksum.h"
#include "engine/workers.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace eng {
namespace {

// Deflate makes at most about 1032 bytes of one.
constexpr uint64_t kMostInflation = 1032;
// A load inflates and checks the chunks on every core, up to this many (the game waits for it).
constexpr size_t kMaxLoadThreads = 16;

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

std::string beyond_any_world(uint64_t n) {
  return "payload of " + std::to_string(n) + " bytes is too large: no world holds more than " +
         std::to_string(kMaxWorldPayloadBytes);
}

WorldReadResult refuse(WorldReadResult::Status s, std::string why, uint32_t version = 0) {
  WorldReadResult r;
  r.status = s;
  r.message = std::move(why);
  r.version = version;
  return r;
}

// The header and then the chunk table and the chunks: the payload cut between two of its items
// every chunk_bytes or so, each piece compressed alone (on several threads).
std::string compress_framed(std::string_view payload, size_t chunk_bytes) {
  chunk_bytes = std::max({chunk_bytes, size_t{1}, payload.size() / (kMaxWorldChunks / 2) + 1});
  std::vector<std::pair<size_t, CborState>> cuts = cbor_cut_points(payload, chunk_bytes);
  cuts.insert(cuts.begin(), {0, cbor_start()});
  const size_t n = cuts.size();
  auto end_of = [&](size_t i) { return i + 1 < n ? cuts[i + 1].first : payload.size(); };
  // The room for each chunk is made here, not on the helpers, so that the memory stays with this
  // thread's heap and is let go of with it.
  std::vector<std::string> stored(n);
  std::vector<uLongf> length(n);
  for (size_t i = 0; i < n; ++i) {
    length[i] = compressBound(static_cast<uLong>(end_of(i) - cuts[i].first));
    stored[i].resize(length[i]);
  }
  std::vector<char> failed(n, 0);
  // Half the cores at most: the game goes on running while a save is compressed.
  run_on_workers(n, std::clamp<size_t>(cores() / 2, 1, 4), [&](size_t i) {
    const std::string_view piece = payload.substr(cuts[i].first, end_of(i) - cuts[i].first);
    // The fastest level: the life logs' repeats are found by any, and a save should not wait on it.
    failed[i] = compress2(reinterpret_cast<Bytef*>(stored[i].data()), &length[i],
                          reinterpret_cast<const Bytef*>(piece.data()), static_cast<uLong>(piece.size()), 1) != Z_OK;
  });
  for (size_t i = 0; i < n; ++i) stored[i].resize(length[i]);
  std::string out(kWorldHeaderSize, '\0');
  auto put = [&](uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  put(payload.size(), 8);
  put(n, 4);
  size_t all = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t inflated = end_of(i) - cuts[i].first;
    if (failed[i] || inflated > UINT32_MAX || stored[i].size() > UINT32_MAX)
      throw std::runtime_error("cannot compress the world");
    put(stored[i].size(), 4);
    put(inflated, 4);
    put(crc_of(stored[i]), 4);
    put(cuts[i].second.size(), 2);
    for (const CborFrame& f : cuts[i].second) put(f.kind, 1), put(f.left, 8);
    all += stored[i].size();
  }
  const size_t table = out.size() - kWorldHeaderSize;
  out.reserve(out.size() + all);
  for (const std::string& s : stored) out += s;
  std::memcpy(out.data(), kWorldMagic.data(), kWorldMagic.size());
  put_le<uint32_t>(out, 8, kWorldFormatVersion);
  put_le<uint64_t>(out, 12, out.size() - kWorldHeaderSize);
  put_le<uint32_t>(out, 20, crc_of(std::string_view(out).substr(kWorldHeaderSize, table)));
  return out;
}

// A compressed body's payload, whole and of the length it states, checked as CBOR, or false. The
// payload is inflated on a helper thread while this one checks what has come out so far, so a load
// waits for the longer of the two instead of both; the call returns when both are done.
bool inflate_and_check(std::string_view body, WorldPayload& out, std::string& why) {
  if (body.size() < 8) {
    why = "compressed payload without its length";
    return false;
  }
  const uint64_t n = get_le<uint64_t>(body, 0);
  if (n > kMaxWorldPayloadBytes) {
    why = beyond_any_world(n);
    return false;
  }
  if (n > (body.size() - 8) * kMostInflation + 64) {  // no room is made for what the bytes cannot hold
    why = "payload of " + std::to_string(n) + " bytes stated for " + std::to_string(body.size() - 8) + " compressed";
    return false;
  }
  out.make(static_cast<size_t>(n));
  std::atomic<size_t> ready{0};
  bool inflated = false;
  {
    std::jthread inflater([&] {
      size_t made = 0;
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
        made = static_cast<size_t>(z.total_out);
        inflateEnd(&z);
      }
      // Whatever happened, the checker may read to the end (a failure is refused whatever it finds),
      // and reads no byte that nothing wrote.
      if (made < n) std::memset(out.data() + made, 0, static_cast<size_t>(n) - made);
      ready.store(static_cast<size_t>(n), std::memory_order_release);
      ready.notify_one();
    });
    std::string check_why;
    const bool checked = check_cbor_as_written(out.view(), ready, &check_why, kMaxWorldDepth);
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

// The two bytes that begin a zlib stream, as zlib takes them: their check bits, deflate, a window of
// at most 32 KiB and no preset dictionary.
bool zlib_head_ok(std::string_view stored) {
  if (stored.size() < 2) return false;
  const unsigned cmf = static_cast<unsigned char>(stored[0]), flg = static_cast<unsigned char>(stored[1]);
  return (cmf * 256 + flg) % 31 == 0 && (cmf & 0x0f) == Z_DEFLATED && (cmf >> 4) + 8 <= MAX_WBITS && !(flg & 0x20);
}

// The Adler-32 a zlib stream ends with, high byte first, against that of what it made.
bool end_matches(const unsigned char* end, const char* made, size_t n) {
  return (uint32_t{end[0]} << 24 | uint32_t{end[1]} << 16 | uint32_t{end[2]} << 8 | end[3]) == adler32_of({made, n});
}

// A zlib stream (its head already read) inflated by libdeflate into exactly `n` bytes at `to`, its end
// matching them and nothing after it; false for anything else, whatever `to` then holds.
bool inflated_whole(std::string_view stored, char* to, size_t n) {
  struct Free {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  thread_local std::unique_ptr<libdeflate_decompressor, Free> d(libdeflate_alloc_decompressor());
  if (!d || stored.size() < 6) return false;
  const auto* in = reinterpret_cast<const unsigned char*>(stored.data());
  size_t used = 0, made = 0;
  return libdeflate_deflate_decompress_ex(d.get(), in + 2, stored.size() - 2, to, n, &used, &made) == LIBDEFLATE_SUCCESS &&
         made == n && used + 6 == stored.size() && end_matches(in + stored.size() - 4, to, n);
}

// One chunk of a chunked body, as its table states it.
struct Chunk {
  size_t stored = 0, inflated = 0;
  uint32_t crc = 0;
  size_t at = 0, inflated_at = 0;  // where its stored bytes lie in the body, and its bytes in the payload
  CborState state;                  // the payload's state where it begins
};

// Reads a chunked body's table; false with the reason when it does not hold together.
bool read_chunk_table(std::string_view body, uint32_t table_crc, uint64_t& payload, std::vector<Chunk>& chunks,
                      std::string& why) {
  size_t at = 0;
  bool cut_short = false;
  auto take = [&](int bytes) -> uint64_t {
    if (cut_short || body.size() - at < static_cast<size_t>(bytes)) {
      cut_short = true;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t{static_cast<unsigned char>(body[at + i])} << (8 * i);
    at += bytes;
    return v;
  };
  payload = take(8);
  const uint64_t n = take(4);
  if (cut_short) return why = "chunk table cut short", false;
  if (payload > kMaxWorldPayloadBytes) return why = beyond_any_world(payload), false;
  if (n == 0 || n > kMaxWorldChunks) return why = "chunk table of " + std::to_string(n) + " chunks", false;
  chunks.resize(static_cast<size_t>(n));
  for (size_t i = 0; i < chunks.size(); ++i) {
    Chunk& c = chunks[i];
    c.stored = take(4);
    c.inflated = take(4);
    c.crc = static_cast<uint32_t>(take(4));
    const uint64_t frames = take(2);
    if (cut_short) return why = "chunk table cut short", false;
    if (frames > kMaxWorldDepth + 1)
      return why = "chunk " + std::to_string(i + 1) + " begins nested deeper than " + std::to_string(kMaxWorldDepth) + " levels", false;
    c.state.resize(static_cast<size_t>(frames));
    for (CborFrame& f : c.state) {
      const uint64_t kind = take(1);
      f.left = take(8);
      if (kind > CborFrame::OpenMap) return why = "chunk " + std::to_string(i + 1) + " begins in no state", false;
      f.kind = static_cast<CborFrame::Kind>(kind);
    }
    if (cut_short) return why = "chunk table cut short", false;
  }
  if (crc_of(body.substr(0, at)) != table_crc) return why = "chunk table checksum mismatch", false;
  uint64_t inflated_at = 0;
  for (size_t i = 0; i < chunks.size(); ++i) {
    Chunk& c = chunks[i];
    // Deflate makes at most about 1032 bytes of one: a chunk stating more is no chunk we wrote, and
    // no room is made for it.
    if (c.inflated > c.stored * kMostInflation + 64)
      return why = "chunk " + std::to_string(i + 1) + " states more bytes than it can hold", false;
    c.inflated_at = static_cast<size_t>(inflated_at);
    inflated_at += c.inflated;
  }
  if (chunks.front().state != cbor_start()) return why = "the first chunk does not begin the payload", false;
  if (inflated_at != payload)
    return why = "chunks of " + std::to_string(inflated_at) + " bytes, payload of " + std::to_string(payload), false;
  for (Chunk& c : chunks) {
    c.at = at;
    if (c.stored > body.size() - at) return why = "chunks run past the end of the file", false;
    at += c.stored;
  }
  if (at != body.size()) return why = std::to_string(body.size() - at) + " stray bytes after the chunks", false;
  return true;
}

// A chunked body's payload, inflated and checked chunk by chunk on several threads, or false with
// the reason of the first chunk that fails (in the file's order). Each chunk's CBOR is checked from
// the state its table states, and each state must be the one the chunk before it ends in: so the
// chunks pass together exactly when the whole payload passes the one check.
bool inflate_chunks(std::string_view body, uint32_t table_crc, WorldPayload& out, std::string& why) {
  uint64_t n = 0;
  std::vector<Chunk> chunks;
  if (!read_chunk_table(body, table_crc, n, chunks, why)) return false;
  if (n == 0) return why = "payload is not readable: no CBOR data", false;
  out.make(static_cast<size_t>(n));
  struct Outcome {
    bool ok = false;
    std::string why;
    CborState end;
    std::vector<CborKeyRun> across;  // the keys of the maps that reach past its ends
  };
  std::vector<Outcome> outcomes(chunks.size());
  // The chunks that cost the most first, so that the last to be taken are short and the threads end
  // together: a chunk's stored size is its cost near enough (the less it shrank, the more there is
  // to inflate, and the more items to check: a life log's numbers shrink less than its texts).
  std::vector<uint32_t> order(chunks.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return chunks[a].stored > chunks[b].stored; });
  run_on_workers(chunks.size(), std::min<size_t>(cores(), kMaxLoadThreads), [&](size_t k) {
    const size_t i = order[k];
    const Chunk& c = chunks[i];
    Outcome& o = outcomes[i];
    try {
      const std::string_view stored = body.substr(c.at, c.stored);
      if (crc_of(stored) != c.crc) return void(o.why = "checksum mismatch");
      // The stream's head and end are read here and its deflate data inflated raw, so that the
      // checksum of what it makes is taken sixteen bytes at a time, not byte by byte as zlib does.
      // A head zlib would refuse (no deflate, a window past 32 KiB, a preset dictionary) and an end
      // that is cut short or does not match are refused as zlib refuses them.
      const auto* in = reinterpret_cast<const unsigned char*>(stored.data());
      if (!zlib_head_ok(stored)) return void(o.why = "compressed bytes are damaged");
      // Libdeflate inflates about twice as fast as zlib. A chunk it makes whole, of its stated size,
      // with the end it states, is taken; any other is inflated again by zlib, whose answer is the
      // chunk's, so a damaged chunk is refused as zlib refuses it. (Libdeflate takes a few forms no
      // deflater writes that zlib refuses; a chunk in such a form must still match its checksums.)
      if (!inflated_whole(stored, out.data() + c.inflated_at, c.inflated)) {
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return void(o.why = "cannot inflate");
        z.next_in = const_cast<Bytef*>(in + 2);
        z.avail_in = static_cast<uInt>(stored.size() - 2);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + c.inflated_at);
        z.avail_out = static_cast<uInt>(c.inflated);
        int rc = inflate(&z, Z_FINISH);
        if ((rc == Z_BUF_ERROR || rc == Z_OK) && z.avail_out == 0) {  // the room is used up: is there more?
          unsigned char one;
          z.next_out = &one;
          z.avail_out = 1;
          rc = inflate(&z, Z_FINISH);
          if (z.avail_out == 0) rc = Z_BUF_ERROR, o.why = "inflates past its stated size";
        }
        const uLong made = z.total_out;
        uInt left_in = z.avail_in;
        inflateEnd(&z);
        if (rc == Z_STREAM_END) {  // the end: the Adler-32 of what it made, high byte first
          const unsigned char* end = in + stored.size() - left_in;
          if (left_in < 4 || !end_matches(end, out.data() + c.inflated_at, static_cast<size_t>(made)))
            rc = Z_DATA_ERROR;
          else
            left_in -= 4;
        }
        if (rc != Z_STREAM_END || made != c.inflated || left_in != 0) {
          if (!o.why.empty()) return;
          if (rc != Z_STREAM_END) o.why = "compressed bytes are damaged";
          else if (made != c.inflated) o.why = "inflates short of its stated size";
          else o.why = std::to_string(left_in) + " stray bytes after its stream";
          return;
        }
      }
      o.end = c.state;
      o.ok = check_cbor_part(out.view(), c.inflated_at, c.inflated_at + c.inflated, o.end, &o.why, &o.across, kMaxWorldDepth);
      if (!o.ok) o.why = "payload is not readable: " + o.why;
    } catch (const std::exception& e) {
      o.ok = false;
      o.why = e.what();
    }
  });
  // A map that reaches over a cut is weighed here, its keys from every chunk it is in together.
  CborKeysAcross across;
  for (size_t i = 0; i < chunks.size(); ++i) {
    const std::string which = "chunk " + std::to_string(i + 1) + " of " + std::to_string(chunks.size());
    if (!outcomes[i].ok) return why = which + ": " + outcomes[i].why, false;
    if (i + 1 < chunks.size() && outcomes[i].end != chunks[i + 1].state)
      return why = "chunk " + std::to_string(i + 2) + " does not begin where " + which + " ends", false;
    std::string repeated;
    if (!across.add(outcomes[i].across, &repeated)) return why = which + ": payload is not readable: " + repeated, false;
  }
  return true;
}

// Every check of the container and its CBOR; on Ok `body` is the payload (inside `bytes`, or inside
// `inflated` for a compressed one).
WorldReadResult check_world(std::string_view bytes, std::string_view& body, WorldPayload& inflated) {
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
  std::string why;
  if (version >= 3) {
    if (!inflate_chunks(body, get_le<uint32_t>(bytes, 20), inflated, why)) return refuse(R::Corrupt, why, version);
    body = inflated;
    WorldReadResult r;
    r.status = R::Ok;
    r.version = version;
    return r;
  }
  if (crc_of(body) != get_le<uint32_t>(bytes, 20)) return refuse(R::Corrupt, "payload checksum mismatch", version);
  if (version == 2) {
    if (!inflate_and_check(body, inflated, why)) return refuse(R::Corrupt, why, version);
    body = inflated;
  } else if (body.size() > kMaxWorldPayloadBytes) {
    return refuse(R::Corrupt, beyond_any_world(body.size()), version);
  } else if (!check_cbor(body, &why, kMaxWorldDepth)) {
    return refuse(R::Corrupt, "payload is not readable: " + why, version);
  }
  WorldReadResult r;
  r.status = R::Ok;
  r.version = version;
  return r;
}

// Reads and checks a world file; on Ok `body` views the payload (inside `bytes` or `inflated`).
WorldReadResult read_checked(const std::filesystem::path& path, WorldPayload& bytes, std::string_view& body,
                             WorldPayload& inflated) {
  if (!read_world_bytes(path, bytes)) {
    FileReadResult f = read_file(path, kMaxWorldFileBytes);
    if (f.status == FileReadResult::Missing) return refuse(WorldReadResult::Missing, std::move(f.message));
    if (!f.ok()) return refuse(WorldReadResult::Unreadable, std::move(f.message));
    bytes = WorldPayload(f.bytes);
  }
  return check_world(bytes, body, inflated);
}

}  // namespace

bool read_world_bytes(const std::filesystem::path& path, WorldPayload& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > kMaxWorldFileBytes) {
    ::close(fd);
    return false;
  }
  const size_t size = static_cast<size_t>(st.st_size);
  std::atomic<bool> whole{true};
  try {
    bytes.make(size);
    // A piece each, side by side; a piece that comes short (the file cut meanwhile) leaves it to read_file.
    constexpr size_t kPiece = size_t{128} << 10;
    run_on_workers((size + kPiece - 1) / kPiece, std::min<size_t>(cores(), kMaxLoadThreads), [&](size_t i) {
      for (size_t at = i * kPiece, end = std::min(size, at + kPiece); at < end;) {
        const ssize_t n = ::pread(fd, bytes.data() + at, end - at, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return whole.store(false);
        at += static_cast<size_t>(n);
      }
    });
  } catch (const std::exception&) {
    whole = false;
  }
  // Nothing past the end either: a file that grew since is read_file's to read.
  char more;
  ssize_t n;
  do n = ::pread(fd, &more, 1, static_cast<off_t>(size));
  while (n < 0 && errno == EINTR);
  ::close(fd);
  return whole && n == 0;
}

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
  return compress_framed(cbor, kWorldChunkBytes);
}

std::string frame_world(std::string_view cbor_payload, size_t chunk_bytes) { return compress_framed(cbor_payload, chunk_bytes); }

WorldReadResult check_world_bytes(std::string_view bytes, WorldPayload& payload) {
  std::string_view body;
  WorldPayload inflated;
  WorldReadResult r;
  try {
    r = check_world(bytes, body, inflated);
    if (r.ok()) payload = inflated.empty() && !body.empty() ? WorldPayload(body) : std::move(inflated);
  } catch (const std::exception& e) {  // no memory for a huge payload: refused like any bad save
    return refuse(WorldReadResult::Unreadable, std::string("cannot load the world: ") + e.what());
  }
  return r;
}

namespace {
// The checked payload as json into `r`; a map in it that names a key twice refuses the file.
WorldReadResult with_payload(WorldReadResult& r, std::string_view checked) {
  bool repeated = false;
  r.payload = cbor_root(checked).to_json(&repeated);
  if (repeated) return refuse(WorldReadResult::Unreadable, std::string("cannot load the world: ") + kRepeatedKey, r.version);
  return std::move(r);
}
}  // namespace

WorldReadResult decode_world(std::string_view bytes) {
  WorldPayload payload;
  WorldReadResult r = check_world_bytes(bytes, payload);
  if (!r.ok()) return r;
  try {
    return with_payload(r, payload);  // checked whole already
  } catch (const std::exception& e) {
    return refuse(WorldReadResult::Unreadable, std::string("cannot load the world: ") + e.what(), r.version);
  }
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
    WorldPayload bytes, inflated;
    std::string_view body;
    WorldReadResult r = read_checked(path, bytes, body, inflated);
    if (!r.ok()) return r;
    return with_payload(r, body);  // checked whole already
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
    bytes = compress_framed(cbor, kWorldChunkBytes);
  } catch (const std::exception& e) {
    return WriteResult::failure(std::string("cannot encode the world: ") + e.what());
  }
  return atomic_write(path, bytes);
}

WorldReadResult read_world_fields(const std::filesystem::path& path, const std::function<void(FieldArchive&)>& fill) {
  WorldPayload bytes, inflated;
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
