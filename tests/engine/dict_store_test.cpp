/*
 * Checks that a JSON value written to a file reads back equal, and that a file holding anything
 * but one whole value behind the magic is refused. The bytes are kStoredValueMagic followed by the
 * value as CBOR. A read that fails gives a status, a message and a null value, never a part of
 * what it had decoded.
 */
#include <gtest/gtest.h>

#include "engine/dict_store.h"
#include "temp_data_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
class DictStore : public TempDataDir {};
}  // namespace

TEST_F(DictStore, DictionaryRoundTrip) {
  const fs::path p = *user_data_file("new_game.save");
  const json flags = {{"新游戏", false}, {"筑基", true}, {"金丹", false}, {"元婴", false}, {"化神", false},
                      {"按钮开关", true}, {"次数", -3}, {"音量", 0.7}};
  ASSERT_TRUE(write_stored_value(p, flags));
  StoredValueResult r = read_stored_value(p);
  ASSERT_EQ(r.status, StoredValueResult::Ok) << r.message;
  EXPECT_EQ(r.value, flags);
}

TEST_F(DictStore, AFileMayHoldJustABool) {
  const fs::path p = *user_data_file("new_game.save");
  for (bool b : {true, false}) {
    ASSERT_TRUE(write_stored_value(p, b));
    StoredValueResult r = read_stored_value(p);
    ASSERT_EQ(r.status, StoredValueResult::Ok) << r.message;
    ASSERT_TRUE(r.value.is_boolean());
    EXPECT_EQ(r.value.get<bool>(), b);
  }
  // The loop wrote false last, so that is what the file holds now; true would end in 0xF5.
  EXPECT_EQ(get(p), std::string(kStoredValueMagic) + "\xf4");  // CBOR false: one byte after the magic
}

TEST_F(DictStore, DamagedFilesAreRefused) {
  using S = StoredValueResult;
  const fs::path p = *user_data_file("new_game.save");
  ASSERT_TRUE(write_stored_value(p, {{"新游戏", true}, {"按钮开关", true}}));
  const std::string good = get(p);
  const std::string magic(kStoredValueMagic);
  struct Case {
    const char* what;
    std::string bytes;
    S::Status want;
  };
  // Rows cut from good have one fault apiece. Both values are true, a single byte in CBOR, so
  // dropping two bytes also cuts into the last key. The appended 0x01 is itself a valid CBOR
  // integer. 0x81 opens an array of one element, so the deep row is well formed, and a reader that
  // recursed at every level could exhaust the stack.
  const Case cases[] = {
      {"empty", "", S::Corrupt},
      {"magic only", magic, S::Corrupt},
      {"magic cut short", magic.substr(0, 3), S::Corrupt},
      {"other magic", "QPVAL\x02" + good.substr(magic.size()), S::Corrupt},
      {"plain JSON", R"({"新游戏": true})", S::Corrupt},
      {"value cut short", good.substr(0, good.size() - 2), S::Corrupt},
      {"a byte appended", good + "\x01", S::Corrupt},
      {"nested a million deep", magic + std::string(1000000, '\x81') + '\x01', S::Corrupt},
  };
  for (const Case& c : cases) {
    put(p, c.bytes);
    StoredValueResult r = read_stored_value(p);
    EXPECT_EQ(r.status, c.want) << c.what << ": " << r.message;
    EXPECT_TRUE(r.value.is_null()) << c.what;
    EXPECT_FALSE(r.message.empty()) << c.what;
  }
  EXPECT_EQ(read_stored_value(*user_data_file("absent.save")).status, S::Missing);
  EXPECT_EQ(read_stored_value(user_data_dir()).status, S::Unreadable);
}
