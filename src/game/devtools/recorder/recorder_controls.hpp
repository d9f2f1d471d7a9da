#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/devtools/recorder/recording_file.hpp"

namespace engine {
class Scene;
}

namespace pluxo {

class PluxoGameplayRecorder;

// The developer's controls of the game scene's recorder, as the launch flags use them:
// record a session into a file, or replay a file from the step its level started at.
class RecorderControls {
 public:
  // The recorder of `scene`; nullptr with `error` set when the scene has none.
  static PluxoGameplayRecorder* Find(engine::Scene& scene, std::string& error);

  // Records from now on; entries are kept while a level is played.
  static bool StartRecording(engine::Scene& scene, std::string& error);
  // Stops recording and writes what was recorded (with `seed`, when the run was seeded).
  static bool FinishRecording(engine::Scene& scene, const std::filesystem::path& file, std::optional<uint32_t> seed,
                              std::string& error);

  // Replays `recording` once the scene has reached its start step and its level waits for a
  // touch: the replay's touch-down starts the level at the step the recorded one did.
  static bool ScheduleReplay(engine::Scene& scene, const RecordingFile& recording, std::string& error);
};

}  // namespace pluxo
