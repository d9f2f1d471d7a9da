#pragma once

#include <filesystem>

namespace pluxo {

// A data folder of its own for one autoplay session, in the system's temporary folder and
// removed with this object: the session starts from nothing stored (so that the same seed
// plays the same game) and leaves the player's progress alone.
class SessionDataFolder {
 public:
  SessionDataFolder() = default;
  SessionDataFolder(const SessionDataFolder&) = delete;
  SessionDataFolder& operator=(const SessionDataFolder&) = delete;
  ~SessionDataFolder();

  // Makes the folder and the engine's data folder; false (logged) when it cannot.
  bool Create();
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace pluxo
