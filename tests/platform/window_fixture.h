// A real window lent to the world as its services, and a data folder of the test's own (removed
// afterwards). A test skips when no window can be opened.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/services.h"
#include "platform/sdl/sdl_platform.h"

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    platform_ = plat::SdlPlatform::create({}, &why);
    if (!platform_) GTEST_SKIP() << why;
    eng::set_services({&platform_->window(), &platform_->canvas(), &platform_->audio()});
    dir_ = (std::filesystem::temp_directory_path() / "qp-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir_.data()), nullptr);
    setenv("QINGPING_DATA_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    eng::set_services({});
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  std::unique_ptr<plat::SdlPlatform> platform_;
  std::string dir_;
};
