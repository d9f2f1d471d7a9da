/*
 * Adds the command-line option that picks the desktop test ad network's answer, turning its text
 * into a value or a reason for refusal.
 */
#include "game/platform/video_network_options.hpp"

#include <string>

#include "engine/platform/command_line.hpp"

namespace pluxo {

void AddVideoNetworkOptions(CLI::App& app, std::optional<VideoNetworkAnswer>& answer) {
  engine::AddReadOption(
      app, "--video-answer",
      [&answer](const std::string& text, std::string& reason) {
        // Assigned before the check, so a text that names no answer leaves `answer` empty,
        // replacing a value set earlier, and the option reports the reason.
        answer = ReadVideoNetworkAnswer(text);
        if (answer) return true;
        reason = "needs fill, no-fill, load-error or close-early, not \"" + text + "\"";
        return false;
      },
      std::string("What the desktop test ad network answers to every rewarded video: a video (fill), none "
                  "(no-fill), a failed load (load-error) or a video that closes itself early and pays nothing "
                  "(close-early); the settings asset ") +
          DesktopVideoNetworkSettings::AssetPath + ".json holds the default and the delays")
      ->type_name("ANSWER");
}

}  // namespace pluxo
