// The save as the game runs it: the snapshot within the frame, the file written by the background
// writer; one save after the other, failures still shown, and nothing half-written at exit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>

#include "engine/background_writer.h"
#include "engine/config_file.h"
#include "game/units/cultivator.h"
#include "game/units/schools/area_magic.h"
#include "game/assembly/save_load.h"
#include "world_fixture.h"

namespace {

namespace fs = std::filesystem;

class AsyncSaveTest : public WorldTest {
 protected:
  void SetUp() override {
    start();
    eng::BackgroundWriter::instance().set_threaded(true);
  }
  void TearDown() override {
    eng::BackgroundWriter::instance().set_threaded(false);
    WorldTest::TearDown();
  }
  fs::path save_file() const { return data_.file(game::kWorldSaveFile); }
  // A cultivator of the first sect, a second into its life.
  game::Unit* 修士() {
    auto n = eng::instantiate(game::k01号范围法修预制);
    n->set_mark(eng::kDynamicMark, 1);
    auto* u = static_cast<game::Unit*>(main()->单位根节点()->add_child_node(std::move(n)));
    for (const char* g : {"全局单位", "全局好人", "一号势力单位"}) u->add_to_group(g);
    run_seconds(1.0);
    return u;
  }
  game::Unit* 读回的修士() { return dynamic_cast<game::Unit*>(tree().first_in_group("全局好人")); }
};

TEST_F(AsyncSaveTest, ASaveIsWrittenInTheBackgroundAndLoadsBack) {
  // A cultivator with a log, whose lines come back shared.
  game::Unit* u = 修士();
  for (int i = 0; i < 50; ++i) u->添加日志("进行了潜心修炼");
  const std::vector<std::string> log = u->日志记录数组.全部();
  main()->自动存档开关 = main()->自动存档状态 = false;
  ASSERT_TRUE(main()->保存());
  game::等待存档写完();
  ASSERT_TRUE(fs::exists(save_file()));
  ASSERT_TRUE(main()->加载());
  step();
  EXPECT_FALSE(main()->自动存档开关);
  game::Unit* back = 读回的修士();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->日志记录数组.全部(), log);
}

TEST_F(AsyncSaveTest, TheFileHoldsTheMomentOfTheSaveWhateverTheWorldDoesMeanwhile) {
  game::Unit* u = 修士();
  for (int i = 0; i < 1100; ++i) u->添加日志("第" + std::to_string(i) + "次闭关");
  const std::vector<std::string> log = u->日志记录数组.全部();
  // The writer is held on another file while the save queues behind it and the world goes on: the
  // log writes on and is cleared, and its unit is freed.
  auto gate = std::make_shared<std::promise<void>>();
  std::shared_future<void> open = gate->get_future().share();
  eng::BackgroundWriter::instance().write(data_.file("闸"), [open] {
    open.wait();
    return std::string();
  });
  ASSERT_TRUE(main()->保存());
  for (int i = 0; i < 300; ++i) u->添加日志("存档之后");
  u->日志记录数组.clear();
  u->queue_free();
  step();
  gate->set_value();
  game::等待存档写完();
  ASSERT_TRUE(main()->加载());
  step();
  game::Unit* back = 读回的修士();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->日志记录数组.全部(), log);
}

TEST_F(AsyncSaveTest, ASecondSaveFollowsTheFirstAndTheLastOneIsTheFile) {
  main()->自动存档开关 = main()->自动存档状态 = false;
  ASSERT_TRUE(main()->保存());
  main()->自动存档开关 = main()->自动存档状态 = true;
  ASSERT_TRUE(main()->保存());
  main()->自动存档开关 = main()->自动存档状态 = false;
  ASSERT_TRUE(main()->保存());
  game::等待存档写完();
  ASSERT_TRUE(main()->加载());
  step();
  EXPECT_FALSE(main()->自动存档开关) << "the last save is the one on the disk";
}

// What the word of a failed background write names: the world when it was not written, else the
// achievements.
TEST_F(AsyncSaveTest, AFailedBackgroundWriteSaysWhatFailed) {
  struct Row {
    bool world_blocked, achievements_blocked;
    const char* word;
  };
  const Row rows[] = {{true, false, "存档失败"}, {false, true, "成就存档失败"}, {true, true, "存档失败"}};
  const fs::path achievements = data_.file(game::kAchievementFile);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    for (auto [blocked, path] : {std::pair{row.world_blocked, save_file()}, std::pair{row.achievements_blocked, achievements}}) {
      fs::remove_all(path);
      if (blocked) fs::create_directories(path);  // nothing can be renamed over a folder
    }
    ASSERT_TRUE(main()->保存());
    game::等待存档写完();
    main()->播放提示词("");
    step();
    EXPECT_EQ(main()->当前提示词(), row.word);
    EXPECT_EQ(fs::is_regular_file(save_file()), !row.world_blocked) << "the world was written all the same";
  }
}

TEST_F(AsyncSaveTest, AFailedBackgroundWriteStillSaysSo) {
  fs::create_directories(save_file());  // nothing can be renamed over a folder
  ASSERT_TRUE(main()->保存()) << "the snapshot was taken; the write is still to come";
  game::等待存档写完();
  main()->播放提示词("");
  step();
  EXPECT_EQ(main()->当前提示词(), "存档失败");
  step();
  main()->播放提示词("");
  step();
  EXPECT_EQ(main()->当前提示词(), "") << "said once";
}

TEST_F(AsyncSaveTest, ASaveInFlightAtExitIsWrittenWhole) {
  eng::BackgroundWriter::instance().set_threaded(false);  // no thread in the parent to fork
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    eng::BackgroundWriter::instance().set_threaded(true);
    const bool queued = main()->保存();
    // The program ends as the game does: the writer is told to stop, which writes out its queue.
    eng::BackgroundWriter::instance().set_threaded(false);
    _exit(queued ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(game::读取世界存档().status, game::读档结果::可用);
}

TEST_F(AsyncSaveTest, TheNewGameFileIsWrittenOffTheStep) {
  game::lan().达成金丹成就 = true;
  EXPECT_TRUE(game::lan().保存数据());
  eng::BackgroundWriter::instance().wait_idle();
  game::lan().达成金丹成就 = false;
  game::lan().读取数据();
  EXPECT_TRUE(game::lan().达成金丹成就);
}

}  // namespace
