#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <thread>

#include "engine/cbor.h"

using namespace eng;

// Our reader must build exactly what the library's own reader builds, for what either writer makes.
TEST(Cbor, ReaderAgreesWithTheLibraryOnEveryKind) {
  const json samples[] = {
      nullptr, true, false, 0, 23, 24, 255, 256, 65535, 65536, 4294967295u, 4294967296u, UINT64_MAX, -1, -24, -25,
      -256, -257, std::numeric_limits<int64_t>::min(), 0.5, 0.1, -1e300, 1e-310, 3.0f, "", "青萍岚汐",
      std::string(300, 'x'), std::string(70000, 'y'), json::array(), json::object(),
      json::binary({1, 2, 3}), {{"b", 1}, {"a", {1, 2, {{"深", json::array({nullptr})}}}}}, json::array({json::object()}),
  };
  for (const json& j : samples) {
    std::string bytes;
    append_cbor(j, bytes);
    std::string why;
    auto ours = decode_cbor(bytes, &why);
    ASSERT_TRUE(ours.has_value()) << j.dump() << ": " << why;
    EXPECT_EQ(*ours, json::from_cbor(bytes)) << j.dump();
    EXPECT_EQ(ours->type(), json::from_cbor(bytes).type()) << j.dump();
  }
}

TEST(Cbor, WriterMatchesTheLibraryForScalarsAndReals) {
  auto ours = [](auto write) {
    std::string b;
    {
      CborWriter w(b);
      write(w);
    }
    return b;
  };
  auto theirs = [](const json& j) {
    std::string b;
    append_cbor(j, b);
    return b;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double d : {0.0, -0.0, 0.5, 0.1, 1e300, -3.25, 1e-45, nan, inf, -inf, double(std::numeric_limits<float>::max())})
    EXPECT_EQ(ours([&](CborWriter& w) { w.real(d); }), theirs(json(d))) << d;
  for (int64_t i : {int64_t{0}, int64_t{23}, int64_t{24}, int64_t{-24}, int64_t{-25}, int64_t{1} << 40,
                    std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()})
    EXPECT_EQ(ours([&](CborWriter& w) { w.integer(i); }), theirs(json(i))) << i;
  EXPECT_EQ(ours([](CborWriter& w) { w.text("岚汐"); }), theirs(json("岚汐")));
}

// The writer keeps spare room while it writes: once it is gone, the string holds what was there
// before and exactly the bytes written, however often it grew, json values and raw bytes between.
TEST(Cbor, WriterAppendsExactlyItsBytesThroughEveryGrowth) {
  std::string ours = "前", theirs = "前";
  {
    CborWriter w(ours);
    json list = json::array();
    for (size_t n : {size_t{0}, size_t{1}, size_t{23}, size_t{24}, size_t{255}, size_t{256}, size_t{70000}}) {
      const std::string t(n, 'x');
      w.text(t);
      list.push_back(t);
      w.value(json{{"k", n}});
      list.push_back(json{{"k", n}});
      w.bytes("\xf6");
      list.push_back(nullptr);
      w.unsigned_integer(n);
      list.push_back(n);
    }
    EXPECT_GT(w.size(), size_t{70000});
    std::string items;
    for (auto& j : list) append_cbor(j, items);
    theirs += items;
  }
  EXPECT_EQ(ours, theirs);
}

TEST(Cbor, HalfFloatsAndIndefiniteContainersDecode) {
  struct Case {
    std::string bytes;
    json want;
  };
  const Case cases[] = {
      {std::string("\xf9\x3c\x00", 3), 1.0},
      {std::string("\xf9\x00\x01", 3), std::ldexp(1.0, -24)},  // the smallest subnormal half
      {std::string("\xf9\xc0\x00", 3), -2.0},
      {std::string("\xf9\x7c\x00", 3), std::numeric_limits<double>::infinity()},
      {"\x9f\x01\x02\xff", json::array({1, 2})},
      {"\xbf\x61\x61\x01\xff", {{"a", 1}}},
  };
  for (const Case& c : cases) {
    auto got = decode_cbor(c.bytes);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.want);
  }
  auto n = decode_cbor(std::string("\xf9\x7e\x00", 3));
  ASSERT_TRUE(n.has_value());
  EXPECT_TRUE(std::isnan(n->get<double>()));
}

TEST(Cbor, TextThatIsNotUtf8IsRefused) {
  std::string why;
  for (std::string bad : {std::string("\xff"), std::string("a\xc3"), std::string("\xed\xa0\x80"), std::string("\xc0\xaf")}) {
    std::string bytes;
    bytes += static_cast<char>(0x60 + bad.size());
    bytes += bad;
    EXPECT_FALSE(check_cbor(bytes, &why)) << why;
  }
  const std::string ok = "\x63\xe5\x90\x8d";  // 名
  EXPECT_TRUE(check_cbor(ok, &why)) << why;
  const std::string replacement = "\x63\xef\xbf\xbd";  // U+FFFD itself is text
  EXPECT_TRUE(check_cbor(replacement, &why)) << why;
}

// A map naming one key twice is no value a reader may take either way: the check refuses it at any
// depth, in either form of map, small or large (whose keys are weighed once it closes), and a map
// whose keys differ only past a common head is whole.
namespace {
// A definite map of `n` keys k0, k1, ...; its last key is that of entry `again` when that is not -1.
std::string big_map(int n, int again) {
  std::string out;
  {
    CborWriter w(out);
    w.map(n);
    for (int i = 0; i < n; ++i) {
      w.text("k" + std::to_string(i + 1 == n && again >= 0 ? again : i));
      w.integer(i);
    }
  }
  return out;
}
// Open maps `depth` deep, each with a key before and after the one holding the next; the innermost
// names "x" twice when `twice`.
std::string deep_open_maps(int depth, bool twice) {
  std::string out;
  {
    CborWriter w(out);
    for (int i = 0; i < depth; ++i) w.begin_map(), w.text("a"), w.integer(i), w.text("in");
    w.begin_map(), w.text("x"), w.integer(1), w.text(twice ? "x" : "y"), w.integer(2), w.end_map();
    for (int i = 0; i < depth; ++i) w.text("z"), w.integer(i), w.end_map();
  }
  return out;
}
}  // namespace

TEST(Cbor, AMapNamingAKeyTwiceIsRefusedAtAnyDepth) {
  struct Case {
    const char* name;
    std::string bytes;
    bool repeated;
  };
  const Case cases[] = {
      {"definite", std::string("\xA2\x61" "a" "\x01\x61" "a" "\x02", 7), true},
      {"indefinite", std::string("\xBF\x61" "a" "\x01\x61" "a" "\x02\xFF", 8), true},
      {"inside a list", std::string("\x81\xA2\x62" "no" "\x01\x62" "no" "\x01", 10), true},
      {"one key per map, twice over", std::string("\x82\xA1\x61" "a" "\x01\xA1\x61" "a" "\x02", 9), false},
      {"keys sharing a head", std::string("\xA2\x61" "a" "\x01\x62" "ab" "\x02", 8), false},
      {"forty keys, the last the third again", big_map(40, 2), true},
      {"forty keys, all different", big_map(40, -1), false},
      {"deep in open maps", deep_open_maps(30, true), true},
      {"deep in open maps, each key once", deep_open_maps(30, false), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(check_cbor(c.bytes, &why), !c.repeated) << why;
    if (c.repeated) EXPECT_EQ(why.rfind(kRepeatedKey, 0), 0u) << why;
    const std::optional<json> j = decode_cbor(c.bytes, &why);
    EXPECT_EQ(j.has_value(), !c.repeated);
    if (c.repeated) EXPECT_EQ(why.rfind(kRepeatedKey, 0), 0u) << why;
    bool repeated = !c.repeated;
    const json tree = cbor_root(c.bytes).to_json(&repeated);
    EXPECT_EQ(repeated, c.repeated);
    EXPECT_EQ(tree.is_null(), c.repeated);
  }
}

// A load checks the payload while it is still being inflated: the answer is the one the whole bytes
// give, and nothing past what has been written is read (the unwritten tail holds bytes no check
// would pass, so a look ahead of the writer would be refused).
TEST(Cbor, CheckingBytesAsTheyAreWrittenGivesTheWholeBytesAnswer) {
  json big = {{"nodes", json::array()}, {"texts", json::array()}};
  for (int i = 0; i < 300; ++i) {
    big["nodes"].push_back({{"prefab", "已完成人物/单位" + std::to_string(i)}, {"log", json::array({i, i + 1, 300 + i})}});
    big["texts"].push_back("[仙历第" + std::to_string(i) + "年] 进行了潜心修炼");
  }
  std::string good;
  append_cbor(big, good);
  std::string cut = good.substr(0, good.size() - 7), stray = good + "\x01";
  std::string not_text = good;
  not_text[not_text.find("潜心") + 1] = '\xff';
  for (const std::string* bytes : {&good, &cut, &stray, &not_text}) {
    for (size_t step : {size_t{1}, size_t{7}, size_t{4096}}) {
      std::string buffer(bytes->size(), '\xfc');  // a reserved head: what the check would refuse
      std::atomic<size_t> ready{0};
      std::thread writer([&] {
        for (size_t at = 0; at < bytes->size(); at += step) {
          const size_t n = std::min(step, bytes->size() - at);
          std::copy_n(bytes->data() + at, n, buffer.data() + at);
          ready.store(at + n, std::memory_order_release);
          ready.notify_one();
          if (at % (step * 64) == 0) std::this_thread::yield();
        }
        ready.store(bytes->size(), std::memory_order_release);
        ready.notify_one();
      });
      std::string why_streamed, why_whole;
      const bool streamed = check_cbor_as_written(buffer, ready, &why_streamed);
      writer.join();
      EXPECT_EQ(streamed, check_cbor(*bytes, &why_whole)) << "step " << step;
      EXPECT_EQ(why_streamed, why_whole) << "step " << step;
    }
  }
  EXPECT_TRUE(check_cbor(good));
}

// The check in parts, as a load does it on several threads: cut where cbor_cut_points says, each part
// started in the state the one before left, the parts give the answer and the reason of the whole.
TEST(Cbor, CheckingInPartsGivesTheWholeBytesAnswer) {
  json big = {{"nodes", json::array()}, {"texts", json::array()}, {"deep", json::parse(std::string(40, '[') + std::string(40, ']'))}};
  for (int i = 0; i < 60; ++i) {
    big["nodes"].push_back({{"prefab", "已完成人物/单位" + std::to_string(i)}, {"log", json::array({i, -i, 1e9 * i})}});
    big["texts"].push_back("[仙历第" + std::to_string(i) + "年] 进行了潜心修炼");
  }
  std::string good;
  append_cbor(big, good);
  std::string not_text = good, keyed = good, open;
  not_text[not_text.rfind("潜心") + 1] = '\xff';
  keyed[keyed.rfind("prefab") - 1] = '\x01';
  {
    CborWriter w(open);  // open containers, as the snapshot writes its maps
    w.begin_map();
    w.text("列");
    w.bytes("\x9f\x01\x9f\xff\xff");
    w.text("表");
    w.value(big["nodes"]);
    w.end_map();
  }
  const std::string cases[] = {good, good.substr(0, good.size() - 5), good + "\x01\x02", not_text, keyed, open,
                               open.substr(0, open.size() - 1), std::string(300, '\x81') + '\x01'};
  for (const std::string& bytes : cases) {
    std::string why_whole;
    const bool whole = check_cbor(bytes, &why_whole);
    for (size_t step : {size_t{1}, size_t{5}, size_t{300}}) {
      auto cuts = cbor_cut_points(bytes, step);
      if (whole && step < 300) EXPECT_GT(cuts.size(), 20u) << step;
      CborState state = cbor_start();
      size_t from = 0;
      bool parts = true;
      std::string why_parts;
      for (size_t i = 0; i <= cuts.size() && parts; ++i) {
        const size_t stop = i < cuts.size() ? cuts[i].first : bytes.size();
        parts = check_cbor_part(bytes, from, stop, state, &why_parts);
        if (parts && i < cuts.size()) EXPECT_EQ(state, cuts[i].second) << step << " at " << stop;
        from = stop;
      }
      EXPECT_EQ(parts, whole) << step;
      EXPECT_EQ(why_parts, why_whole) << step;
      if (parts) EXPECT_TRUE(state.empty());
    }
  }
}

// A list of whole numbers is read straight from the bytes, and so is passed over: every size of
// number, mixed, each list both last in the bytes and with more after it (where a number is read
// eight bytes at a time).
namespace {
// `list` as CBOR in `bytes`, alone or followed by the text "after" (both in one list), and its item.
CborItem list_in_bytes(const json& list, bool more_after, std::string& bytes) {
  append_cbor(more_after ? json::array({list, "after"}) : list, bytes);
  CborItem item = cbor_root(bytes);
  size_t n = 0;
  if (more_after) EXPECT_TRUE(cbor_root(bytes).get_array(item, n));
  return item;
}
}  // namespace

TEST(Cbor, ListsOfWholeNumbersOfEverySizeReadAndPassAsTheyWereWritten) {
  const int64_t big = std::numeric_limits<int>::max();
  struct Case {
    json list;
    bool taken;  // false: a number past an int's range, or not a whole number, refuses the list
  };
  const Case cases[] = {
      {json::array({0, 23, 24, 255, 256, 65535, 65536, 161000, big, -1, -24, -25, -256, -257, -65537, -big - 1}), true},
      {json::array({70000, 3, 300, 70001, 5, 65536, 1, 2}), true},
      {json::array(), true},
      {json::array({1, big + 1}), false},
      {json::array({int64_t{1} << 40, 1}), false},
      {json::array({-big - 2}), false},
      {json::array({1, "2", 3}), false},
      {json::array({1, 2.0}), false},
  };
  for (const Case& c : cases)
    for (const bool more_after : {false, true}) {
      std::string bytes;
      const CborItem list = list_in_bytes(c.list, more_after, bytes);
      std::vector<int> got;
      const std::optional<bool> read = list.get_ints(got);
      ASSERT_TRUE(read.has_value()) << c.list.dump();
      EXPECT_EQ(*read, c.taken) << c.list.dump() << " more after: " << more_after;
      if (c.taken) EXPECT_EQ(json(got), c.list) << more_after;
      if (more_after) {
        std::string_view after;
        EXPECT_TRUE(list.next().get_text(after) && after == "after") << c.list.dump();
      }
    }
}

TEST(Cbor, ListsOfTextsOfEverySizeReadInOnePassAsTheyWereWritten) {
  struct Case {
    json list;
    bool taken;  // false: anything but a text refuses the list
  };
  const Case cases[] = {
      {json::array({"", "仙", std::string(23, 'a'), std::string(24, 'b'), std::string(255, 'c'), std::string(256, 'd'),
                    std::string(65536, 'e'), "[仙历第12年] 进行了潜心修炼"}),
       true},
      {json::array(), true},
      {json::array({"一", 2, "三"}), false},
      {json::array({"一", json::array({"二"})}), false},
  };
  for (const Case& c : cases)
    for (const bool more_after : {false, true}) {
      std::string bytes;
      const CborItem list = list_in_bytes(c.list, more_after, bytes);
      std::vector<std::string_view> got;
      CborItem after;
      const std::optional<bool> read = list.get_texts(got, &after);
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(*read, c.taken) << more_after;
      if (!c.taken) continue;
      EXPECT_EQ(json(std::vector<std::string>(got.begin(), got.end())), c.list) << more_after;
      std::string_view next;
      if (more_after) EXPECT_TRUE(after.get_text(next) && next == "after");
      if (more_after) EXPECT_EQ(after.begin(), list.next().begin()) << "it ends where the list ends";
    }
  // An open list is left to the general reading.
  const std::string open = "\x9f\x61\x61\xff";
  std::vector<std::string_view> got;
  EXPECT_FALSE(cbor_root(open).get_texts(got).has_value());
}

// Runs of whole numbers in a list, checked as any other items are: every size of number, and a fault
// at any place in a run, found with its reason whole and in parts cut between any two items.
TEST(Cbor, RunsOfWholeNumbersAreCheckedAsEveryOtherItem) {
  std::string run;  // 40 numbers of every head size
  for (int i = 0; i < 8; ++i) run += std::string("\x05\x18\xc8\x19\x01\x2c\x1a\x00\x01\x86\xa0\x1b\x00\x00\x00\x01\x00\x00\x00\x00", 20);
  auto list = [](size_t n, const std::string& items) { return std::string(1, '\x98') + char(n) + items; };
  struct Case {
    std::string bytes, why;  // why: empty when taken
  } cases[] = {
      {list(40, run), ""},
      {list(41, run + "\x63\xe5\x90\x8d"), ""},
      {list(40, run.substr(0, 20) + "\x1c" + run.substr(21)), "reserved item form"},
      {list(40, run.substr(0, 20) + "\x1f" + run.substr(21)), "malformed integer"},
      {list(40, run.substr(0, 20) + "\xff" + run.substr(21)), "break outside a container"},
      {list(40, run.substr(0, 20) + "\x3b\xff\xff\xff\xff\xff\xff\xff\xff" + run.substr(29)), "negative integer out of range"},
      {list(41, run), "data ends inside an item"},
      {list(40, run.substr(0, run.size() - 3)), "data ends inside an item"},
      {list(39, run), "9 bytes after the value"},
      {"\x82" + list(40, run) + "\x01", ""},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(check_cbor(c.bytes, &why), c.why.empty()) << c.why;
    EXPECT_EQ(why, c.why);
    if (!c.why.empty()) continue;
    for (size_t step : {size_t{1}, size_t{3}, size_t{50}}) {
      CborState state = cbor_start();
      size_t from = 0;
      auto cuts = cbor_cut_points(c.bytes, step);
      for (size_t i = 0; i <= cuts.size(); ++i) {
        const size_t stop = i < cuts.size() ? cuts[i].first : c.bytes.size();
        ASSERT_TRUE(check_cbor_part(c.bytes, from, stop, state, &why)) << why << " step " << step;
        if (i < cuts.size()) ASSERT_EQ(state, cuts[i].second) << step << " at " << stop;
        from = stop;
      }
      EXPECT_TRUE(state.empty());
    }
  }
}
