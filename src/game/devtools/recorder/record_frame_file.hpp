#pragma once

#include <string>
#include <vector>

#include "game/devtools/recorder/record_frame.hpp"

namespace pluxo {

// The poses of one named object.
struct RecordFrameFile {
  std::string Name;
  std::vector<RecordFrame> Frame;
};

}  // namespace pluxo
