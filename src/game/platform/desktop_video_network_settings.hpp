#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pluxo {

// What the desktop ad network answers: a video for every load (Fill), no video (NoFill), a
// failing load (LoadError), or a video that closes itself before its end (CloseEarly).
enum class VideoNetworkAnswer { Fill, NoFill, LoadError, CloseEarly };

// "fill", "no-fill", "load-error", "close-early".
const char* VideoNetworkAnswerName(VideoNetworkAnswer answer);
std::optional<VideoNetworkAnswer> ReadVideoNetworkAnswer(std::string_view text);

// The desktop ad network's behaviour, from the settings asset "DesktopVideoNetwork"; a launch
// flag may force the answer over the asset's.
struct DesktopVideoNetworkSettings {
  static constexpr const char* AssetPath = "DesktopVideoNetwork";

  VideoNetworkAnswer Answer = VideoNetworkAnswer::Fill;
  // Real time from a load request to its answer.
  double LoadSeconds = 1.0;
  // Real time the player sits through before the video pays and can be closed.
  double CountdownSeconds = 5.0;
  // With CloseEarly, the video closes by itself after this much real time.
  double CloseEarlySeconds = 2.0;
  std::string NetworkName = "DesktopTestNetwork";
  double Ecpm = 10.0;

  // The asset with the forced answer, if any; a missing or malformed asset logs a line and keeps
  // the defaults.
  static DesktopVideoNetworkSettings Load();
  // Fields that are absent or of the wrong kind keep their defaults (logged); times must be at
  // least 0.
  static DesktopVideoNetworkSettings Parse(std::string_view json);

  // Every later Load() answers `answer` (nothing: the asset's again).
  static void ForceAnswer(std::optional<VideoNetworkAnswer> answer);
};

}  // namespace pluxo
