#pragma once

#include <functional>
#include <string>

namespace pluxo {

// The device's advertising identifier, as the platform reports it.
class AdvertisingIdBackend {
 public:
  // The identifier (empty on failure), whether the user allows tracking, and an error message
  // (empty on success).
  using Handler =
      std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& errorMessage)>;

  virtual ~AdvertisingIdBackend() = default;

  // Asks for the identifier; `handler` is called later, on the main thread, at the end of a
  // frame. False when the platform has no advertising identifiers: `handler` is then never called.
  virtual bool RequestAdvertisingIdentifierAsync(Handler handler) = 0;
};

}  // namespace pluxo
