#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <random>

#include "engine/world_file.h"
#include "temp_data_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class WorldFile : public TempDataDir {};

// A world with what a scene holds: nested objects, Chinese keys, negative and huge numbers,
// reals that are and are not exact floats, texts with NULs, empty containers.
json sample_world() {
  json nodes = json::array();
  for (int i = 0; i < 40; ++i) {
    nodes.push_back({{"prefab", "单位/剑修"},
                     {"parent", i / 3},
                     {"position", {i * 16.5, -i * 0.1}},
                     {"visible", i % 2 == 0},
                     {"marks", {{"is_dynamic_unit", true}, {"LOD_ID", 1000000000000LL + i}}},
                     {"fields", {{"血量", 100 - i}, {"角色名", std::string("青萍\0岚汐", 13)}, {"修为", 1e-300 * i},
                                 {"日志", json::array()}, {"空", json::object()}, {"无", nullptr}}}});
  }
  return {{"tiles", {{"墙体图层", {0, 1, 2, -5}}}}, {"nodes", nodes}, {"max", UINT64_MAX}, {"min", INT64_MIN}};
}

// The bytes of a file with a correct header and checksum around an arbitrary payload, by default in
// the first format (the payload as it is, not compressed), which this build still reads.
std::string framed(const std::string& payload, uint32_t version = 1) {
  std::string out(kWorldMagic);
  auto le = [&](uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  le(version, 4);
  le(payload.size(), 8);
  le(crc32_z(0, reinterpret_cast<const Bytef*>(payload.data()), payload.size()), 4);
  return out + payload;
}

// The payload of the second format: its length, then the payload compressed whole.
std::string compressed_whole(const std::string& cbor) {
  std::string out(8 + compressBound(cbor.size()), '\0');
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((uint64_t{cbor.size()} >> (8 * i)) & 0xff);
  uLongf room = out.size() - 8;
  if (compress2(reinterpret_cast<Bytef*>(out.data() + 8), &room, reinterpret_cast<const Bytef*>(cbor.data()), cbor.size(), 1) != Z_OK)
    return {};
  out.resize(8 + room);
  return out;
}

}  // namespace

TEST_F(WorldFile, SaveLoadSaveIsByteIdentical) {
  const fs::path p = *user_data_file("游戏存档");
  const json world = sample_world();
  ASSERT_TRUE(write_world_file(p, world)) << "first save";
  const std::string first = get(p);
  WorldReadResult r = read_world_file(p);
  ASSERT_EQ(r.status, WorldReadResult::Ok) << r.message;
  EXPECT_EQ(r.payload, world);
  EXPECT_EQ(r.version, kWorldFormatVersion);
  ASSERT_TRUE(write_world_file(p, r.payload));
  EXPECT_EQ(get(p), first);
}

TEST_F(WorldFile, DamagedOrForeignFilesAreRefusedWithTheirReason) {
  using S = WorldReadResult;
  const std::string good = encode_world(sample_world());
  ASSERT_GT(good.size(), 200u);
  auto cut = [&](size_t n) { return good.substr(0, n); };
  auto flip = [&](size_t at, int bit) {
    std::string b = good;
    b[at] = static_cast<char>(b[at] ^ (1 << bit));
    return b;
  };
  auto with_version = [&](uint32_t v) {
    std::string b = good;
    for (int i = 0; i < 4; ++i) b[8 + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return b;
  };
  std::string huge_length = good;
  huge_length[19] = '\x7f';

  struct Case {
    const char* what;
    std::string bytes;
    S::Status want;
  };
  const Case cases[] = {
      {"empty", "", S::Truncated},
      {"cut inside the magic", cut(5), S::Truncated},
      {"cut after the magic", cut(8), S::Truncated},
      {"cut inside the header", cut(17), S::Truncated},
      {"header only", cut(kWorldHeaderSize), S::Truncated},
      {"cut after one payload byte", cut(kWorldHeaderSize + 1), S::Truncated},
      {"cut in the middle", cut(good.size() / 2), S::Truncated},
      {"last byte missing", cut(good.size() - 1), S::Truncated},
      {"length field absurd", huge_length, S::Truncated},
      {"a byte appended", good + "x", S::Corrupt},
      {"bit flipped in first payload byte", flip(kWorldHeaderSize, 0), S::Corrupt},
      {"bit flipped mid payload", flip(good.size() / 2, 5), S::Corrupt},
      {"bit flipped in last byte", flip(good.size() - 1, 7), S::Corrupt},
      {"bit flipped in the checksum", flip(21, 3), S::Corrupt},
      {"bad magic", flip(0, 1), S::NotAWorld},
      {"short text", "hello", S::NotAWorld},
      {"some other file", "PK\x03\x04 and a zip follows, long enough to hold a header", S::NotAWorld},
      {"newer version", with_version(kWorldFormatVersion + 1), S::ForeignVersion},
      {"version zero", with_version(0), S::ForeignVersion},
      {"checksum fine, payload not CBOR", framed("\xff\xff\xff"), S::Corrupt},
      {"checksum fine, CBOR cut short", framed("\x82\x01"), S::Corrupt},
      {"checksum fine, two CBOR values", framed("\x01\x02"), S::Corrupt},
      {"checksum fine, absurd array size", framed("\x9b\xff\xff\xff\xff\xff\xff\xff\xff"), S::Corrupt},
      {"checksum fine, nested a million deep", framed(std::string(1000000, '\x81') + '\x01'), S::Corrupt},
      {"checksum fine, tagged item", framed("\xc1\x01"), S::Corrupt},
      {"checksum fine, undefined", framed("\xf7"), S::Corrupt},
      {"checksum fine, map keyed by a number", framed("\xa1\x01\x02"), S::Corrupt},
      {"checksum fine, chunked text", framed("\x7f\x61\x61\xff"), S::Corrupt},
      {"checksum fine, integer below int64", framed("\x3b\xff\xff\xff\xff\xff\xff\xff\xff"), S::Corrupt},
      {"checksum fine, lone break", framed("\xff"), S::Corrupt},
      {"checksum fine, reserved head", framed("\x1c"), S::Corrupt},
      {"checksum fine, integer of open length", framed("\x1f"), S::Corrupt},
      {"checksum fine, open map", framed("\xbf\x61\x61\x01"), S::Corrupt},
      {"compressed, not zlib", framed(std::string("\x03\0\0\0\0\0\0\0abc", 11), 2), S::Corrupt},
      {"compressed, length beyond any world", framed(std::string(8, '\x7f') + "x", 2), S::Corrupt},
      // 40 bytes stating 1 GiB: refused before room is made for it.
      {"compressed, 1 GiB stated in 40 bytes", framed(std::string("\0\0\0\x40\0\0\0\0", 8) + std::string(8, 'x'), 2), S::Corrupt},
      {"compressed, more stated than its bytes can make", framed(std::string("\0\0\x10\0\0\0\0\0", 8) + "x", 2), S::Corrupt},
  };
  const fs::path p = *user_data_file("游戏存档");
  for (const Case& c : cases) {
    put(p, c.bytes);
    WorldReadResult r = read_world_file(p);
    EXPECT_EQ(r.status, c.want) << c.what << ": " << to_string(r.status) << " (" << r.message << ")";
    EXPECT_TRUE(r.payload.is_null()) << c.what;
    EXPECT_FALSE(r.message.empty()) << c.what;
    // The direct reader refuses the same files, before the caller's field list runs at all.
    bool ran = false;
    WorldReadResult d = read_world_fields(p, [&](FieldArchive&) { ran = true; });
    EXPECT_EQ(d.status, c.want) << c.what << " (direct): " << d.message;
    EXPECT_FALSE(ran) << c.what;
  }
}

TEST_F(WorldFile, MissingAndUnreadableAreToldApart) {
  EXPECT_EQ(read_world_file(*user_data_file("游戏存档")).status, WorldReadResult::Missing);
  fs::create_directory(user_data_dir() / "游戏存档");
  EXPECT_EQ(read_world_file(*user_data_file("游戏存档")).status, WorldReadResult::Unreadable);
}

TEST_F(WorldFile, ForeignVersionTellsWhichVersionItFound) {
  std::string b = framed("\xa0", 7);
  WorldReadResult r = decode_world(b);
  EXPECT_EQ(r.status, WorldReadResult::ForeignVersion);
  EXPECT_EQ(r.version, 7u);
  EXPECT_NE(r.message.find('7'), std::string::npos) << r.message;
}

TEST_F(WorldFile, SaveThatRunsOutOfDiskKeepsThePreviousWorldReadable) {
  const fs::path p = *user_data_file("游戏存档");
  ASSERT_TRUE(write_world_file(p, {{"年份", 12}}));
  json bigger = sample_world();
  ASSERT_GT(encode_world(bigger).size(), 1024u);
  int code = in_child_with_file_limit(1024, [&] { return write_world_file(p, bigger).ok ? 1 : 0; });
  EXPECT_EQ(code, 0);
  WorldReadResult r = read_world_file(p);
  ASSERT_EQ(r.status, WorldReadResult::Ok) << r.message;
  EXPECT_EQ(r.payload, json({{"年份", 12}}));
  EXPECT_EQ(entries(data_), std::vector<std::string>{"游戏存档"});
}

TEST_F(WorldFile, FilesOfTheOlderFormatsStillRead) {
  const json world = sample_world();
  std::string cbor;
  append_cbor(world, cbor);
  // The second format: the payload's length and the payload compressed whole.
  const std::string compressed = compressed_whole(cbor);
  ASSERT_FALSE(compressed.empty());
  for (const auto& [version, file] : {std::pair{1u, framed(cbor, 1)}, std::pair{2u, framed(compressed, 2)}}) {
    WorldReadResult r = decode_world(file);
    ASSERT_TRUE(r.ok()) << version << ": " << r.message;
    EXPECT_EQ(r.payload, world) << version;
    EXPECT_EQ(r.version, version);
    // Written again, it is of this build's format and smaller than the first: the repeats are compressed.
    const std::string now = encode_world(r.payload);
    EXPECT_LT(now.size(), framed(cbor, 1).size());
    EXPECT_EQ(decode_world(now).payload, world);
    EXPECT_EQ(decode_world(now).version, kWorldFormatVersion);
  }
}

// A payload nested deeper than any world is refused by the first check of every format, and one
// just as deep as a world may go is read.
TEST_F(WorldFile, APayloadNestedDeeperThanAnyWorldIsRefusedInEveryFormat) {
  for (const int depth : {kMaxWorldDepth, kMaxWorldDepth + 1}) {
    // A map holding lists inside lists: `depth` containers in all.
    json deep = 1;
    for (int d = 1; d < depth; ++d) deep = json::array({deep});
    const json world = {{"深", deep}};
    std::string cbor;
    append_cbor(world, cbor);
    for (const auto& [version, file] :
         {std::pair{1u, framed(cbor, 1)}, std::pair{2u, framed(compressed_whole(cbor), 2)}, std::pair{3u, encode_world(world)}}) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << ", format " << version);
      const WorldReadResult r = decode_world(file);
      if (depth <= kMaxWorldDepth) {
        EXPECT_TRUE(r.ok()) << r.message;
        EXPECT_EQ(r.payload, world);
      } else {
        EXPECT_EQ(r.status, WorldReadResult::Corrupt);
        EXPECT_NE(r.message.find("nested deeper than " + std::to_string(kMaxWorldDepth) + " levels"), std::string::npos) << r.message;
      }
    }
  }
}

namespace {

// A chunked file spelled out, to be written as the game writes one or changed first.
struct ChunkSpec {
  std::string stored;
  uint64_t inflated;
  uint32_t crc;
  CborState state;
};
struct ChunkedFile {
  uint64_t payload = 0;
  uint64_t count = 0;  // as the table states it
  std::vector<ChunkSpec> chunks;
  std::string after;      // bytes after the chunks
  size_t dropped = 0;     // bytes cut off the last chunk (the header's length made right)
  uint32_t crc_flip = 0;  // turned in the header's checksum

  uint32_t crc(std::string_view b) const { return crc32_z(0, reinterpret_cast<const Bytef*>(b.data()), b.size()); }
  // The payload cut at `cuts` (offsets and their states), each piece compressed.
  ChunkedFile(std::string_view cbor, const std::vector<std::pair<size_t, CborState>>& cuts) : payload(cbor.size()) {
    for (size_t i = 0; i < cuts.size(); ++i) {
      const size_t from = cuts[i].first, to = i + 1 < cuts.size() ? cuts[i + 1].first : cbor.size();
      uLongf room = compressBound(to - from);
      std::string z(room, '\0');
      compress2(reinterpret_cast<Bytef*>(z.data()), &room, reinterpret_cast<const Bytef*>(cbor.data() + from), to - from, 1);
      z.resize(room);
      chunks.push_back({z, to - from, crc(z), cuts[i].second});
    }
    count = chunks.size();
  }
  std::string bytes() const {
    std::string body;
    auto le = [&](uint64_t v, int n) {
      for (int i = 0; i < n; ++i) body.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    le(payload, 8);
    le(count, 4);
    for (const ChunkSpec& c : chunks) {
      le(c.stored.size(), 4), le(c.inflated, 4), le(c.crc, 4), le(c.state.size(), 2);
      for (const CborFrame& f : c.state) le(f.kind, 1), le(f.left, 8);
    }
    const uint32_t table_crc = crc(body) ^ crc_flip;
    for (const ChunkSpec& c : chunks) body += c.stored;
    body += after;
    body.resize(body.size() - dropped);
    std::string out(kWorldMagic);
    for (auto [v, n] : {std::pair<uint64_t, int>{3, 4}, {body.size(), 8}, {table_crc, 4}})
      for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return out + body;
  }
};

}  // namespace

// A chunked file is the payload's check done in pieces: whatever the payload and however it is cut,
// the file reads exactly when the payload passes the one check, and is refused with its reason.
TEST_F(WorldFile, ChunksCheckedApartGiveTheAnswerOfTheWholePayload) {
  std::string good;
  append_cbor(sample_world(), good);
  std::string not_text = good, deep = good, keyed = good;
  not_text[not_text.find("青萍") + 1] = '\xff';
  keyed[keyed.find("parent") - 1] = '\x01';  // a key's head turned into a number
  // Maps naming a key twice, whichever chunks their keys fall in: the top map (open, over every
  // chunk), a large map in the list and a small one deep in it.
  auto repeated = [&](int which) {  // 0: top map, 2: deep small map, -1: none
    std::string out;
    CborWriter w(out);
    w.begin_map();
    w.text(which == 0 ? "nodes" : "first");
    w.integer(1);
    w.text("nodes");
    w.array(30);
    for (int i = 0; i < 30; ++i) {
      w.map(40);
      for (int k = 0; k < 39; ++k) w.text("字段" + std::to_string(k)), w.integer(k);
      w.text("深");
      for (int d = 0; d < 5; ++d) w.begin_map(), w.text("层");
      w.map(2);
      w.text("x"), w.integer(i), w.text(which == 2 && i == 20 ? "x" : "y"), w.integer(i);
      for (int d = 0; d < 5; ++d) w.end_map();
    }
    w.end_map();
    return out;
  };
  std::string big_twice = repeated(-1);  // one record's last field named as its eleventh
  big_twice.replace(big_twice.find("字段38", big_twice.size() / 2), std::string("字段38").size(), "字段10");
  const std::string payloads[] = {good, good.substr(0, good.size() - 3), good + "\x01", not_text, keyed,
                                  std::string(300, '\x81') + '\x01', "\x9f\x01\x02", repeated(0), big_twice,
                                  repeated(2), repeated(-1)};
  for (const std::string& p : payloads) {
    std::string whole_why;
    const bool whole = check_cbor(p, &whole_why, kMaxWorldDepth);
    for (size_t step : {size_t{1}, size_t{7}, size_t{64}, size_t{1000}, kWorldChunkBytes}) {
      const std::string file = frame_world(p, step);
      const uint32_t chunks = static_cast<unsigned char>(file[kWorldHeaderSize + 8]) |
                              static_cast<unsigned char>(file[kWorldHeaderSize + 9]) << 8;
      if (whole && step < 1000) EXPECT_GT(chunks, 10u) << step;
      WorldReadResult r = decode_world(file);
      EXPECT_EQ(r.ok(), whole) << step << ": " << r.message;
      if (whole) EXPECT_EQ(r.payload, json::from_cbor(p)) << step;
      else EXPECT_NE(r.message.find(whole_why), std::string::npos) << step << ": " << r.message << " / " << whole_why;
    }
  }
}

TEST_F(WorldFile, DamagedOrCraftedChunksAreRefusedWithTheirReason) {
  std::string cbor;
  append_cbor(sample_world(), cbor);
  std::vector<std::pair<size_t, CborState>> cuts = cbor_cut_points(cbor, 300);
  cuts.insert(cuts.begin(), {0, cbor_start()});
  ASSERT_GE(cuts.size(), 4u);
  const ChunkedFile good(cbor, cuts);
  ASSERT_TRUE(decode_world(good.bytes()).ok()) << decode_world(good.bytes()).message;
  auto changed = [&](auto change) {
    ChunkedFile f = good;
    change(f);
    return f.bytes();
  };
  // Cut where no item begins: the states on either side cannot meet.
  std::vector<std::pair<size_t, CborState>> mid = cuts;
  mid[2].first += 1;
  std::string zeros(100000, '\0');
  uLongf room = compressBound(zeros.size());
  std::string bomb(room, '\0');
  compress2(reinterpret_cast<Bytef*>(bomb.data()), &room, reinterpret_cast<const Bytef*>(zeros.data()), zeros.size(), 9);
  bomb.resize(room);

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"no chunks", changed([](ChunkedFile& f) { f.count = 0; })},
      {"more chunks than any file has", changed([](ChunkedFile& f) { f.count = kMaxWorldChunks + 1; })},
      {"table states more chunks than it holds", changed([](ChunkedFile& f) { f.count += 1; })},
      {"table states fewer chunks than it holds", changed([](ChunkedFile& f) { f.count -= 1; })},
      {"table checksum wrong", changed([](ChunkedFile& f) { f.crc_flip = 4; })},
      {"payload length not the chunks' sum", changed([](ChunkedFile& f) { f.payload += 1; })},
      {"payload length beyond any world", changed([](ChunkedFile& f) { f.payload = kMaxWorldFileBytes + 1; })},
      {"payload length just past what a world holds", changed([](ChunkedFile& f) { f.payload = kMaxWorldPayloadBytes + 1; })},
      {"a chunk runs past the end", changed([](ChunkedFile& f) { f.dropped = 1; })},
      {"bytes after the chunks", changed([](ChunkedFile& f) { f.after = "x"; })},
      {"a chunk's checksum wrong", changed([](ChunkedFile& f) { f.chunks[1].crc ^= 1; })},
      {"a chunk's bytes damaged", changed([](ChunkedFile& f) {
         f.chunks[1].stored[3] ^= 0x10;
         f.chunks[1].crc = f.crc(f.chunks[1].stored);
       })},
      {"a chunk that is no zlib stream", changed([](ChunkedFile& f) {
         f.chunks[2].stored = "not zlib";
         f.chunks[2].crc = f.crc(f.chunks[2].stored);
       })},
      {"bytes after a chunk's stream", changed([](ChunkedFile& f) {
         f.chunks[1].stored += "xy";
         f.chunks[1].crc = f.crc(f.chunks[1].stored);
       })},
      {"a chunk inflates past its stated size", changed([](ChunkedFile& f) { f.chunks[1].inflated -= 1, f.chunks[2].inflated += 1; })},
      {"a chunk inflates short of its stated size", changed([](ChunkedFile& f) { f.chunks[1].inflated += 1, f.chunks[2].inflated -= 1; })},
      {"a chunk states more than its bytes could ever make", changed([](ChunkedFile& f) {
         const uint64_t more = f.chunks[1].stored.size() * 2000;
         f.payload += more - f.chunks[1].inflated;
         f.chunks[1].inflated = more;
       })},
      {"a memory bomb of a chunk, stated small", changed([&](ChunkedFile& f) {
         f.chunks[1].stored = bomb;
         f.chunks[1].crc = f.crc(bomb);
       })},
      {"the first chunk begins inside the payload", changed([](ChunkedFile& f) { f.chunks[0].state.push_back({CborFrame::Array, 1}); })},
      {"a chunk begins where the one before does not end", changed([](ChunkedFile& f) { f.chunks[2].state.back().left += 1; })},
      // Each chunk on its own is as written: only the states where they meet tell.
      {"a chunk left out", changed([](ChunkedFile& f) {
         f.payload -= f.chunks[2].inflated;
         f.chunks.erase(f.chunks.begin() + 2);
         f.count -= 1;
       })},
      {"two chunks swapped", changed([](ChunkedFile& f) { std::swap(f.chunks[1], f.chunks[2]); })},
      {"a chunk begins after the payload's value", changed([](ChunkedFile& f) { f.chunks[2].state.clear(); })},
      {"a chunk begins nested deeper than any world", changed([](ChunkedFile& f) {
         f.chunks[2].state.assign(kMaxWorldDepth + 2, {CborFrame::OpenArray, 0});
       })},
      {"a chunk begins in a state of no kind", changed([](ChunkedFile& f) { f.chunks[2].state.back().kind = CborFrame::Kind(9); })},
      {"chunks cut inside an item", ChunkedFile(cbor, mid).bytes()},
  };
  const fs::path p = *user_data_file("游戏存档");
  for (const Case& c : cases) {
    put(p, c.bytes);
    WorldReadResult r = read_world_file(p);
    EXPECT_EQ(r.status, WorldReadResult::Corrupt) << c.what << ": " << to_string(r.status) << " (" << r.message << ")";
    EXPECT_TRUE(r.payload.is_null()) << c.what;
    EXPECT_FALSE(r.message.empty()) << c.what;
    bool ran = false;
    EXPECT_EQ(read_world_fields(p, [&](FieldArchive&) { ran = true; }).status, WorldReadResult::Corrupt) << c.what;
    EXPECT_FALSE(ran) << c.what;
  }
}

// A chunk's zlib stream judged whole: its two-byte head, its deflate data, the checksum of what it
// makes at its end, and what stands after that, each refused for its own reason.
TEST_F(WorldFile, AChunkIsRefusedForItsStreamsHeadEndOrSizeWithItsReason) {
  std::string cbor;
  append_cbor(sample_world(), cbor);
  std::vector<std::pair<size_t, CborState>> cuts = cbor_cut_points(cbor, 300);
  cuts.insert(cuts.begin(), {0, cbor_start()});
  const ChunkedFile good(cbor, cuts);
  const std::string z = good.chunks[1].stored;
  const std::string which = "chunk 2 of " + std::to_string(good.chunks.size()) + ": ";
  // A head with these first byte and flags, its check bits made right.
  auto head = [&](unsigned cmf, unsigned flags) {
    unsigned flg = flags & 0xE0;
    flg += (31 - (cmf * 256 + flg) % 31) % 31;
    return std::string{char(cmf), char(flg)} + z.substr(2);
  };
  // The same bytes made with a window of 1 KiB: a head a reader with a larger window takes.
  std::string small_window(compressBound(good.chunks[1].inflated) + 64, '\0');
  {
    z_stream s{};
    deflateInit2(&s, 1, Z_DEFLATED, 10, 8, Z_DEFAULT_STRATEGY);
    s.next_in = reinterpret_cast<Bytef*>(cbor.data() + cuts[1].first);
    s.avail_in = static_cast<uInt>(good.chunks[1].inflated);
    s.next_out = reinterpret_cast<Bytef*>(small_window.data());
    s.avail_out = static_cast<uInt>(small_window.size());
    ASSERT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    small_window.resize(s.total_out);
    deflateEnd(&s);
  }
  std::string end_wrong = z, damaged = "compressed bytes are damaged";
  end_wrong.back() ^= 1;
  struct Case {
    const char* what;
    std::string stored;
    int size_off;      // stated inflated size against the true one (the next chunk's moved the other way)
    std::string why;   // empty: read
  } cases[] = {
      {"as written", z, 0, ""},
      {"a smaller window", small_window, 0, ""},
      {"head check bits wrong", std::string{z[0], char(z[1] ^ 1)} + z.substr(2), 0, damaged},
      {"no deflate method", head(0x77, 0), 0, damaged},
      {"a window past 32 KiB", head(0x88, 0), 0, damaged},
      {"a preset dictionary asked for", head(0x78, 0x20), 0, damaged},
      {"the end's checksum wrong", end_wrong, 0, damaged},
      {"the end's checksum cut short", z.substr(0, z.size() - 2), 0, damaged},
      {"the head alone", z.substr(0, 2), 0, damaged},
      {"one byte", z.substr(0, 1), 0, damaged},
      {"bytes after the stream", z + "xy", 0, "2 stray bytes after its stream"},
      {"bytes after a wrong checksum", end_wrong + "xy", 0, damaged},
      {"stated a byte longer", z, 1, "inflates short of its stated size"},
      {"stated a byte longer, checksum wrong", end_wrong, 1, damaged},
      {"stated a byte longer, bytes after", z + "xy", 1, "inflates short of its stated size"},
      {"stated a byte shorter", z, -1, "inflates past its stated size"},
      {"stated a byte shorter, checksum wrong", end_wrong, -1, "inflates past its stated size"},
  };
  for (const Case& c : cases) {
    ChunkedFile f = good;
    f.chunks[1].stored = c.stored;
    f.chunks[1].crc = f.crc(c.stored);
    f.chunks[1].inflated += c.size_off;
    f.chunks[2].inflated -= c.size_off;
    WorldReadResult r = decode_world(f.bytes());
    EXPECT_EQ(r.ok(), c.why.empty()) << c.what << ": " << r.message;
    if (!c.why.empty()) {
      EXPECT_EQ(r.message, which + c.why) << c.what;
    }
  }
}

// A file read in pieces side by side is the file, whatever its size against the pieces; what is no
// plain file is left to read_file (which says why).
TEST_F(WorldFile, AFileReadInPiecesIsTheFileAndAnythingElseIsLeftToTheOneRead) {
  const fs::path p = *user_data_file("游戏存档");
  constexpr size_t kPiece = size_t{128} << 10;
  std::mt19937 rng(3);
  for (size_t size : {size_t{0}, size_t{1}, kPiece - 1, kPiece, kPiece + 1, 9 * kPiece + 77}) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    put(p, bytes);
    WorldPayload got;
    ASSERT_TRUE(read_world_bytes(p, got)) << size;
    EXPECT_TRUE(got.view() == bytes) << size;
  }
  WorldPayload got;
  EXPECT_FALSE(read_world_bytes(p.parent_path() / "无此存档", got));
  EXPECT_FALSE(read_world_bytes(p.parent_path(), got));
}
