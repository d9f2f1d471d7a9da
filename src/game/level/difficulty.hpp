#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace pluxo {

// Difficulty of a piece folder; the value is the folder's index, stored as `DiffIndex`.
enum class Difficulty : int { Easy = 0, Medium = 1, Hard = 2, Extra = 3, Bonus = 4 };

inline constexpr int DifficultyCount = 5;

// Folder names by `DiffIndex`: "LevelPieces/" + name holds that difficulty's piece templates.
inline constexpr std::array<std::string_view, DifficultyCount> DifficultyNames = {"Easy", "Medium", "Hard", "Extra",
                                                                                  "Bonus"};

inline std::string_view DifficultyName(Difficulty difficulty) {
  return DifficultyNames[static_cast<size_t>(difficulty)];
}

inline std::optional<Difficulty> DifficultyFromName(std::string_view name) {
  for (size_t i = 0; i < DifficultyNames.size(); ++i)
    if (DifficultyNames[i] == name) return static_cast<Difficulty>(i);
  return std::nullopt;
}

}  // namespace pluxo
