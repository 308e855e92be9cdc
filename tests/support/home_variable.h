// A test that sets $ARVEN12DIR: the variable is put back as it was.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class HomeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("ARVEN12DIR");
    had_ = old != nullptr;
    if (had_) old_ = old;
  }
  void TearDown() override {
    if (had_)
      setenv("ARVEN12DIR", old_.c_str(), 1);
    else
      unsetenv("ARVEN12DIR");
  }
  bool had_ = false;
  std::string old_;
};
