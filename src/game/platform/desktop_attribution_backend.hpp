#pragma once

#include <filesystem>

#include "game/platform/attribution_backend.hpp"
#include "game/platform/json_lines_file.hpp"

namespace pluxo {

// The attribution SDK on the desktop: each start and connection becomes one JSON line of its
// file. The key is kept, never written out.
class DesktopAttributionBackend final : public AttributionBackend {
 public:
  static constexpr const char* FileName = "attribution.jsonl";

  explicit DesktopAttributionBackend(std::filesystem::path file) : _file(std::move(file)) {}

  void Start(const std::string& key) override;
  bool IsStarted() const override { return _started; }
  void Connect() override;

 private:
  JsonLinesFile _file;
  std::string _key;
  bool _started = false;
};

}  // namespace pluxo
