/*
 * Keeps the calls made to the notifications service in public lists instead of showing anything,
 * so tests can inspect or clear them.
 */
#pragma once

#include <string>
#include <vector>

#include "game/platform/local_notifications_backend.hpp"

namespace testing_support {

// Records every call to the notifications service, in order.
class FakeLocalNotificationsBackend : public pluxo::LocalNotificationsBackend {
 public:
  struct Scheduled {
    pluxo::GameNotification notification;
    bool reschedule = false;
  };

  bool initialized = false;
  std::vector<std::string> calls;
  std::vector<pluxo::NotificationChannel> channels;
  std::vector<Scheduled> scheduled;

  void Initialize(const std::vector<pluxo::NotificationChannel>& given) override {
    calls.push_back("Initialize");
    // A second Initialize would replace the channels, not add to them.
    channels = given;
    initialized = true;
  }
  bool IsInitialized() const override { return initialized; }
  void Schedule(const pluxo::GameNotification& notification, bool reschedule) override {
    calls.push_back("Schedule");
    scheduled.push_back({notification, reschedule});
  }
  // Leaves `scheduled` as it is; a test sees the cancel in `calls` only.
  void CancelAll() override { calls.push_back("CancelAll"); }
  void DismissAll() override { calls.push_back("DismissAll"); }
};

}  // namespace testing_support
