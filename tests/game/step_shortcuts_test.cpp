// The step's shortcuts (SceneTree::shortcuts) leave the world exactly as it would be without them: the
// benchmarks' full world (eight sects at war, cultivators of every school, monsters, pickups), stepped
// for a minute of world time with and without them, dumps the same. The camera sweeps across the
// sects meanwhile, so units come into view and leave it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/full_world.h"
#include "engine/camera.h"
#include "tools/sim_driver.h"

namespace {

// The world's dump after `frames` steps. Each world is built in a child process, so both start from
// the same state of the program (the object table, what is kept for the program's life).
std::string stepped_dump(bool shortcuts, int frames, const std::filesystem::path& out) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 1;
    {
      bench_world::设置 s;
      s.修士 = 300;
      s.怪物 = 40;
      s.交战 = true;
      bench_world::满世界 w(s);
      w.tree->shortcuts = shortcuts;
      eng::Camera2D* cam = eng::current_camera(*w.tree);
      const eng::Vec2 start = cam ? cam->position : eng::Vec2{};
      for (int i = 0; i < frames; ++i) {
        if (cam && i % 10 == 0) cam->position = start + eng::Vec2{static_cast<float>(i % 1500) * 2.f, static_cast<float>(i % 700)};
        game::世界步进(*w.tree);
      }
      std::ofstream(out) << sim::dump_world(*w.tree).dump(1);
      code = 0;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::ifstream in(out);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(StepShortcuts, TheFullWorldStepsTheSameWithoutThem) {
  const auto dir = std::filesystem::temp_directory_path() / ("qp-shortcuts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string with = stepped_dump(true, 3600, dir / "with.json");
  const std::string without = stepped_dump(false, 3600, dir / "without.json");
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(with.empty());
  ASSERT_GT(with.size(), 100000u);
  EXPECT_TRUE(with == without) << "the dumps differ (" << with.size() << " and " << without.size() << " bytes)";
}

}  // namespace
