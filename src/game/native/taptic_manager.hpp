#pragma once

namespace pluxo::KestroNative {

enum class ImpactFeedback { Light = 0, Medium = 1, Heavy = 2 };
enum class NotificationFeedback { Success = 0, Warning = 1, Error = 2 };

// Device haptics through the native bridge. The vibration object is made on the first call.
class TapticManager {
 public:
  static void Impact(ImpactFeedback style);
  static void Notification(NotificationFeedback type);
  static void Selection();

  // Forgets that vibrations were set up, as at process start.
  static void Reset() { _isAndroidInit = false; }

 private:
  static void EnsureInit();
  static bool _isAndroidInit;
};

}  // namespace pluxo::KestroNative
