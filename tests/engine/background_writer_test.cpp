// The background writer lets go of what a job's maker held on the thread that asks for writes, so
// a snapshot may share things with the live world that only that thread counts.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "engine/background_writer.h"
#include "temp_data_dir.h"

using namespace eng;

namespace {

// Every test runs with the writer's thread on. The writer is one shared instance, so TearDown
// switches the thread off again, before the base class's own teardown runs.
class BackgroundWriterTest : public TempDataDir {
 protected:
  void SetUp() override {
    TempDataDir::SetUp();
    std::filesystem::create_directories(data_);
    BackgroundWriter::instance().set_threaded(true);
  }
  void TearDown() override {
    BackgroundWriter::instance().set_threaded(false);
    TempDataDir::TearDown();
  }
};

// Its destructor writes the id of the thread it runs on through the pointer, so that id must
// outlive the last shared_ptr to the object.
struct Held {
  explicit Held(std::thread::id* where) : freed_on(where) {}
  std::thread::id* freed_on;
  ~Held() { *freed_on = std::this_thread::get_id(); }
};

TEST_F(BackgroundWriterTest, AMakersHoldingsAreLetGoOfOnTheAskingThread) {
  using Ask = std::function<void()>;
  BackgroundWriter& w = BackgroundWriter::instance();
  const Ask asks[] = {[&] { w.take_done(); }, [&] { w.wait_idle(); },
                      [&] { w.write(data_ / "其二", [] { return std::string("2"); }); }};
  for (const Ask& ask : asks) {
    std::thread::id freed_on;
    auto held = std::make_shared<Held>(&freed_on);
    w.write(data_ / "文件", [held] { return std::string("1"); });
    // Leaves the maker's capture as the last reference, so letting go of the maker is what runs
    // ~Held.
    held.reset();
    while (w.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A default-constructed id names no thread, so equality here means ~Held has not run yet.
    EXPECT_EQ(freed_on, std::thread::id()) << "kept past the write, not freed by the writer";
    ask();
    EXPECT_EQ(freed_on, std::this_thread::get_id());
    // The third ask queues a write of its own, which is finished here before the next round.
    w.wait_idle();
  }
  EXPECT_EQ(get(data_ / "文件"), "1");
}

TEST_F(BackgroundWriterTest, AReplacedMakerGoesAtOnceAndAtExitTheQueueIsLetGoOfHere) {
  BackgroundWriter& w = BackgroundWriter::instance();
  std::thread::id first, second;
  {
    // Holds the writer's thread while two writes of one path queue behind it.
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> open = gate->get_future().share();
    w.write(data_ / "闸", [open] {
      open.wait();
      return std::string("闸");
    });
    auto a = std::make_shared<Held>(&first);
    auto b = std::make_shared<Held>(&second);
    w.write(data_ / "文件", [a] { return std::string("旧"); });
    a.reset();
    w.write(data_ / "文件", [b] { return std::string("新"); });
    b.reset();
    EXPECT_EQ(first, std::this_thread::get_id()) << "the replaced one, on this thread";
    // Opens the gate before set_threaded(false): the queued write sits behind the blocked job, yet
    // is expected on disk once that call returns.
    gate->set_value();
  }
  w.set_threaded(false);
  EXPECT_EQ(second, std::this_thread::get_id());
  EXPECT_EQ(get(data_ / "文件"), "新");
}

}  // namespace
