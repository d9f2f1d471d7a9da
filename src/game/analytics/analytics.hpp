#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/platform/analytics_backend_a.hpp"
#include "game/shared/analytics_params.hpp"
#include "game/shared/reward_type.hpp"

namespace pluxo {

class KestroCloudAnalytics;
struct SkinData;

// The one place the game reports events through: the event catalogue, a queue for generic
// events until back-ends A and B are ready, milestone counters and the retention check.
// Everything but the lifecycle hooks is static and runs on the main thread.
class Analytics : public engine::Component {
 public:
  static constexpr const char* LevelStartCountKey = "LevelStartCount";
  static constexpr const char* RewardedCountKey = "RewardedCount";
  static constexpr const char* RetentionDayKey = "RetentionD";
  static constexpr const char* RetentionDayDiffKey = "RetentionDDiff";

  // Generic paths. The dispatcher sends at once to whichever back-end is there.
  static void Log(const std::string& name, std::optional<AnalyticsParams> paramDict, bool addLevel);
  static void Log(const std::string& name, bool addLevel);
  static void Log(const std::string& name, const std::string& key, AnalyticsValue value);
  static void CheckQueue();
  static void SetCloudAnalytics(KestroCloudAnalytics* component);

  // Ready when back-end B is initialised and back-end A's component has been handed over.
  static bool IsReady();
  static size_t QueuedCount();
  // Forgets the queue and back-end A's component: a new session (tests, tools).
  static void ResetSession();

  static std::vector<CloudParameter> ToCloudParameters(const AnalyticsParams& paramDict);

  // The event catalogue.
  static void OnLevelStarted(int level);
  static void OnLevelPassed(int level);
  static void OnLevelFailed(int level, const std::string& diedPieceName);
  static void OnBonusLevelStart(int level, int gemCount);
  static void OnBonusLevelEnd(int level, int collectedGem, bool estimateBalanceValue);
  static void OnRewardedVideoShown();
  static void OnVideoEvent(const std::string& name, const std::string& adId, std::optional<std::string> extra);
  static void OnRewardedShown(RewardType rewardType, const SkinData* skinData, bool fromSkinsMenu);
  static void OnSkinSelected(const SkinData* skinData);
  static void OnSkinPurchase(const SkinData* skinData);

  // The piece name as reported: the text before the first "(", with " #" turned into "_".
  static std::string ReportedPieceName(const std::string& objectName);
  // Whole days from 1 January 2019 00:00 to the current local date and time.
  static int RetentionDayNumber();
  // The retention check for the given day number.
  static void SendRetentionConversion(int dayNumber);

  void Awake() override;
  void Start() override;

 private:
  static int CurrentLevel();
  static int SavedGems();
  static void SendToBackends(const std::string& name, const AnalyticsParams& params, std::optional<float> valueToSum);
};

}  // namespace pluxo
