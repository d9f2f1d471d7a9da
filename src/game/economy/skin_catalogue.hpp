#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/economy/skin_data.hpp"

namespace pluxo {

// Every skin record under the asset folder `folder` (its JSON files, sub-folders included, apart
// from the quest records skins may share),
// sorted ascending by `order`; records of equal order keep the order of their paths. A record
// that cannot serve as a skin, or whose `skinName` an earlier record (by path) already has, is
// left out with one log line; the unlock state kept under its name is not touched.
std::vector<std::shared_ptr<SkinData>> LoadSkinCatalogue(std::string_view folder);

}  // namespace pluxo
