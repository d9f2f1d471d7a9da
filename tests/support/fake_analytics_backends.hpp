/*
 * Stands in for the platform services during tests, so what the game sends them can be read back
 * from plain public members. Requests that finish later are held instead of answered, which lets a
 * test look at the state between asking and completion. FakePlatform makes the fakes, hands them
 * to the global PlatformServices and keeps its own pointers, so the test and the game work on the
 * same objects. Since that registry is global, two FakePlatform objects alive at once would
 * replace each other's fakes.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_advertising_id_backend.hpp"
#include "fake_link_opener.hpp"
#include "game/analytics/analytics.hpp"
#include "game/platform/analytics_backend_a.hpp"
#include "game/platform/analytics_backend_b.hpp"
#include "game/platform/analytics_backend_c.hpp"
#include "game/platform/crash_reporter.hpp"
#include "game/platform/platform_services.hpp"

namespace testing_support {

// Back-end A that records events; its dependency check answers when the test says so.
class FakeBackendA : public pluxo::AnalyticsBackendA {
 public:
  struct Event {
    std::string name;
    std::vector<pluxo::CloudParameter> parameters;
  };
  std::vector<Event> events;
  std::function<void(pluxo::DependencyStatus)> pendingCheck;

  // Holds one callback, so a second check before the test answers replaces the first, which then
  // goes unanswered. Until a check is made pendingCheck is empty, and calling it throws
  // std::bad_function_call.
  void CheckAndFixDependenciesAsync(std::function<void(pluxo::DependencyStatus)> onDone) override {
    pendingCheck = std::move(onDone);
  }
  void LogEvent(const std::string& name, const std::vector<pluxo::CloudParameter>& parameters) override {
    events.push_back({name, parameters});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }
};

// Back-end B that records events; initialisation completes when the test calls CompleteInit.
class FakeBackendB : public pluxo::AnalyticsBackendB {
 public:
  struct Event {
    std::string name;
    std::optional<float> valueToSum;
    pluxo::AnalyticsParams parameters;
  };
  std::vector<Event> events;
  std::vector<std::function<void()>> pendingInit;
  std::vector<std::string> appIds;
  bool initialized = false;
  int initCalls = 0;
  int activations = 0;

  bool IsInitialized() const override { return initialized; }
  void SetAppIds(std::vector<std::string> ids) override { appIds = std::move(ids); }
  // Leaves initialized untouched and queues even an empty callback, so every request is counted
  // and waits for CompleteInit.
  void Init(std::function<void()> onInitComplete) override {
    ++initCalls;
    pendingInit.push_back(std::move(onInitComplete));
  }
  void ActivateApp() override { ++activations; }
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const pluxo::AnalyticsParams& parameters) override {
    events.push_back({name, valueToSum, parameters});
  }
  void CompleteInit() {
    // Set before the callbacks run, so one that asks IsInitialized already gets true.
    initialized = true;
    // The list is moved out first because a callback may call Init again. That adds to
    // pendingInit, not to the vector being walked, and waits for the next CompleteInit.
    auto handlers = std::move(pendingInit);
    pendingInit.clear();
    for (auto& h : handlers)
      if (h) h();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }
  // Returns the first event with this name, or null when there is none. The pointer goes into
  // events, so a later LogAppEvent may leave it dangling.
  const Event* Find(const std::string& name) const {
    for (const auto& e : events)
      if (e.name == name) return &e;
    return nullptr;
  }
};

class FakeBackendC : public pluxo::AnalyticsBackendC {
 public:
  int initCalls = 0;
  void Init() override { ++initCalls; }
  bool IsInitialized() const override { return initCalls > 0; }
};

class FakeCrashReporter : public pluxo::CrashReporter {
 public:
  std::vector<std::string> lines;
  void Log(const std::string& text) override { lines.push_back(text); }
};

class FakeAttribution : public pluxo::AttributionBackend {
 public:
  std::vector<std::string> startKeys;
  int connects = 0;
  void Start(const std::string& key) override { startKeys.push_back(key); }
  // Started means that Start was called at least once, whatever key it was given.
  bool IsStarted() const override { return !startKeys.empty(); }
  void Connect() override { ++connects; }
};

// Installs fresh fakes for every platform SDK and a fresh analytics session; undone on destruction.
struct FakePlatform {
  std::shared_ptr<FakeBackendA> a = std::make_shared<FakeBackendA>();
  std::shared_ptr<FakeBackendB> b = std::make_shared<FakeBackendB>();
  std::shared_ptr<FakeBackendC> c = std::make_shared<FakeBackendC>();
  std::shared_ptr<FakeCrashReporter> crashes = std::make_shared<FakeCrashReporter>();
  std::shared_ptr<FakeAttribution> attribution = std::make_shared<FakeAttribution>();
  std::shared_ptr<FakeAdvertisingIdBackend> advertisingId = std::make_shared<FakeAdvertisingIdBackend>();
  // No test opens a real browser or mail program.
  std::shared_ptr<RecordingLinkOpener> links = std::make_shared<RecordingLinkOpener>();

  FakePlatform() {
    pluxo::PlatformServices::Install(a);
    pluxo::PlatformServices::Install(b);
    pluxo::PlatformServices::Install(c);
    pluxo::PlatformServices::Install(crashes);
    pluxo::PlatformServices::Install(attribution);
    pluxo::PlatformServices::Install(advertisingId);
    pluxo::PlatformServices::Install(links);
    pluxo::Analytics::ResetSession();
  }
  // The session is reset while the fakes are still installed, so a service it may reach is a fake.
  // The members themselves are released only after this body.
  ~FakePlatform() {
    pluxo::Analytics::ResetSession();
    pluxo::PlatformServices::Reset();
  }
};

}  // namespace testing_support
