#pragma once

#include <string>
#include <vector>

#include "game/platform/advertising_id_backend.hpp"

namespace testing_support {

// An advertising-identifier platform that keeps each request until the test answers it.
class FakeAdvertisingIdBackend final : public pluxo::AdvertisingIdBackend {
 public:
  bool supported = true;
  std::vector<Handler> pending;

  bool RequestAdvertisingIdentifierAsync(Handler handler) override {
    if (!supported) return false;
    pending.push_back(std::move(handler));
    return true;
  }
  // Answers every request made so far.
  void Answer(const std::string& advertisingId, const std::string& errorMessage = "") {
    auto handlers = std::move(pending);
    pending.clear();
    for (auto& handler : handlers) handler(advertisingId, true, errorMessage);
  }
};

}  // namespace testing_support
