#pragma once

#include "game/platform/native_bridge.hpp"

namespace pluxo::KestroNative::RatePopup {

// The companion library's rate dialog.
class KestroRatePopup {
 public:
  static constexpr const char* AndroidClassName = "com.pellvarquinto.kestronativeandroid.RatePopup";
  static constexpr const char* ProductName = "Pluxo Ball";

  // Makes the native object on first use (retried on a later call when that fails), then shows
  // the dialog with the product name.
  static void ShowRatePopup();

  // Forgets the native object, as at process start.
  static void Reset() { _class = 0; }

 private:
  static NativeObjectId _class;
};

}  // namespace pluxo::KestroNative::RatePopup
