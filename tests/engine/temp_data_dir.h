// A fresh data folder per test: QINGPING_DATA_DIR points into a new temporary folder (not yet
// created, so the first use shows it is made on demand) and everything is removed afterwards.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <iterator>
#include <string>
#include <vector>

class TempDataDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qp-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    data_ = root_ / "数据";
    if (const char* old = getenv("QINGPING_DATA_DIR")) saved_env_ = old;
    setenv("QINGPING_DATA_DIR", data_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_env_) setenv("QINGPING_DATA_DIR", saved_env_->c_str(), 1);
    else unsetenv("QINGPING_DATA_DIR");
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root_, ec);
  }

  static void put(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string get(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every entry of a folder by name, to see that no temporary file was left behind.
  static std::vector<std::string> entries(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Runs `body` in a child process in which no file may grow past `limit` bytes (a disk that fills
  // up, and one that binds root too); returns the child's exit code, or -1 when it did not exit.
  static int in_child_with_file_limit(rlim_t limit, const std::function<int()>& body) {
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of killing the process
      rlimit lim{limit, limit};
      setrlimit(RLIMIT_FSIZE, &lim);
      _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::filesystem::path root_, data_;
  std::optional<std::string> saved_env_;
};
