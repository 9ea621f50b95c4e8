/*
 * Checks a store of typed values kept by section and key: what it reads and writes, the text it
 * saves, and what it refuses. Values go in through set_value, parse or load and come out through
 * get_value, whose default argument also picks the type asked for. Where a stored value is
 * expected, the default differs from it, so a silent fallback cannot pass as a read. The tests
 * that use the disk get their path from user_data_file inside the fixture's temporary data folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/config_file.h"
#include "temp_data_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
class Config : public TempDataDir {};
}  // namespace

TEST_F(Config, SavedValuesReadBackExactly) {
  // Texts that break a careless writer: quotes of both kinds, a backslash that must stay a
  // backslash, and a last one that would read as a section and overwrite 音乐音量 if written unquoted.
  // The length 10 keeps the bytes after the NUL.
  const std::string tricky[] = {"", "\n开头换行", "带\"引号\"与'单引号'", "'''三引号'''", "反斜杠\\n不是换行",
                                "tab\there", std::string("nul\0inside", 10), "[音频]\n音乐音量 = 9"};
  ConfigFile c;
  ASSERT_TRUE(c.set_value("音频", "音乐音量", 0.5));
  ASSERT_TRUE(c.set_value("音频", "音效音量", 0.7f));
  ASSERT_TRUE(c.set_value("成就", "达成筑基成就", true));
  ASSERT_TRUE(c.set_value("成就", "达成金丹成就", false));
  // The lowest int64_t has no positive counterpart, so a reader that takes the digits first and
  // negates afterwards would overflow.
  ASSERT_TRUE(c.set_value("a.b", "x.y", std::numeric_limits<int64_t>::min()));  // dots are not nesting
  ASSERT_TRUE(c.set_value("a.b", "", 42));
  for (size_t i = 0; i < std::size(tricky); ++i) ASSERT_TRUE(c.set_value("文本", "k" + std::to_string(i), tricky[i]));
  const fs::path p = *user_data_file("设置.cfg");
  ASSERT_TRUE(c.save(p).ok);
  // 0.7f is written as a person would write it, not as the float's binary expansion.
  EXPECT_NE(get(p).find("= 0.7\n"), std::string::npos) << get(p);

  ConfigFile d;
  ConfigFile::LoadResult r = d.load(p);
  ASSERT_EQ(r.status, ConfigFile::LoadResult::Ok) << r.message;
  EXPECT_EQ(d.get_value("音频", "音乐音量", 0.0), 0.5);
  // Exact equality holds because 0.7 read as a float rounds to the very float that was stored.
  EXPECT_EQ(d.get_value("音频", "音效音量", 0.0f), 0.7f);
  EXPECT_TRUE(d.get_value("成就", "达成筑基成就", false));
  EXPECT_TRUE(d.has_section_key("成就", "达成金丹成就"));
  EXPECT_FALSE(d.get_value("成就", "达成金丹成就", true));
  EXPECT_EQ(d.get_value("a.b", "x.y", int64_t{0}), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(d.get_value("a.b", "", 0), 42);
  for (size_t i = 0; i < std::size(tricky); ++i)
    EXPECT_EQ(d.get_value("文本", "k" + std::to_string(i), "?"), tricky[i]) << i;
  // Catches a key gained, lost or moved, which the single reads above would miss.
  EXPECT_EQ(d.to_text(), c.to_text());
}

TEST_F(Config, WrongKindOutOfRangeAndNonFiniteReadAsTheDefault) {
  ConfigFile c;
  ASSERT_TRUE(c.parse(R"([s]
b = true
i = 3
big = 1099511627776
r = 1.5
huge = 1e300
nan = nan
inf = +inf
ninf = -inf
t = "5"
arr = [1, 2]
date = 1979-05-27
sub = { x = 1 }
)").ok());
  // Reads that must give the default.
  EXPECT_EQ(c.get_value("s", "i", false), false) << "a number is not a bool";
  EXPECT_EQ(c.get_value("s", "b", 7), 7) << "a bool is not a number";
  EXPECT_EQ(c.get_value("s", "r", 7), 7) << "a real is not a whole number";
  EXPECT_EQ(c.get_value("s", "t", 7), 7) << "a text is not a number";
  EXPECT_EQ(c.get_value("s", "i", "d"), "d") << "a number is not a text";
  // 1099511627776 is 2^40, whose low 32 bits are zero, so a bare cast to int would give 0 rather
  // than 7.
  EXPECT_EQ(c.get_value("s", "big", 7), 7) << "past the range of int";
  EXPECT_EQ(c.get_value("s", "huge", 0.25f), 0.25f) << "past the range of float";
  // A NaN that got through would fail here as well, since it equals nothing, itself included.
  for (const char* k : {"nan", "inf", "ninf"}) {
    EXPECT_EQ(c.get_value("s", k, 0.25), 0.25) << k;
    EXPECT_EQ(c.get_value("s", k, 0.25f), 0.25f) << k;
  }
  // These kinds parse without error; it is the read that falls back, just as for a key that is
  // absent.
  for (const char* k : {"arr", "date", "sub", "absent"}) {
    EXPECT_EQ(c.get_value("s", k, 7), 7) << k;
    EXPECT_EQ(c.get_value("s", k, std::string("d")), "d") << k;
  }
  EXPECT_EQ(c.get_value("no section", "i", 7), 7);
  // Reads that convert or fit.
  EXPECT_EQ(c.get_value("s", "i", 0.0), 3.0) << "a whole number serves as a real";
  EXPECT_EQ(c.get_value("s", "big", int64_t{0}), int64_t{1} << 40);
  EXPECT_EQ(c.get_value("s", "huge", 0.0), 1e300);
}

TEST_F(Config, BadFilesAreRefusedAndKeepWhatWasLoaded) {
  const fs::path p = *user_data_file("成就保存.cfg");
  const std::string bad[] = {
      "[成就\n达成筑基成就 = true\n",
      "[成就]\n达成筑基成就 = = true\n",
      "[成就]\n达成筑基成就 = true\n达成筑基成就 = false\n",  // a key twice
      "[成就]\n\"达成筑基成就\" = \"unterminated\n",
      "[成就]\nx = \xff\xfe\n",  // not UTF-8
      std::string("\x00\x01\x02\x03garbage", 11),
  };
  for (const std::string& text : bad) {
    ConfigFile c;
    // Seeds a value in memory, so the last check of the loop can tell a refused load from one that
    // emptied the store first.
    c.set_value("成就", "达成筑基成就", true);
    put(p, text);
    ConfigFile::LoadResult r = c.load(p);
    EXPECT_EQ(r.status, ConfigFile::LoadResult::ParseError) << text;
    EXPECT_NE(r.message.find("line"), std::string::npos) << r.message;
    EXPECT_TRUE(c.get_value("成就", "达成筑基成就", false)) << "a failed load must not clear: " << text;
  }
  ConfigFile c;
  EXPECT_EQ(c.load(*user_data_file("nothing.cfg")).status, ConfigFile::LoadResult::Missing);
  // The path is the data folder itself: it exists, so the answer is Unreadable and not Missing.
  EXPECT_EQ(c.load(user_data_dir()).status, ConfigFile::LoadResult::Unreadable);
}

TEST_F(Config, ValuesThatCouldNotBeReadBackAreNotStored) {
  ConfigFile c;
  ASSERT_TRUE(c.set_value("音频", "音乐音量", 0.5));
  EXPECT_FALSE(c.set_value("音频", "音乐音量", std::nan("")));
  EXPECT_FALSE(c.set_value("音频", "音乐音量", std::numeric_limits<float>::infinity()));
  // 0xC3 opens a two-byte UTF-8 sequence and nothing follows it.
  EXPECT_FALSE(c.set_value("音频", "音乐音量", std::string("\xc3")));
  EXPECT_FALSE(c.set_value("音频\xff", "k", 1));
  EXPECT_FALSE(c.set_value("音频", "\xed\xa0\x80", 1));  // an encoded UTF-16 surrogate
  EXPECT_EQ(c.get_value("音频", "音乐音量", 0.0), 0.5);
  // The refused section name must not leave an empty section behind.
  EXPECT_EQ(c.sections(), std::vector<std::string>{"音频"});
}

TEST_F(Config, KeysOutsideSectionsAreSkippedAndSectionsCanBeListedAndErased) {
  ConfigFile c;
  // The loose key is no parse error, and b counts as a section though it has no keys.
  ASSERT_TRUE(c.parse("loose = 1\n[a]\nx = 1\ny = 2\n[b]\n").ok());
  EXPECT_EQ(c.sections(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(c.section_keys("a"), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(c.has_section("b"));
  EXPECT_FALSE(c.has_section_key("b", "x"));
  EXPECT_TRUE(c.erase_section_key("a", "x"));
  // The result tells whether something was removed, so a second erase gives false.
  EXPECT_FALSE(c.erase_section_key("a", "x"));
  EXPECT_TRUE(c.erase_section("b"));
  EXPECT_EQ(c.sections(), std::vector<std::string>{"a"});
  ConfigFile d;
  ASSERT_TRUE(d.parse(c.to_text()).ok());
  EXPECT_EQ(d.to_text(), c.to_text());
  EXPECT_EQ(d.get_value("a", "y", 0), 2);
}
