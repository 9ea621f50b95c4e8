#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/utf8.h"

using namespace eng;

namespace {
struct CleanCase {
  const char* in;
  const char* cleaned;  // remove_controls
  const char* trimmed;  // trim of the cleaned text
};
}  // namespace

// What the rename box does to a typed name: control characters go, blanks at the ends are what
// decides "empty", everything printable (the "%" of a format string included) stays.
TEST(Utf8, CleaningAndTrimmingTable) {
  const CleanCase cases[] = {
      {"张三丰", "张三丰", "张三丰"},
      {"  李四 ", "  李四 ", "李四"},
      {"\t\r\n", "", ""},
      {"   ", "   ", ""},
      {"\xE3\x80\x80\xE3\x80\x80", "\xE3\x80\x80\xE3\x80\x80", ""},  // ideographic spaces only
      {"\xC2\xA0王\xE2\x80\x8B", "\xC2\xA0王\xE2\x80\x8B", "王"},      // no-break space, zero-width space
      {"a\x01" "b\x7F" "c\x1B", "abc", "abc"},
      {"赵\xC2\x85钱", "赵钱", "赵钱"},                                    // C1 next-line control
      {"孙\xE2\x80\xA8李", "孙李", "孙李"},                                // line separator
      {"100%的%s", "100%的%s", "100%的%s"},
      {"\xFF周\xE5\x90", "周", "周"},                                      // stray and cut-off bytes
      {" 王 五 ", " 王 五 ", "王 五"},                                     // inner blanks stay
  };
  for (const auto& c : cases) {
    const std::string cleaned = utf8::remove_controls(c.in);
    EXPECT_EQ(cleaned, c.cleaned) << c.in;
    EXPECT_EQ(std::string(utf8::trim(cleaned)), c.trimmed) << c.in;
    EXPECT_EQ(utf8::is_blank_only(cleaned), std::string(c.trimmed).empty()) << c.in;
  }
}

TEST(Utf8, CountsAndCutsByCharacter) {
  struct Case {
    const char* s;
    size_t length;
    size_t cut;
    const char* head;  // truncate(s, cut)
  };
  const Case cases[] = {
      {"", 0, 3, ""},
      {"abc", 3, 2, "ab"},
      {"青萍岚汐", 4, 2, "青萍"},
      {"a青\xF0\x9F\x98\x80z", 4, 3, "a青\xF0\x9F\x98\x80"},  // a four-byte emoji is one character
      {"道长", 2, 5, "道长"},
      {"\xFF\xFE", 2, 1, "\xFF"},  // stray bytes count one each
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8::length(c.s), c.length) << c.s;
    EXPECT_EQ(std::string(utf8::truncate(c.s, c.cut)), c.head) << c.s;
  }
}

TEST(Utf8, StepsOverWholeCharactersBothWays) {
  const std::string s = "a张\xF0\x9F\x98\x80\xFF" "b";
  std::vector<size_t> forward{0}, backward{s.size()};
  for (size_t i = 0; i < s.size();) forward.push_back(i = utf8::next(s, i));
  for (size_t i = s.size(); i > 0;) backward.push_back(i = utf8::prev(s, i));
  EXPECT_EQ(forward, (std::vector<size_t>{0, 1, 4, 8, 9, 10}));
  EXPECT_EQ(backward, (std::vector<size_t>{10, 9, 8, 4, 1, 0}));
  std::string round;
  for (size_t i = 0; i < s.size();) utf8::append(round, utf8::decode(s, i));
  EXPECT_EQ(round, "a张\xF0\x9F\x98\x80\xEF\xBF\xBD" "b");  // the stray byte reads as U+FFFD
}

namespace {
// What valid() must answer, spelled by decode: every character decodes, and a U+FFFD is only ever
// the three bytes of a real one.
bool valid_by_decode(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    if (utf8::decode(s, i) == utf8::kReplacement && i - at != 3) return false;
  }
  return true;
}
}  // namespace

// The checker of a save's text against decode, over every sequence of one to three bytes from a lead
// byte up and every four-byte lead with telling tails; each alone, after a long ASCII run (the
// eight-at-a-time path), among three-byte characters (the path that takes those in runs), cut
// short at the end, and in texts long enough to be taken sixteen bytes at a time: across the
// boundary of two such blocks, and last in a text whose length is a multiple of sixteen.
TEST(Utf8, ValidAgreesWithDecodeOnEverySequence) {
  const std::string pad = "abcdefghij";
  const std::string block = "张张张abcdefg";   // 16 bytes
  const std::string across = "张张张abcd";    // 13 bytes: what follows crosses into the next block
  int mismatches = 0;
  auto check = [&](const std::string& seq) {
    const std::string to16 = block + "张张" + std::string(10 - seq.size(), 'x') + seq;  // ends at byte 32
    for (const std::string& s : {seq, pad + seq, pad + seq + "k", "张" + seq + "张", seq.substr(0, seq.size() - 1),
                                 across + seq + "张张张", block + across + seq, to16})
      if (utf8::valid(s) != valid_by_decode(s) && ++mismatches <= 5) ADD_FAILURE() << "differs on bytes of " << s;
  };
  for (int a = 0; a < 256; ++a) {
    check(std::string(1, char(a)));
    for (int b = 0; b < 256; ++b) {
      check({char(a), char(b)});
      if (a < 0xC0) continue;
      for (int c = 0; c < 256; c += (a >= 0xE0 && a < 0xF0 ? 1 : 17)) {
        check({char(a), char(b), char(c)});
        if (a >= 0xF0)
          for (int d : {0x00, 0x7F, 0x80, 0xBF, 0xC0, 0xFF}) check({char(a), char(b), char(c), char(d)});
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(utf8::valid("仙历第12年 进行了潜心修炼 \xEF\xBF\xBD \xF0\x9F\x98\x80"));
  EXPECT_FALSE(utf8::valid("仙历第12年 进行了潜心修炼\xE4\xBB"));  // cut short, taken in blocks
  EXPECT_FALSE(utf8::valid("仙历第12年\xE4\xBB"));  // cut inside its last character
}

// Long texts of every kind of character, some with one byte changed anywhere, against decode: a
// fault of the sixteen-at-a-time path at any place in a block, or carried from one block to the next.
TEST(Utf8, ValidAgreesWithDecodeOnLongMixedTexts) {
  std::mt19937 rng(25);
  const std::string pieces[] = {"a", "0", " ", "\x7F", "\xC2\x80", "\xDF\xBF", "张", "\xE0\xA0\x80", "\xED\x9F\xBF",
                                "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "仙历第12年"};
  int mismatches = 0, refused = 0;
  for (int round = 0; round < 40000; ++round) {
    std::string s;
    const size_t n = rng() % 120;
    while (s.size() < n) s += pieces[rng() % std::size(pieces)];
    if (round % 2 == 1 && !s.empty()) s[rng() % s.size()] = static_cast<char>(rng() % 256);
    const bool want = valid_by_decode(s);
    refused += !want;
    if (utf8::valid(s) != want && ++mismatches <= 5) ADD_FAILURE() << "differs on bytes of " << s;
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(refused, 5000);  // the changed bytes do make bad texts
}
