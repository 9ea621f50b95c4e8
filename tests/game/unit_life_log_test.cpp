// The world's table of shared life-log lines: each text is kept once, however lines come and go.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/units/life_log.h"

namespace {

using game::日志行;

std::string 第(int i) { return "[仙历第" + std::to_string(i / 25 + 1) + "年] 击败敌人 修士" + std::to_string(i); }

TEST(LifeLogLines, EachTextIsKeptOnceWhileOthersComeAndGo) {
  const size_t before = 日志行::共享行数();
  constexpr int n = 5000;
  std::vector<日志行> held;
  for (int i = 0; i < n; ++i) held.emplace_back(第(i));
  ASSERT_EQ(日志行::共享行数(), before + n);
  // Every third line let go, in a scattered order: the rest must still be found past the gaps.
  for (int k = 0; k < n; ++k)
    if (const int i = (k * 2971) % n; i % 3 == 0) held[size_t(i)] = 日志行();
  const size_t kept = n - (n + 2) / 3;
  EXPECT_EQ(日志行::共享行数(), before + kept);
  for (int i = 0; i < n; ++i) {
    日志行 again(第(i));
    EXPECT_EQ(again.文本(), 第(i));
    if (i % 3) EXPECT_EQ(&again.文本(), &held[size_t(i)].文本()) << "line " << i << " was copied, not found";
  }
  EXPECT_EQ(日志行::共享行数(), before + kept) << "a line made and let go again is gone";

  // A load's lines taken at once: the held ones shared, the others made, each text once.
  std::vector<std::string> texts;
  for (int i = 0; i < n; ++i) texts.push_back(第(i));
  texts.push_back(第(7));  // a text the file would never repeat still makes no second copy,
  texts.push_back(第(9));  // whether the world held it or not (found once made)
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  std::vector<日志行> batch;
  日志行::取多行(views, batch);
  ASSERT_EQ(batch.size(), texts.size());
  EXPECT_EQ(日志行::共享行数(), before + n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(batch[size_t(i)].文本(), texts[size_t(i)]);
    if (i % 3) EXPECT_EQ(&batch[size_t(i)].文本(), &held[size_t(i)].文本()) << i;
  }
  EXPECT_EQ(&batch[size_t(n)].文本(), &batch[7].文本());
  EXPECT_EQ(&batch.back().文本(), &batch[9].文本());
  // Each line counted once per hold: the batch gone, the lines only it held go with it, and no other.
  batch.clear();
  EXPECT_EQ(日志行::共享行数(), before + kept);
  held.clear();
  EXPECT_EQ(日志行::共享行数(), before);
}

}  // namespace
