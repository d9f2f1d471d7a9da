#pragma once

#include <filesystem>
#include <string>

#include "game/platform/advertising_id_backend.hpp"

namespace pluxo {

// The advertising identifier on the desktop: a random version-4 identifier made on the first
// request and kept in its file in the data folder, so the machine keeps it from run to run.
// A file that holds no identifier is logged and replaced by a new one; a file that cannot be
// read is left as it is and the request fails. The answer reaches the handler at the end of a
// frame through MainThreadHandover; tracking is always enabled.
class DesktopAdvertisingIdBackend final : public AdvertisingIdBackend {
 public:
  static constexpr const char* FileName = "advertising_id.json";
  static constexpr const char* IdMember = "advertisingId";

  explicit DesktopAdvertisingIdBackend(std::filesystem::path file) : _file(std::move(file)) {}

  bool RequestAdvertisingIdentifierAsync(Handler handler) override;

 private:
  struct Answer {
    std::string advertisingId;
    std::string error;
  };
  Answer Resolve();
  // The identifier the file holds; empty, with `why` set, when it holds none.
  static std::string ReadStoredId(const std::string& text, std::string& why);

  std::filesystem::path _file;
  std::string _advertisingId;  // once read or made
};

}  // namespace pluxo
