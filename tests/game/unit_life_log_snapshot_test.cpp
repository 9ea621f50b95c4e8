// The life log as a save takes it: a handle on its blocks now, the lines numbered later, while the
// log writes on, drops its oldest lines or is cleared.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/archive.h"
#include "engine/parallel.h"
#include "game/units/life_log.h"

namespace {

using game::生平日志;

// The file a save writes around a payload: its texts listed first, then the payload under `key`.
std::string 带文本的文件(const eng::SharedTexts& numbered, const std::string& payload, const char* key) {
  std::string file;
  eng::CborWriter w(file);
  w.map(2);
  w.text("texts");
  w.array(numbered.texts.size());
  for (std::string_view t : numbered.texts) w.text(t);
  w.text(key);
  w.bytes(payload);
  return file;
}

// Two logs in one snapshot, as "a" and "b", finished with their lines numbered into `numbered`.
std::string 两个日志(生平日志& a, 生平日志& b, eng::SharedTexts& numbered) {
  std::string bytes;
  eng::LaterValues later;
  {
    eng::CborWriter w(bytes);
    eng::FieldArchive ar = eng::FieldArchive::snapshot(w, later);
    a.存档(ar, "a");
    b.存档(ar, "b");
  }
  return eng::finish_cbor(bytes, later, numbered);
}

// What a save's snapshot holds of one log, and the log read back from the finished bytes.
struct 快照 {
  std::string bytes;
  eng::LaterValues later;
  explicit 快照(生平日志& log) {
    eng::CborWriter w(bytes);
    eng::FieldArchive ar = eng::FieldArchive::snapshot(w, later);
    log.存档(ar, "日志");
  }
  std::vector<std::string> 读回(uint32_t generation) const {
    eng::SharedTexts numbered;
    numbered.generation = generation;
    // The file lists its texts after the objects; here they go beside the one log.
    const std::string file = 带文本的文件(numbered, eng::finish_cbor(bytes, later, numbered), "log");
    EXPECT_TRUE(eng::check_cbor(file));
    eng::SharedTexts texts;
    texts.generation = generation;
    eng::FieldArchive top = eng::FieldArchive::loader(eng::cbor_root(file), &texts);
    top.list("texts", texts.texts);
    生平日志 back(生平日志::上限);
    top.object("log", [&](eng::FieldArchive& ar) { back.存档(ar, "日志"); });
    生平日志::放下读档行表();
    return back.全部();
  }
};

std::vector<std::string> 行(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i < to; ++i) out.push_back("[仙历第1年] 第" + std::to_string(i) + "行");
  return out;
}

void 写(生平日志& log, int from, int to) {
  for (int i = from; i < to; ++i) log.添加("仙历第1年", "第" + std::to_string(i) + "行");
}

TEST(LifeLogSnapshot, ASnapshotKeepsTheLinesOfItsMomentWhateverTheLogDoesAfter) {
  struct Case {
    const char* name;
    size_t 容量;
    int 先写;  // lines before the snapshot
  } cases[] = {
      {"empty", 1000, 0},
      {"part of a block", 1000, 10},
      {"exactly a block", 1000, 64},
      {"full, the ring turned", 1000, 1234},
      {"a small log, turned many times", 5, 23},
      {"a log of one line", 1, 3},
  };
  uint32_t generation = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    生平日志 log(c.容量);
    写(log, 0, c.先写);
    const std::vector<std::string> then = log.全部();
    快照 snap(log);
    // The log writes on into the block the snapshot shares, turns past it, and is cleared.
    写(log, c.先写, c.先写 + 70);
    EXPECT_EQ(snap.读回(generation++), then);
    写(log, c.先写 + 70, c.先写 + 2100);
    EXPECT_EQ(log.全部(), 行(c.先写 + 2100 - int(std::min<size_t>(c.容量, 2100)), c.先写 + 2100));
    log.clear();
    EXPECT_EQ(snap.读回(generation++), then);
  }
}

TEST(LifeLogSnapshot, TwoLogsSharingLinesNumberEachLineOnceInAFile) {
  生平日志 a, b;
  for (int i = 0; i < 100; ++i) {
    a.添加("仙历第3年", "进行了潜心修炼");
    b.添加("仙历第3年", i % 2 ? "进行了潜心修炼" : "外出游历");
  }
  eng::SharedTexts numbered;
  numbered.generation = 77;
  两个日志(a, b, numbered);
  EXPECT_EQ(numbered.texts.size(), 2u);
}

TEST(LifeLogSnapshot, ALineLeavingTheLogIsLetGoOfOnceNoSaveHoldsIt) {
  const std::string 独 = "[仙历第9年] 独一无二的一行";
  const size_t before = game::日志行::共享行数();
  {
    生平日志 log(3);
    log.添加原文(独);
    写(log, 0, 3);  // the unique line leaves at once
    EXPECT_EQ(game::日志行::共享行数(), before + 3);
  }
  EXPECT_EQ(game::日志行::共享行数(), before);
  生平日志 log(3);
  log.添加原文(独);
  写(log, 0, 2);
  {
    快照 held(log);
    写(log, 2, 3);
    EXPECT_EQ(game::日志行::共享行数(), before + 4) << "the snapshot still reads it";
    EXPECT_EQ(held.读回(5), (std::vector<std::string>{独, 行(0, 1)[0], 行(1, 2)[0]}));
  }
  写(log, 3, 5);
  EXPECT_EQ(game::日志行::共享行数(), before + 3) << "gone with its block";
  EXPECT_EQ(log.全部(), 行(2, 5));
}

TEST(LifeLogSnapshot, ALogGoneWhileASnapshotHoldsItKeepsItsLinesUntilTheSnapshotGoes) {
  const std::string 独 = "[仙历第9年] 只此一家的一行";
  const size_t before = game::日志行::共享行数();
  auto log = std::make_unique<生平日志>(100);
  log->添加原文(独);
  写(*log, 0, 99);
  const std::vector<std::string> then = log->全部();
  {
    快照 held(*log);
    生平日志 other(100);  // a second log, cleared while the snapshot lives
    写(other, 500, 600);
    other.clear();
    log.reset();  // the unit is freed before the writer is done
    EXPECT_EQ(game::日志行::共享行数(), before + 200) << "both logs' lines wait for the snapshot";
    EXPECT_EQ(held.读回(9), then);
  }
  EXPECT_EQ(game::日志行::共享行数(), before) << "freed with the snapshot";
}

TEST(LifeLogSnapshot, ACopiedLogWritesOnApartFromItsOriginal) {
  生平日志 a(100);
  写(a, 0, 130);  // turned past its first blocks, its last one part full
  生平日志 b = a;
  写(a, 130, 200);
  写(b, 1000, 1030);
  EXPECT_EQ(a.全部(), 行(100, 200));
  std::vector<std::string> want = 行(60, 130), more = 行(1000, 1030);
  want.insert(want.end(), more.begin(), more.end());
  EXPECT_EQ(b.全部(), want);
  b = a;
  a.clear();
  EXPECT_EQ(b.全部(), 行(100, 200));
}

// Logs read from one file share its lines; whichever of them goes first, and whether before or after
// the load lets go of the file's lines, the others read on and the last one to go takes the lines.
TEST(LifeLogSnapshot, LogsReadFromOneFileKeepTheirLinesHoweverTheLoadEnds) {
  struct Case {
    const char* name;
    bool 先放下;  // the load lets go of the file's lines before the first log goes
    bool 先清空;  // the first log is cleared (not destroyed) while the load is still on
  };
  for (const Case& c : {Case{"log goes while loading", false, false}, Case{"log goes after loading", true, false},
                        Case{"log cleared while loading", false, true}}) {
    SCOPED_TRACE(c.name);
    const size_t before = game::日志行::共享行数();
    std::string file;
    {
      生平日志 a, b;
      写(a, 0, 70);  // past one block of lines
      写(b, 40, 100);
      eng::SharedTexts numbered;
      numbered.generation = 90;
      file = 带文本的文件(numbered, 两个日志(a, b, numbered), "logs");
    }
    ASSERT_EQ(game::日志行::共享行数(), before);
    eng::SharedTexts texts;
    texts.generation = 90;
    eng::FieldArchive top = eng::FieldArchive::loader(eng::cbor_root(file), &texts);
    top.list("texts", texts.texts);
    auto a = std::make_unique<生平日志>();
    生平日志 b;
    top.object("logs", [&](eng::FieldArchive& ar) {
      a->存档(ar, "a");
      b.存档(ar, "b");
    });
    if (c.先放下) 生平日志::放下读档行表();
    if (c.先清空) a->clear();
    else a.reset();
    if (!c.先放下) 生平日志::放下读档行表();
    EXPECT_EQ(b.全部(), 行(40, 100));
    EXPECT_EQ(game::日志行::共享行数(), before + 60) << "a's own lines are gone, b's stay";
    b.clear();
    EXPECT_EQ(game::日志行::共享行数(), before);
  }
}

// A world built on several threads reads its logs there, each thread tallying its own lines: every
// line must end held as often as logs hold it, whether a log lets go of its lines while the others
// are still being read, and with a text the file lists twice.
TEST(LifeLogSnapshot, LogsReadOnSeveralThreadsKeepTheirLinesHoweverTheyEnd) {
  for (const bool 途中清空 : {false, true}) {
    SCOPED_TRACE(途中清空 ? "one log cleared on its thread while the load is on" : "all logs kept");
    const size_t before = game::日志行::共享行数();
    constexpr size_t kLogs = 6;
    std::string file;
    {
      std::vector<生平日志> logs(kLogs);
      for (size_t i = 0; i < kLogs; ++i) 写(logs[i], int(10 * i), int(10 * i + 90));  // shared in part
      eng::SharedTexts numbered;
      numbered.generation = 91;
      std::string bytes;
      eng::LaterValues later;
      {
        eng::CborWriter w(bytes);
        eng::FieldArchive ar = eng::FieldArchive::snapshot(w, later);
        ar.objects("list", kLogs, [&](size_t i, eng::FieldArchive& sub) { logs[i].存档(sub, "日志"); });
      }
      const std::string payload = eng::finish_cbor(bytes, later, numbered);
      numbered.texts.push_back(numbered.texts[3]);  // listed twice, numbered by its first place only
      file = 带文本的文件(numbered, payload, "logs");
    }
    ASSERT_EQ(game::日志行::共享行数(), before);
    ASSERT_TRUE(eng::check_cbor(file));
    eng::SharedTexts texts;
    texts.generation = 91;
    eng::FieldArchive top = eng::FieldArchive::loader(eng::cbor_root(file), &texts);
    top.list("texts", texts.texts);
    生平日志::备好读档行表(texts);
    std::vector<生平日志> back(kLogs);
    top.object("logs", [&](eng::FieldArchive& ar) {
      std::vector<eng::CborItem> items;
      ASSERT_TRUE(ar.object_items("list", items));
      ASSERT_EQ(items.size(), kLogs);
      eng::share_out(kLogs, 3, [&](size_t i) {
        eng::FieldArchive one = eng::FieldArchive::loader(items[i], &texts);
        back[i].存档(one, "日志");
        if (途中清空 && i == 2) back[i].clear();
      });
    });
    生平日志::放下读档行表();
    for (size_t i = 0; i < kLogs; ++i)
      EXPECT_EQ(back[i].全部(), 途中清空 && i == 2 ? std::vector<std::string>{} : 行(int(10 * i), int(10 * i + 90))) << i;
    EXPECT_EQ(game::日志行::共享行数(), before + 140) << "the lines of 0..139, each once";
    for (size_t i = 0; i < kLogs; ++i) back[i].clear();
    EXPECT_EQ(game::日志行::共享行数(), before) << "no line is left over, none went early";
  }
}

}  // namespace
