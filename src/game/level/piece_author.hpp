#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pluxo {

// Turns a piece parameter file into a piece template. The parameter file is JSON:
//   { "PrefabName": "Zigzag", "PieceDifficulty": "Easy", "Length": 2, "IsTrigger": false,
//     "TriggerDistance": 0, "Folder": "LevelNoPieces" (optional; else "LevelPieces/" + difficulty),
//     "BitKinds": ["Cube", "Sphere", "Gem"],
//     "Children": [ { "Name": "Spinner", "Position": [0, 0, 0] } ],
//     "Rings":    [ { CirclePieceCreator fields, "Count": 0, "StartAngle": 0, "MatName": "",
//                     "ParentName": "" } ],
//     "Blocks":   [ { CubePieceCreator fields, "MatName": "", "ParentName": "" } ],
//     "Patterns": [ { "Rows": ["#.#"], "Pitch": [0.05, 0.05], "Offsets": [..], "Scales": [..],
//                     "SelectedBitIndex": 0, "MatName": "", "ParentName": "" } ] }
// The template's root carries a "LevelPiece" component with Length, IsTrigger,
// TriggerDistance, GemCount (bits of kind "Gem") and Blueprints, and one child per entry of
// "Children". Its text is stable: the same parameters always give the same bytes.
struct AuthoredPiece {
  std::string AssetPath;  // e.g. "LevelPieces/Easy/Zigzag"
  nlohmann::json Template;
  std::string Text;  // the template file's contents
};

inline constexpr const char* GemBitKind = "Gem";

std::optional<AuthoredPiece> AuthorPiece(std::string_view parameterText, std::string& error);

}  // namespace pluxo
