#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace testing_support {

// A fresh scene per test, and helpers to drive its frame loop.
class SceneTest : public ::testing::Test {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  engine::Scene scene;

  void Frames(int n, float dt = Frame) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }
  // Runs frames of `dt` until `seconds` of real time have passed.
  void Seconds(double seconds, float dt = Frame) {
    int n = static_cast<int>(seconds / dt + 0.5);
    Frames(n, dt);
  }
};

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  bool Contains(const std::string& fragment) const;
  size_t Count(const std::string& fragment) const;
  std::vector<std::string> lines;

 private:
  int _id;
};

}  // namespace testing_support
