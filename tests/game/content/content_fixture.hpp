#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/assets/object_template.hpp"
#include "engine/scene/scene_object.hpp"
#include "scene_fixture.hpp"

namespace content_test {

// A scene with every component type of the game registered and the asset root at assets/.
class ContentTest : public testing_support::SceneTest {
 protected:
  void SetUp() override;
};

// Registered type names of the components on `o`, in order; "?" for an unregistered type.
std::vector<std::string> ComponentTypeNames(const engine::SceneObject& o);
// The component on `o` registered under `typeName`, or nullptr.
engine::Component* FindComponentByTypeName(const engine::SceneObject& o, const std::string& typeName);
// Every piece template: the digit pieces, the five piece folders and the bonus-intro piece.
std::vector<const engine::ObjectTemplate*> EveryPieceTemplate();
// Every bit kind those pieces name.
std::set<std::string> BitKindsOfAllPieces();

}  // namespace content_test
