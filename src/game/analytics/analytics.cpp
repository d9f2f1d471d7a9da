/*
 * Turns game events into calls on analytics back-ends A and B, and keeps the counters behind the
 * milestone events in the preferences. Generic events pass through the Log overloads, which put
 * them in a queue until both back-ends are ready. The flush is tried when A's component is handed
 * over and when B is found or becomes initialised, so the order of the two does not matter.
 * Catalogue events go straight to whichever back-end is present. The queue, the reference to A and
 * the retention flag belong to the process, so they are shared by all instances of the component.
 */
#include "game/analytics/analytics.hpp"

#include <chrono>
#include <ctime>
#include <deque>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/ref.hpp"
#include "game/analytics/kestro_cloud_analytics.hpp"
#include "game/economy/player_manager.hpp"
#include "game/economy/skin_data.hpp"
#include "game/game_flow/game_controller.hpp"
#include "game/platform/main_thread_handover.hpp"
#include "game/platform/platform_services.hpp"
#include "game/shared/pair.hpp"

namespace pluxo {

namespace {

// Events waiting for the back-ends: a name and its parameters, if any.
using QueuedEvent = Pair<std::string, std::optional<AnalyticsParams>>;
// First in, first out, so that queued events reach the back-ends in the order they happened.
std::deque<QueuedEvent> Q;
engine::Ref<KestroCloudAnalytics> _cloudAnalytics;
// Limits the retention check to one run per session, however many instances are started.
bool _retentionChecked = false;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

AnalyticsBackendB& BackendB() { return PlatformServices::AnalyticsB(); }

std::string PairsText(const AnalyticsParams& params) {
  std::string text;
  for (const auto& [key, value] : params) {
    if (!text.empty()) text += ", ";
    text += "[" + key + ", " + AnalyticsValueText(value) + "]";
  }
  return text;
}

}  // namespace

// Without a running game the level comes from the saved preference, or is 0 if none was saved.
int Analytics::CurrentLevel() {
  if (GameController::Instance) return GameController::Instance->CurrentLevel();
  return engine::Prefs::GetInt(GameController::LevelPrefKey, 0);
}

// Returns 0 without a game controller or wallet, so a reported balance of 0 need not mean an empty
// wallet.
int Analytics::SavedGems() {
  GameController* game = GameController::Instance;
  PlayerManager* wallet = game ? game->PlayerManager.get() : nullptr;
  return wallet ? wallet->SavedGemAmount() : 0;
}

bool Analytics::IsReady() { return BackendB().IsInitialized() && _cloudAnalytics; }

size_t Analytics::QueuedCount() { return Q.size(); }

// Clearing the flag lets the next Start repeat the retention check. The preferences stay as they
// are, so a day difference already handled is still not reported twice.
void Analytics::ResetSession() {
  Q.clear();
  _cloudAnalytics.reset();
  _retentionChecked = false;
}

// The dispatcher at the end of the generic paths: it never queues, and each back-end is tested
// separately, so one can receive an event while the other is absent. addLevel has an effect only
// when there are parameters.
void Analytics::Log(const std::string& name, std::optional<AnalyticsParams> paramDict, bool addLevel) {
  if (paramDict) {
    if (addLevel) paramDict->Set("level", CurrentLevel());
    engine::Log::Info("[Analytics] Sending " + name + ", " + PairsText(*paramDict));
    if (auto* cloud = _cloudAnalytics.get()) cloud->LogEvent(name, ToCloudParameters(*paramDict));
    if (BackendB().IsInitialized()) BackendB().LogAppEvent(name, std::nullopt, *paramDict);
    return;
  }
  engine::Log::Info("[Analytics] Sending " + name);
  if (auto* cloud = _cloudAnalytics.get()) cloud->LogEvent(name, std::string(), AnalyticsValue{});
  if (BackendB().IsInitialized()) BackendB().LogAppEvent(name, std::nullopt, AnalyticsParams{});
}

// While the back-ends are not ready, the level is read here and stored with the event, so a later
// flush reports the level at which the event happened. When they are ready, an event with a level
// takes the key and value overload.
void Analytics::Log(const std::string& name, bool addLevel) {
  if (!IsReady()) {
    std::optional<AnalyticsParams> params;
    if (addLevel) params = AnalyticsParams{{"level", CurrentLevel()}};
    Q.emplace_back(name, std::move(params));
    return;
  }
  if (addLevel) {
    Log(name, "level", CurrentLevel());
    return;
  }
  engine::Log::Info("Sending Analytics: " + name);
  if (BackendB().IsInitialized()) BackendB().LogAppEvent(name, std::nullopt, AnalyticsParams{});
  if (auto* cloud = _cloudAnalytics.get()) cloud->LogEvent(name, std::string(), AnalyticsValue{});
}

// Attaches the level in every case, and does so before the readiness test, so that a queued event
// carries it too.
void Analytics::Log(const std::string& name, const std::string& key, AnalyticsValue value) {
  AnalyticsParams params;
  params.Set(key, std::move(value));
  params.Set("level", CurrentLevel());
  if (!IsReady()) {
    engine::Log::Info("[Analytics] Adding " + name + " to queue, the back-ends are not ready yet. A ready: " +
                      TrueFalse(static_cast<bool>(_cloudAnalytics)) +
                      ", B ready: " + TrueFalse(BackendB().IsInitialized()));
    Q.emplace_back(name, std::move(params));
    return;
  }
  Log(name, std::move(params), false);
}

void Analytics::CheckQueue() {
  if (!IsReady() || Q.empty()) return;
  engine::Log::Info("[Analytics] Starting to process queue");
  while (!Q.empty()) {
    // Taken out before it is sent, so a nested CheckQueue could not send the same event again.
    QueuedEvent event = std::move(Q.front());
    Q.pop_front();
    // The dispatcher does not put events back, so the loop comes to an end. No level is added,
    // since the player may have moved on since the event was queued.
    Log(event.first, std::move(event.second), false);
  }
}

// Flushes at once in case B was ready first. If B is still missing, CheckQueue does nothing and
// the callback in Awake flushes later.
void Analytics::SetCloudAnalytics(KestroCloudAnalytics* component) {
  _cloudAnalytics = component;
  CheckQueue();
}

// Widens float to double and int32_t to int64_t, so that back-end A receives fewer number types. A
// value holding none of the five types tested here is left out, so the result can be shorter than
// the input.
std::vector<CloudParameter> Analytics::ToCloudParameters(const AnalyticsParams& paramDict) {
  std::vector<CloudParameter> parameters;
  parameters.reserve(paramDict.size());
  for (const auto& [key, value] : paramDict) {
    if (const auto* d = std::get_if<double>(&value))
      parameters.push_back({key, *d});
    else if (const auto* f = std::get_if<float>(&value))
      parameters.push_back({key, static_cast<double>(*f)});
    else if (const auto* text = std::get_if<std::string>(&value))
      parameters.push_back({key, *text});
    else if (const auto* wide = std::get_if<int64_t>(&value))
      parameters.push_back({key, *wide});
    else if (const auto* number = std::get_if<int32_t>(&value))
      parameters.push_back({key, static_cast<int64_t>(*number)});
  }
  return parameters;
}

// Does not queue: a back-end that is absent at this moment does not get the event. valueToSum goes
// to B alone.
void Analytics::SendToBackends(const std::string& name, const AnalyticsParams& params,
                               std::optional<float> valueToSum) {
  if (auto* cloud = _cloudAnalytics.get()) cloud->LogEvent(name, ToCloudParameters(params));
  if (BackendB().IsInitialized()) BackendB().LogAppEvent(name, valueToSum, params);
}

// The two back-ends use different names for this event, so it is sent to each by hand and not
// through SendToBackends.
void Analytics::OnLevelStarted(int level) {
  engine::Log::Info("Sending Analytics: OnLevelStarted: " + std::to_string(level));
  const AnalyticsParams params{{"level", level}};
  if (auto* cloud = _cloudAnalytics.get())
    cloud->LogEvent(AnalyticsBackendA::EventLevelStart, ToCloudParameters(params));
  if (BackendB().IsInitialized()) BackendB().LogAppEvent("LevelStarted", std::nullopt, params);

  // The stored count excludes the present start. A stored 4 therefore means the fifth start and
  // gives "LevelStartCount5"; the other events come at starts 10, 25 and 50. They use the generic
  // path and so can wait in the queue.
  const int starts = engine::Prefs::GetInt(LevelStartCountKey, 0);
  engine::Prefs::SetInt(LevelStartCountKey, starts + 1);
  if (starts == 4 || starts == 9 || starts == 24 || starts == 49)
    Log(std::string(LevelStartCountKey) + std::to_string(starts + 1), true);
}

void Analytics::OnLevelPassed(int level) {
  engine::Log::Info("Sending Analytics: OnLevelPassed: " + std::to_string(level));
  const AnalyticsParams params{{"level", level}};
  if (auto* cloud = _cloudAnalytics.get()) cloud->LogEvent(AnalyticsBackendA::EventLevelEnd, ToCloudParameters(params));
  if (BackendB().IsInitialized()) {
    BackendB().LogAppEvent("LevelPassed", std::nullopt, params);
    BackendB().LogAppEvent(AnalyticsBackendB::EventAchievedLevel, std::nullopt,
                           AnalyticsParams{{AnalyticsBackendB::ParameterLevel, level}});
  }

  // Levels count from 0 while the event names count from 1, so level 4 reports "Level5Passed".
  // Levels without a case have no milestone.
  const char* milestone = nullptr;
  switch (level) {
    case 0:
      milestone = "FirstLevelPassed";
      break;
    case 2:
      milestone = "ThirdLevelPassed";
      break;
    case 4:
      milestone = "Level5Passed";
      break;
    case 6:
      milestone = "Level7Passed";
      break;
    case 9:
      milestone = "Level10Passed";
      break;
    case 19:
      milestone = "Level20Passed";
      break;
    case 49:
      milestone = "Level50Passed";
      break;
    default:
      break;
  }
  if (milestone) Log(milestone, true);
}

// "Cube #2(Clone)" is cut to "Cube #2" and becomes "Cube_2". Without a "(" the find gives npos and
// the whole name is kept.
std::string Analytics::ReportedPieceName(const std::string& objectName) {
  std::string name = objectName.substr(0, objectName.find('('));
  for (size_t at = name.find(" #"); at != std::string::npos; at = name.find(" #", at + 1)) name.replace(at, 2, "_");
  return name;
}

void Analytics::OnLevelFailed(int level, const std::string& diedPieceName) {
  engine::Log::Info("Sending Analytics: OnLevelFailed: " + std::to_string(level));
  const AnalyticsParams params{{"level", level}, {"piece", ReportedPieceName(diedPieceName)}};
  if (auto* cloud = _cloudAnalytics.get()) cloud->LogEvent("level_failed", ToCloudParameters(params));
  if (BackendB().IsInitialized()) BackendB().LogAppEvent("LevelFailed", std::nullopt, params);
}

void Analytics::OnBonusLevelStart(int level, int gemCount) {
  SendToBackends("BonusLevelStart", {{"level", level}, {"gem_count", gemCount}, {"gem_balance", SavedGems()}}, 1.0f);
}

void Analytics::OnBonusLevelEnd(int level, int collectedGem, bool estimateBalanceValue) {
  // The flag suits a caller that reports before the collected gems are saved: with 120 saved and
  // 30 collected it gives 150, without it 120.
  const int balance = SavedGems() + (estimateBalanceValue ? collectedGem : 0);
  SendToBackends("BonusLevelEnd", {{"level", level}, {"collected_gem", collectedGem}, {"gem_balance", balance}}, 1.0f);
}

void Analytics::OnRewardedVideoShown() {
  OnVideoEvent("VideoShown", "Rewarded", std::nullopt);
  const int watched = engine::Prefs::GetInt(RewardedCountKey, 0);
  engine::Prefs::SetInt(RewardedCountKey, watched + 1);
  // As with level starts, the stored count excludes this video: events go out for videos 1, 2, 3
  // and 5, the last one from a stored 4.
  if (watched == 0 || watched == 1 || watched == 2 || watched == 4)
    Log(std::string(RewardedCountKey) + std::to_string(watched + 1), true);
}

void Analytics::OnVideoEvent(const std::string& name, const std::string& adId, std::optional<std::string> extra) {
  AnalyticsParams params{{"adId", adId}, {"level", CurrentLevel()}};
  if (extra) params.Set("data", std::move(*extra));
  SendToBackends(name, params, 1.0f);
}

// The reward type decides the source text. An unknown type returns before anything is sent,
// whereas a skin reward without its skin is still sent, just without the name.
void Analytics::OnRewardedShown(RewardType rewardType, const SkinData* skinData, bool fromSkinsMenu) {
  std::string source;
  switch (rewardType) {
    case RewardType::Continue:
      source = "second_chance";
      break;
    case RewardType::Skin:
      source = fromSkinsMenu ? "skin_page" : "skin_level_end";
      break;
    case RewardType::GemMultiplier: {
      GameController* game = GameController::Instance;
      PlayerManager* wallet = game ? game->PlayerManager.get() : nullptr;
      // Without a wallet the multiplier counts as 1, giving "gem_multiplier_1".
      source = "gem_multiplier_" + std::to_string(wallet ? wallet->GainedMultiplier() : 1);
      break;
    }
    default:
      engine::Log::Warning("[Analytics] OnRewardedShown: unknown reward type " +
                           std::to_string(static_cast<int>(rewardType)) + "; nothing sent");
      return;
  }
  AnalyticsParams params{{"source", source}, {"level", CurrentLevel()}, {"gem_balance", SavedGems()}};
  if (rewardType == RewardType::Skin) {
    if (skinData)
      params.Set("skin_name", skinData->skinName);
    else
      engine::Log::Warning("[Analytics] OnRewardedShown: a skin reward without a skin; sent without skin_name");
  }
  SendToBackends("RewardedShown", params, 1.0f);
}

void Analytics::OnSkinSelected(const SkinData* skinData) {
  if (!skinData) return;
  SendToBackends("SkinSelected", {{"skin_name", skinData->skinName}, {"level", CurrentLevel()}}, 1.0f);
}

void Analytics::OnSkinPurchase(const SkinData* skinData) {
  if (!skinData) return;
  SendToBackends("SkinPurchase",
                 {{"skin_name", skinData->skinName}, {"level", CurrentLevel()}, {"gem_balance", SavedGems()}}, 1.0f);
}

// Subtracts calendar dates, not clock times, so the hour and daylight saving shifts have no
// influence: any time on 3 January 2019 gives 2. tm_year counts from 1900 and tm_mon from 0, hence
// the corrections.
int Analytics::RetentionDayNumber() {
  using namespace std::chrono;
  const std::time_t now = system_clock::to_time_t(system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  const year_month_day today{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                             day(static_cast<unsigned>(local.tm_mday))};
  const year_month_day origin{year(2019), January, day(1)};
  return static_cast<int>((sys_days(today) - sys_days(origin)).count());
}

// The first call only stores its day. If that was day 100, a call on day 101 sends "RetentionD1",
// a second call that day stops at the stored difference, and day 104 stores 4 but sends nothing,
// because only differences 1 to 3 are reported.
void Analytics::SendRetentionConversion(int dayNumber) {
  const int firstDay = engine::Prefs::GetInt(RetentionDayKey, -1);
  if (firstDay == -1) {
    engine::Prefs::SetInt(RetentionDayKey, dayNumber);
    return;
  }
  const int difference = dayNumber - firstDay;
  if (engine::Prefs::GetInt(RetentionDayDiffKey, -1) == difference) return;
  engine::Prefs::SetInt(RetentionDayDiffKey, difference);
  if (difference < 1 || difference > 3) return;
  const std::string name = std::string(RetentionDayKey) + std::to_string(difference);
  if (IsReady())
    Log(name, true);
  else
    Q.emplace_back(name, std::nullopt);
}

// The handover is installed before Init, so it is in place when the callback arrives. If B is
// already initialised, activation and flush happen at once. The callback captures nothing, so it
// does not depend on this component still existing.
void Analytics::Awake() {
  MainThreadHandover::Install(scene());
  if (BackendB().IsInitialized()) {
    BackendB().ActivateApp();
    CheckQueue();
    return;
  }
  BackendB().Init([] {
    BackendB().ActivateApp();
    BackendB().LogAppEvent(AnalyticsBackendB::EventActivatedApp, std::nullopt, AnalyticsParams{});
    engine::Log::Info("[Analytics] Analytics back-end B finished initialising");
    CheckQueue();
  });
}

// Back-end C is initialised on every Start, the retention check runs only on the first one of a
// session.
void Analytics::Start() {
  PlatformServices::AnalyticsC().Init();
  if (_retentionChecked) return;
  _retentionChecked = true;
  SendRetentionConversion(RetentionDayNumber());
}

}  // namespace pluxo
