#pragma once

#include <string>

#include "engine/scene/component.hpp"

namespace pluxo {

// The attribution SDK as a component: started from the class-wide key on first use, connected
// when first run and again whenever the application resumes.
class KestroAttribution : public engine::Component {
 public:
  static std::string Key;

  void Init(const std::string& key);

  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  static void Connect();
};

}  // namespace pluxo
