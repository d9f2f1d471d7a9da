/*
 * Checks one child's animation and spline parameters and rewrites them as component JSON. An
 * animation is read into a scratch component through its registered fields and written back out,
 * so the result holds the values as the component understood them. A spline is built as a real
 * BezierSpline and stored after its mode and loop operations have run. Faults found by these
 * checks end in a runtime_error that starts with the path of the entry.
 */
#include "game/level/piece_animation_author.hpp"

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/assets/component_registry.hpp"
#include "engine/assets/json_values.hpp"
#include "game/animate/animate_behaviour.hpp"
#include "game/animate/animate_components.hpp"
#include "game/level/level_records_json.hpp"
#include "game/spline/bezier_spline.hpp"

namespace pluxo {

namespace {

using nlohmann::json;

// A registered component outside this set is still refused as an animation.
const std::set<std::string> AnimationTypes = {"MoveAnimate",         "RotateAnimate",  "LinearMoveAnimate",
                                              "CustomRotateAnimate", "ImpulseAnimate", "ForceOverTimeAnimate",
                                              "ExplodingAnimate"};
// Matched by field name alone, whichever animation type holds the field.
const std::set<std::string> TimeFields = {"Duration", "RotateTime", "MoveTime", "TotalTime"};

// Animation fields hold values, never references.
class NoReferences final : public engine::TemplateContext {
 public:
  engine::SceneObject* Resolve(std::string_view) const override { return nullptr; }
};

// The two texts are joined as they are, so `what` has to bring its own ": " or leading space.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw std::runtime_error(where + what); }

// Numbers as the shortest decimals that read back as the same floats, so templates stay readable.
json Shortest(const json& value) {
  // Narrows to float before shortening, since the fields hold floats. Integers, texts and booleans
  // pass through unchanged.
  if (value.is_number_float()) return ShortestDecimal(value.get<float>());
  if (value.is_array() || value.is_object()) {
    json out = value;
    // On an object this visits the values, so the keys stay as they are.
    for (auto& item : out) item = Shortest(item);
    return out;
  }
  return value;
}

json AuthorAnimation(const json& params, const std::string& where) {
  if (!params.is_object() || !params.contains("type") || !params["type"].is_string())
    Fail(where, " must be an object with a \"type\"");
  const std::string typeName = params["type"].get<std::string>();
  if (!AnimationTypes.count(typeName)) Fail(where, ": \"" + typeName + "\" is not a piece animation");
  const engine::ComponentType* type = engine::ComponentRegistry::Instance().Find(typeName);
  if (!type) Fail(where, ": \"" + typeName + "\" is not registered");

  // Lives for this call only: it receives the parsed values and is the source of the written ones.
  const std::unique_ptr<engine::Component> scratch = type->create();
  const NoReferences noReferences;
  for (auto it = params.begin(); it != params.end(); ++it) {
    if (it.key() == "type") continue;
    const engine::FieldInfo* field = type->FindField(it.key());
    // A misspelt field name stops the work here instead of being dropped silently.
    if (!field) Fail(where, ": " + typeName + " has no field \"" + it.key() + "\"");
    std::string error;
    if (!field->read(*scratch, it.value(), noReferences, error))
      Fail(where, ": \"" + it.key() + "\" is unreadable (" + error + ")");
    // Tests the raw JSON value, so 0 and the text "3" are both refused. A time that is left out is
    // not tested.
    if (TimeFields.count(it.key()) && !(it.value().is_number() && it.value().get<double>() > 0))
      Fail(where, ": \"" + it.key() + "\" must be a number above 0");
  }
  json component = {{"type", typeName}};
  // Writes just the fields that were given. Parameters with a type and a Duration yield a
  // component with those two members, not the scratch component's defaults.
  for (const engine::FieldInfo& field : type->fields)
    if (params.contains(field.name)) component[field.name] = Shortest(field.write(*scratch));
  return component;
}

// The order matters: validate the points, flatten them, apply the joint modes, then the loop.
// Later steps work on what earlier ones left.
json AuthorSpline(const json& params, const std::string& where) {
  if (!params.is_object()) Fail(where, " must be an object");
  for (auto it = params.begin(); it != params.end(); ++it)
    if (it.key() != "Points" && it.key() != "Modes" && it.key() != "Loop" && it.key() != "IsYAllowed")
      Fail(where, ": a spline has no member \"" + it.key() + "\"");
  KestroSpline::BezierSpline spline;
  try {
    // A missing "Points" makes at() throw an exception that derives from json::exception, so it
    // reaches the same catch as a wrong type.
    spline.points = params.at("Points").get<std::vector<engine::Vector3>>();
    spline.IsYAllowed = params.value("IsYAllowed", false);
  } catch (const json::exception& e) {
    Fail(where, ": \"Points\" must be [x, y, z] points and \"IsYAllowed\" true or false (" + JsonErrorText(e) + ")");
  }
  for (const engine::Vector3& p : spline.points)
    if (!p.IsFinite()) Fail(where, ": \"Points\" must be finite");
  if (!spline.IsUsable())
    Fail(where, ": \"Points\" must hold 3n + 1 points, at least 4, not " + std::to_string(spline.points.size()));
  // One joint more than curves: 7 points make 2 curves and 3 joints, at points 0, 3 and 6.
  const auto joints = static_cast<size_t>(spline.CurveCount() + 1);
  std::vector<KestroSpline::BezierControlPointMode> modes(joints, KestroSpline::BezierControlPointMode::Free);
  if (params.contains("Modes")) {
    try {
      modes = params["Modes"].get<std::vector<KestroSpline::BezierControlPointMode>>();
    } catch (const json::exception& e) {
      Fail(where, ": \"Modes\" is unreadable (" + JsonErrorText(e) + ")");
    }
    if (modes.size() != joints) Fail(where, ": \"Modes\" must hold one mode per joint, " + std::to_string(joints));
  }
  // Checked here because value() below sits outside any try and would throw nlohmann's exception
  // instead of a runtime_error.
  if (params.contains("Loop") && !params["Loop"].is_boolean()) Fail(where, ": \"Loop\" must be true or false");

  // Flattened before the modes are applied, so these work on the final heights.
  if (!spline.IsYAllowed)
    for (engine::Vector3& p : spline.points) p.y = 0;
  spline.modes.assign(joints, KestroSpline::BezierControlPointMode::Free);
  // Joint j sits at point 3j, so joint 2 is point 6. Starting from Free, the modes are set through
  // the spline's own operation, which may move points.
  for (size_t j = 0; j < joints; ++j) spline.SetControlPointMode(static_cast<int>(j * 3), modes[j]);
  spline.SetLoop(params.value("Loop", false));

  // Points, modes and loop come from the spline rather than from the parameters. Their output
  // names are lower case, unlike the input's.
  return {{"type", "BezierSpline"},
          {"points", Shortest(json(spline.points))},
          {"modes", spline.modes},
          {"loop", spline.Loop()},
          {"IsYAllowed", spline.IsYAllowed}};
}

}  // namespace

json AuthorChildComponents(const json& child, const std::string& where) {
  // AuthorAnimation looks types up by name, so they must be registered before the loop below.
  Animate::RegisterAnimateComponents();
  json components = json::array();
  bool hasSpline = false, followsSpline = false;
  if (auto spline = child.find("Spline"); spline != child.end()) {
    components.push_back(AuthorSpline(*spline, where + ".Spline"));
    hasSpline = true;
  }
  if (auto animations = child.find("Animations"); animations != child.end()) {
    if (!animations->is_array()) Fail(where, ": \"Animations\" must be an array");
    for (size_t i = 0; i < animations->size(); ++i) {
      // The index becomes part of the path: with `where` as "X", the second entry is reported as
      // "X.Animations[1]".
      json component = AuthorAnimation((*animations)[i], where + ".Animations[" + std::to_string(i) + "]");
      followsSpline = followsSpline || component["type"] == "MoveAnimate";
      components.push_back(std::move(component));
    }
  }
  // Tested after both members are read; one spline serves however many MoveAnimate entries the
  // child has.
  if (followsSpline && !hasSpline) Fail(where, ": a MoveAnimate needs a \"Spline\" on its child");
  return components;
}

}  // namespace pluxo
