#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/devtools/recorder/record_frame.hpp"
#include "game/devtools/recorder/record_frame_file.hpp"

namespace pluxo {

// The stored form of the extensive recorder's poses.
struct ExtensiveRecorderFileObject {
  std::map<std::string, std::vector<RecordFrame>> Frames;
  std::vector<RecordFrameFile> FramesList;
  std::vector<RecordFrame> CameraFrames;
  std::vector<RecordFrame> HoleFrames;
};

}  // namespace pluxo
