#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/level/game_level_meta.hpp"
#include "game/level/level_meta.hpp"
#include "game/level/level_meta_file.hpp"
#include "game/level/level_piece_blueprint.hpp"
#include "game/level/level_piece_meta.hpp"

namespace pluxo {

// JSON forms of the level records, with member names equal to the field names. The readers
// are strict: a missing member, a member of the wrong type or an integer out of range throws
// nlohmann::json::type_error naming the member. Unknown members are ignored.
// A blueprint's `Rot` is written as a quaternion [x, y, z, w].
void to_json(nlohmann::json& j, const LevelPieceMeta& v);
void from_json(const nlohmann::json& j, LevelPieceMeta& v);
void to_json(nlohmann::json& j, const LevelMeta& v);
void from_json(const nlohmann::json& j, LevelMeta& v);
void to_json(nlohmann::json& j, const LevelMetaFile& v);
void from_json(const nlohmann::json& j, LevelMetaFile& v);
void to_json(nlohmann::json& j, const GameLevelMeta& v);
void from_json(const nlohmann::json& j, GameLevelMeta& v);
void to_json(nlohmann::json& j, const LevelPieceBlueprint& v);
void from_json(const nlohmann::json& j, LevelPieceBlueprint& v);

// Parses the text of a level-data asset. On failure returns nothing and sets `error` to what
// was wrong ("not valid JSON", or the faulty member).
std::optional<GameLevelMeta> ParseGameLevelMeta(std::string_view text, std::string& error);

// The text of a level-data asset: one level per line, so diffs of the asset stay readable.
std::string GameLevelMetaText(const GameLevelMeta& data);

// The message of a JSON error without nlohmann's "[json.exception...]" prefix.
std::string JsonErrorText(const nlohmann::json::exception& e);

// A float as the shortest decimal that reads back to the same float, so written files stay
// readable and stable ("0.3", not "0.30000001192092896").
double ShortestDecimal(float value);

}  // namespace pluxo
