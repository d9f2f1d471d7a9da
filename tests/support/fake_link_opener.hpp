#pragma once

#include <string>
#include <vector>

#include "game/platform/link_opener.hpp"

namespace testing_support {

// Records the links the game opens instead of opening them; can be switched to refuse.
class RecordingLinkOpener final : public pluxo::LinkOpener {
 public:
  bool refuse = false;
  std::vector<std::string> opened;  // full link texts, in order

 protected:
  std::optional<std::string> OpenOnPlatform(const pluxo::AppLink& link) override {
    if (refuse) return std::string("no program takes this link");
    opened.push_back(link.text());
    return std::nullopt;
  }
};

}  // namespace testing_support
