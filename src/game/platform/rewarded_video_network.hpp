#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace pluxo {

// A rewarded-video ad network: it is started once with the application's identifier and its
// zones, loads a video for a zone, says whether one is ready and shows it. Its events arrive on
// the main thread, each naming the zone (by identifier) it is about.
class RewardedVideoNetwork {
 public:
  struct Zones {
    std::string appId;
    // Zone name (such as "Rewarded") to zone identifier.
    std::map<std::string, std::string> zones;
    // The network loads every zone by itself at start and again after each showing.
    bool loadsOnItsOwn = false;
  };

  struct Events {
    std::function<void(const std::string& zone, const std::string& networkName, double ecpm)> loaded;
    std::function<void(const std::string& zone, const std::string& error)> failedToLoad;
    std::function<void(const std::string& zone)> shown;
    std::function<void(const std::string& zone, const std::string& error)> failedToShow;
    std::function<void(const std::string& zone)> completedWithReward;
    std::function<void(const std::string& zone)> closed;
  };

  virtual ~RewardedVideoNetwork() = default;

  // `scene` is the game's window: where a video is drawn and events are handed over.
  virtual void Start(const Zones& zones, Events events, engine::Scene& scene) = 0;
  virtual bool IsInitialised() const = 0;
  virtual void Load(const std::string& zone) = 0;
  virtual bool IsReady(const std::string& zone) const = 0;
  virtual void Show(const std::string& zone) = 0;
  // The application went to the background (true) or came back (false).
  virtual void SetPaused(bool paused) = 0;
  // The network's own test screen for these zones (a developer's tool).
  virtual void OpenTestSuite(const std::vector<std::string>& zones) = 0;
  // The application quits: loads stop and a video on screen closes.
  virtual void Destroy() = 0;
};

}  // namespace pluxo
