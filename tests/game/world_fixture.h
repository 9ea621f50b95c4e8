// A headless world for the world-frame tests: a fresh data folder, a tree with a fixed seed, the
// singletons and the shipped main scene, stepped at the game's fixed rate.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene_archive.h"
#include "engine/tree.h"
#include "game/world/lan.h"
#include "game/assembly/main_scene.h"
#include "game/assembly/world.h"

// Gives each test a data directory of its own and, on request, a running world in it. DataFolder
// points QINGPING_DATA_DIR at the new directory for as long as it lives. WorldTest holds one as
// its first member, so the variable is set before a test can call start() and is put back after
// the tree is gone. step(), tree() and count_prefab() dereference the tree, so start() must run
// first.
class DataFolder {
 public:
  DataFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qp-world-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    root_ = tmpl;
    // Copied into a string, because the setenv below may overwrite what getenv points to.
    if (const char* old = getenv("QINGPING_DATA_DIR")) saved_ = old;
    setenv("QINGPING_DATA_DIR", root_.c_str(), 1);
  }
  ~DataFolder() {
    // An empty optional means the variable was unset before, which differs from it being set to an
    // empty text.
    if (saved_) setenv("QINGPING_DATA_DIR", saved_->c_str(), 1);
    else unsetenv("QINGPING_DATA_DIR");
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::filesystem::path file(const std::string& name) const { return root_ / std::filesystem::path(name); }
  static void put(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string get(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path root_;
  std::optional<std::string> saved_;
};

class WorldTest : public ::testing::Test {
 protected:
  // Builds the world; tests that need files in place first call it themselves after writing them.
  void start(uint64_t seed = 20240601) {
    tree_ = std::make_unique<eng::SceneTree>();
    // Seeded before the world is built, so that draws made while building repeat too.
    tree_->rng().seed(seed);
    world_ = game::构建世界(*tree_);
  }
  void SetUp() override {}
  void TearDown() override {
    tree_.reset();
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) game::世界步进(*tree_);
  }
  // Adding 0.5 rounds to the nearest frame: 0.33 s is 19.8 frames and gives 20 steps, not 19.
  void run_seconds(double s) { step(static_cast<int>(s * 60.0 + 0.5)); }

  game::主场景* main() const { return game::当前主场景(); }
  game::Lan& lan() const { return *game::Lan::instance(); }
  eng::SceneTree& tree() { return *tree_; }
  size_t count_prefab(const std::string& key) const {
    size_t n = 0;
    count_in(tree_->current_scene(), key, n);
    return n;
  }
  // A node queued for deletion is not counted, but the walk still enters its children and judges
  // each by its own state.
  static void count_in(eng::Node* n, const std::string& key, size_t& c) {
    if (!n) return;
    if (n->prefab_key() == key && !n->is_queued_for_deletion()) ++c;
    for (auto& ch : n->children()) count_in(ch.get(), key, c);
  }

  DataFolder data_;
  std::unique_ptr<eng::SceneTree> tree_;
  game::世界 world_;
};
