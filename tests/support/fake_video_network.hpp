#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/platform/platform_services.hpp"
#include "game/platform/rewarded_video_network.hpp"

namespace testing_support {

// A rewarded-video network the test answers for: it records what it is asked, says a zone is
// ready when the test says so, and raises each event when the test calls for it.
class FakeVideoNetwork : public pluxo::RewardedVideoNetwork {
 public:
  void Start(const Zones& z, Events e, engine::Scene& /*scene*/) override {
    zones = z;
    events = std::move(e);
    started = true;
    ++starts;
  }
  bool IsInitialised() const override { return started; }
  void Load(const std::string& zone) override { loads.push_back(zone); }
  bool IsReady(const std::string& zone) const override { return ready.count(zone) > 0; }
  void Show(const std::string& zone) override {
    shows.push_back(zone);
    ready.erase(zone);
  }
  void SetPaused(bool paused) override { pauses.push_back(paused); }
  void OpenTestSuite(const std::vector<std::string>& z) override { testSuites.push_back(z); }
  void Destroy() override { ++destroys; }

  // The zone the service was started with under `name` ("Rewarded").
  std::string Zone(const std::string& name = "Rewarded") const {
    const auto it = zones.zones.find(name);
    return it == zones.zones.end() ? std::string() : it->second;
  }

  Zones zones;
  Events events;
  bool started = false;
  int starts = 0;
  int destroys = 0;
  std::set<std::string> ready;
  std::vector<std::string> loads;
  std::vector<std::string> shows;
  std::vector<bool> pauses;
  std::vector<std::vector<std::string>> testSuites;
};

// A fake as the rewarded-video SDK (and as the alternative one), for the life of this object.
struct FakeVideoNetworks {
  std::shared_ptr<FakeVideoNetwork> main = std::make_shared<FakeVideoNetwork>();
  std::shared_ptr<FakeVideoNetwork> alt = std::make_shared<FakeVideoNetwork>();

  FakeVideoNetworks() {
    pluxo::PlatformServices::InstallRewardedVideos(main);
    pluxo::PlatformServices::InstallAltRewardedVideos(alt);
  }
  ~FakeVideoNetworks() {
    pluxo::PlatformServices::InstallRewardedVideos(nullptr);
    pluxo::PlatformServices::InstallAltRewardedVideos(nullptr);
  }
};

}  // namespace testing_support
