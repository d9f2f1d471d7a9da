#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/component.hpp"

namespace pluxo {

// How many resting instances the pool keeps of one bit kind ("LevelBits/" + Kind).
struct LevelBitBin {
  std::string Kind;
  int Count = 0;
};

void to_json(nlohmann::json& j, const LevelBitBin& bin);
void from_json(const nlohmann::json& j, LevelBitBin& bin);

// Fills the object pool on the same scene object with the level bits at creation, before the
// first level is built, so that no bit is made while a level plays. The counts are scene-set
// and must cover the largest level the level creator can build.
class LevelBitPool : public engine::Component {
 public:
  std::vector<LevelBitBin> Bins;

  void Awake() override;
};

// Registers the object pool and LevelBitPool with the component registry.
void RegisterLevelBitPool();

}  // namespace pluxo
