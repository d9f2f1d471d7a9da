/*
 * Builds skin objects from parsed JSON and refuses records that cannot be used. ReadSkinData reads
 * the fields common to all skins, then the quest, and lets ReadKind create the object of the right
 * class with its own fields. The small readers throw a RecordFault at the first wrong field, and
 * ReadSkinData turns it into a null result and a text in `problem`. No half-filled skin leaves
 * this code, because the object is returned after the last step that can fault.
 */
#include "game/economy/skin_data_json.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/json_values.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/sprite_library.hpp"

namespace pluxo {

namespace {

using nlohmann::json;

// Thrown inside this file only, to leave a record at its first fault.
struct RecordFault {
  std::string problem;
};

// A null value counts as missing, so the callers can go straight on to the type check. The
// returned reference points into `j` and is valid as long as `j` is.
const json& Member(const json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) throw RecordFault{"missing \"" + std::string(name) + "\""};
  return *it;
}

std::string Text(const json& j, const char* name) {
  const json& v = Member(j, name);
  if (!v.is_string()) throw RecordFault{"\"" + std::string(name) + "\" is not a text"};
  return v.get<std::string>();
}

int Int(const json& j, const char* name) {
  const json& v = Member(j, name);
  // The JSON library stores integers as signed or unsigned 64-bit values, so each form has its own
  // range check before the narrowing to int. 3000000000 is above 2147483647 and is refused, and so
  // is 5.0, which is stored as a floating-point number.
  if (!v.is_number_integer() ||
      (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) ||
      (!v.is_number_unsigned() &&
       (v.get<int64_t>() < std::numeric_limits<int>::min() || v.get<int64_t>() > std::numeric_limits<int>::max())))
    throw RecordFault{"\"" + std::string(name) + "\" is not an integer"};
  return v.get<int>();
}

SkinType ReadSkinType(const json& j) {
  const std::string name = Text(j, "Type");
  if (name == "Hole") return SkinType::Hole;
  if (name == "Player") return SkinType::Player;
  if (name == "Ball") return SkinType::Ball;
  throw RecordFault{"\"Type\" \"" + name + "\" is not Hole, Player or Ball"};
}

QuestType ReadQuestType(const json& j) {
  const std::string name = Text(j, "type");
  if (name == "MultipleVideoWatch") return QuestType::MultipleVideoWatch;
  if (name == "ReachLevel") return QuestType::ReachLevel;
  if (name == "RewardedVideo") return QuestType::RewardedVideo;
  if (name == "SpendGem") return QuestType::SpendGem;
  throw RecordFault{"quest \"type\" \"" + name + "\" is not MultipleVideoWatch, ReachLevel, RewardedVideo or SpendGem"};
}

QuestData ReadQuestFields(const json& j) {
  QuestData quest;
  quest.type = ReadQuestType(j);
  // The name is optional: if it is absent or not a text, the quest keeps an empty name and is
  // still accepted.
  if (auto name = j.find("questName"); name != j.end() && name->is_string()) quest.questName = *name;
  quest.value = Int(j, "value");
  // A negative price would pay the player for the skin.
  if (quest.type == QuestType::SpendGem && quest.value < 0)
    throw RecordFault{"the price " + std::to_string(quest.value) + " is negative"};
  return quest;
}

// Written in the skin record, or the asset path of a quest record that skins share.
std::optional<QuestData> ReadQuest(const json& j) {
  auto it = j.find("questData");
  // An absent or null quest is no fault; it gives a skin that needs no unlocking.
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) {
    const std::string path = *it;
    const std::optional<std::string> text = engine::AssetDatabase::Instance().LoadText(path);
    // A missing file becomes a null value and broken JSON a discarded one. Neither is an object,
    // so the one check below covers both along with records of another kind.
    const json quest = text ? json::parse(*text, nullptr, false) : json();
    if (!IsQuestRecord(quest)) throw RecordFault{"the quest \"" + path + "\" does not exist or is no quest record"};
    return ReadQuestFields(quest);
  }
  if (!it->is_object()) throw RecordFault{"\"questData\" is neither an object nor a quest's asset path"};
  return ReadQuestFields(*it);
}

std::shared_ptr<engine::Texture> ReadTexture(const json& j) {
  const std::string path = Text(j, "texture");
  auto texture = engine::Texture::LoadAsset(path);
  if (!texture) throw RecordFault{"the texture \"" + path + "\" does not exist"};
  return texture;
}

// The kid's template must exist and be a ragdoll kid.
std::string ReadPrefab(const json& j) {
  const std::string path = Text(j, "prefab");
  const engine::ObjectTemplate* prefab = engine::AssetDatabase::Instance().LoadTemplate(path);
  if (!prefab) throw RecordFault{"the template \"" + path + "\" does not exist"};
  // A template made in code has no component list to search and is accepted as it is. One made of
  // data must list the component type among its components.
  bool isKid = prefab->isCode();
  if (!isKid && prefab->data().contains("components") && prefab->data()["components"].is_array())
    for (const json& component : prefab->data()["components"])
      isKid = isKid || (component.is_object() && component.value("type", "") == "CocukAdamGameplayType");
  if (!isKid) throw RecordFault{"the template \"" + path + "\" is no CocukAdamGameplayType"};
  return path;
}

engine::Color32 ReadColor(const json& j) {
  engine::Color color;
  // Only the library's own exceptions are caught here. The RecordFault that Member throws for a
  // missing colour passes through and keeps its more exact message.
  try {
    engine::from_json(Member(j, "color"), color);
  } catch (const json::exception&) {
    throw RecordFault{"\"color\" is not a colour"};
  }
  return engine::Color32::FromColor(color);
}

// Creates the derived class that matches `type`. The rest of the game finds the kind of a skin by
// dynamic_cast as well as by its Type, so the two must agree.
std::unique_ptr<SkinData> ReadKind(const json& j, SkinType type) {
  switch (type) {
    case SkinType::Hole: {
      auto hole = std::make_unique<HoleSkinData>();
      hole->texture = ReadTexture(j);
      // Without this field the hole keeps the default of 0.5. A null is refused here, unlike in
      // Member, because it is present but not a number.
      if (auto speed = j.find("speedMultiplier"); speed != j.end()) {
        if (!speed->is_number() || !std::isfinite(speed->get<double>()))
          throw RecordFault{"\"speedMultiplier\" is not a number"};
        hole->speedMultiplier = speed->get<float>();
      }
      return hole;
    }
    case SkinType::Ball: {
      auto ball = std::make_unique<BallSkinData>();
      ball->texture = ReadTexture(j);
      return ball;
    }
    case SkinType::Player: {
      auto kid = std::make_unique<PlayerSkinData>();
      kid->prefab = ReadPrefab(j);
      kid->color = ReadColor(j);
      return kid;
    }
  }
  throw RecordFault{"unknown skin type"};
}

}  // namespace

// JSON keys are case-sensitive, so a quest's "type" is not confused with a skin's "Type". "value"
// is not checked here; ReadQuestFields faults when it is missing.
bool IsQuestRecord(const json& j) {
  return j.is_object() && j.contains("type") && !j.contains("skinName") && !j.contains("Type");
}

std::unique_ptr<SkinData> ReadSkinData(const json& j, std::string& problem) {
  problem.clear();
  try {
    if (!j.is_object()) throw RecordFault{"not an object"};
    const std::string skinName = Text(j, "skinName");
    if (skinName.empty()) throw RecordFault{"\"skinName\" is empty"};
    const SkinType type = ReadSkinType(j);
    const int order = Int(j, "order");
    const std::string picture = Text(j, "SkinPanelImage");
    std::optional<QuestData> quest = ReadQuest(j);
    std::unique_ptr<SkinData> skin = ReadKind(j, type);
    skin->skinName = skinName;
    skin->Type = type;
    skin->order = order;
    skin->questData = std::move(quest);
    // The sprites must be loaded before Find can look the picture up.
    engine::SpriteLibrary& sprites = engine::SpriteLibrary::Instance();
    sprites.EnsureLoaded();
    skin->SkinPanelImage = sprites.Find(picture);
    // The skin is still returned: a missing picture leaves a text in `problem` beside a valid
    // result, so callers must test the pointer, not the text, to learn whether the read succeeded.
    if (!skin->SkinPanelImage) problem = "its picture \"" + picture + "\" does not exist";
    return skin;
  } catch (const RecordFault& fault) {
    problem = fault.problem;
    return nullptr;
  }
}

}  // namespace pluxo
