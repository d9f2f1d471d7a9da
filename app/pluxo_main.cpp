// The game. For now: a headless run of the engine's frame loop.
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

int main() {
  engine::Scene scene;
  for (int i = 0; i < 60; ++i) scene.RunFrame(1.0f / 60.0f);
  engine::Log::Info("Pluxo Ball headless demo ran " + std::to_string(scene.time.frameCount) + " frames");
  return 0;
}
