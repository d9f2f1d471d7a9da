#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/economy/skin_data.hpp"

namespace pluxo {

// Reads a skin record by field name: "skinName", "Type" ("Hole", "Player" or "Ball"),
// "SkinPanelImage" (a sprite name), "order", "questData" ({"type", "questName", "value"}, the
// asset path of such a quest record, or absent for a free skin), then by type "texture" and "speedMultiplier" (hole),
// "texture" (ball), "prefab" and "color" (kid). nullptr, with `problem` saying why, when the record cannot serve as a
// skin: a field missing or of the wrong shape, a texture or template that does not exist, a negative price. A missing
// picture is only noted in `problem`.
std::unique_ptr<SkinData> ReadSkinData(const nlohmann::json& j, std::string& problem);

// A quest record of its own: "type" and "value" beside its "questName", and none of a skin's
// "skinName" and "Type".
bool IsQuestRecord(const nlohmann::json& j);

}  // namespace pluxo
