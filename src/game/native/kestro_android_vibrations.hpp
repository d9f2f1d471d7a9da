#pragma once

#include "game/platform/native_bridge.hpp"

namespace pluxo::KestroNative::RatePopup {

// The companion library's vibration class.
class KestroAndroidVibrations {
 public:
  static constexpr const char* ClassName = "com.pellvarquinto.kestronativeandroid.Vibrations";

  // Makes the native vibration object with the current activity; without an activity or when
  // the object cannot be made it stays absent (logged).
  static void Init();
  // Vibrates at amplitude (intensity mod 3) x 127 + 1; nothing without the native object.
  static void Vibrate(int intensity);

  static bool HasObject() { return _class != 0; }
  // Forgets the native object, as at process start.
  static void Reset() { _class = 0; }

 private:
  static NativeObjectId _class;
};

}  // namespace pluxo::KestroNative::RatePopup
