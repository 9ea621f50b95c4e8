#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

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

TEST_F(WorldFile, AFileOfTheFirstFormatStillReads) {
  const json world = sample_world();
  std::string cbor;
  append_cbor(world, cbor);
  WorldReadResult r = decode_world(framed(cbor, 1));
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.payload, world);
  EXPECT_EQ(r.version, 1u);
  // Written again, it is of this build's format and smaller: the repeats are compressed.
  const std::string now = encode_world(world);
  EXPECT_LT(now.size(), framed(cbor, 1).size());
  EXPECT_EQ(decode_world(now).payload, world);
}
