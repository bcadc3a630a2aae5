// EngineFixture: a headless engine with a fixed seed for each test, torn down after it, and a
// capture of the log. Step frames with Frame() / Frames(n) at 60 frames per second.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"

namespace lc::test {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    std::string error;
    ASSERT_TRUE(Engine::Get().Init(nullptr, Config(), error)) << error;
  }
  void TearDown() override { Engine::Get().Shutdown(); }
  virtual EngineConfig Config() { return {}; }

  static void Frame(float seconds = 1.0f / 60.0f) { Engine::Get().Frame(seconds); }
  static void Frames(int n, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(seconds);
  }

  LogCapture log;
};

}  // namespace lc::test
