/*
 * Sets up the asset root and component registry for the content tests and answers questions about
 * the shipped templates. SetUp must run first, because the helpers go through the same global
 * database and registry. The piece helpers build on each other: one gathers the templates, the
 * other instantiates them one by one and reads their blueprints.
 */
#include "content_fixture.hpp"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_database.hpp"
#include "engine/assets/component_registry.hpp"
#include "game/game_scene/game_scene_components.hpp"
#include "game/level/difficulty.hpp"
#include "game/level/level_piece.hpp"

namespace content_test {

void ContentTest::SetUp() {
  engine::AssetDatabase::Instance().SetRoot("assets");
  pluxo::RegisterGameSceneComponents();
}

std::vector<std::string> ComponentTypeNames(const engine::SceneObject& o) {
  std::vector<std::string> names;
  for (const auto& c : o.components()) {
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().FindFor(*c);
    // The placeholder keeps the list aligned with the object's components, so positions still
    // match.
    names.push_back(type ? type->name : "?");
  }
  return names;
}

engine::Component* FindComponentByTypeName(const engine::SceneObject& o, const std::string& typeName) {
  for (const auto& c : o.components()) {
    const engine::ComponentType* type = engine::ComponentRegistry::Instance().FindFor(*c);
    if (type && type->name == typeName) return c.get();
  }
  return nullptr;
}

std::vector<const engine::ObjectTemplate*> EveryPieceTemplate() {
  auto& db = engine::AssetDatabase::Instance();
  std::vector<const engine::ObjectTemplate*> all = db.LoadAllTemplates("LevelNoPieces");
  for (std::string_view folder : pluxo::DifficultyNames)
    for (const auto* t : db.LoadAllTemplates("LevelPieces/" + std::string(folder))) all.push_back(t);
  // Optional: a missing intro piece is left out, so the list holds no null for it.
  if (const auto* intro = db.LoadTemplate("BonusIntroPiece")) all.push_back(intro);
  return all;
}

std::set<std::string> BitKindsOfAllPieces() {
  auto& db = engine::AssetDatabase::Instance();
  std::set<std::string> kinds;
  for (const auto* t : EveryPieceTemplate()) {
    engine::SceneObject* root = db.Instantiate(*t);
    if (!root) continue;
    std::vector<pluxo::LevelPiece*> pieces;
    root->GetComponentsInChildren(pieces, true);
    for (const auto* piece : pieces)
      for (const auto& b : piece->Blueprints) kinds.insert(b.Kind);
    // Destroyed right after reading, so that the pieces don't pile up in the test's scene.
    root->scene().Destroy(*root);
  }
  return kinds;
}

}  // namespace content_test
