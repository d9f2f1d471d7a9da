/*
 * Builds a self-running display of one level. The entry point makes sure the needed systems exist,
 * adds camera and light, asks the level creator for the list of pieces and lays them along z,
 * building every bit from its blueprint. The running totals from that loop then size the ground,
 * fill the labels and set the director's finish, so those steps must come after it. From there the
 * director moves the camera and the progress bar.
 */
#include "game/showcase/showcase_scene.hpp"

#include <array>
#include <string>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_label.hpp"
#include "game/level/difficulty.hpp"
#include "game/level/level_creator.hpp"
#include "game/level/level_piece.hpp"
#include "game/shared/game_object_extensions.hpp"
#include "game/showcase/showcase_director.hpp"

namespace pluxo {

using namespace engine;

namespace {

// Counted from 0; the label adds 1 and reads "Level 1".
constexpr int ShownLevel = 0;
constexpr float TrackWidth = 1.3f;
constexpr float GroundThickness = 0.05f;
constexpr float BitMass = 0.05f;

// One set of materials for the whole scene: bits of one colour share a single material, so
// changing it recolours them all.
struct Palette {
  std::array<std::shared_ptr<Material>, 2> pieces{Material::Create("PieceColor0", {0.98f, 0.36f, 0.42f, 1}),
                                                  Material::Create("PieceColor1", {0.26f, 0.62f, 0.98f, 1})};
  std::shared_ptr<Material> gemCrown = Material::Create("GemCrown", {1.0f, 0.45f, 0.75f, 1});
  std::shared_ptr<Material> gemPavilion = Material::Create("GemPavilion", {0.8f, 0.15f, 0.45f, 1});
  std::shared_ptr<Material> ground = Material::Create("Track", {0.74f, 0.77f, 0.88f, 1});
};

// A kind that is not known here becomes a cube, and so also gets the box collider.
PrimitiveType MeshOf(const std::string& kind) {
  if (kind == "Sphere") return PrimitiveType::Sphere;
  if (kind == "Gem") return PrimitiveType::Gem;
  return PrimitiveType::Cube;
}

// One physical bit from its blueprint, under the piece (or the named group inside it).
void BuildBit(Scene& scene, Transform& pieceRoot, const LevelPieceBlueprint& b, const Palette& palette,
              const std::shared_ptr<Material>& pieceColor) {
  // The search is by name, breadth first, and also sees bits built earlier, which are named after
  // their kind. A group that is not found falls back to the piece root, so the bit is still built.
  Transform* parent = b.ParentName.empty() ? &pieceRoot : GameObjectExtensions::FindRecursive(pieceRoot, b.ParentName);
  if (!parent) parent = &pieceRoot;
  SceneObject& bit = scene.CreateObject(b.Kind, parent);
  // The same text as PluxoConstants::PluxoObjectTag; the two must stay equal.
  bit.tag = "PluxoObject";
  bit.SetLayer(LevelPiece::DefaultObjectLayer);
  // The pose is local, so blueprint values are relative to the chosen parent and follow the piece
  // wherever it is placed.
  bit.transform().SetLocalPositionAndRotation(b.Pos, b.Rot);
  bit.transform().SetLocalScale(b.Scale);
  auto& renderer = bit.AddComponent<MeshRenderer>();
  const PrimitiveType mesh = MeshOf(b.Kind);
  renderer.mesh = PrimitiveMesh::Get(mesh);
  // A gem carries two materials, the crown set first and the pavilion appended after it; the order
  // matters because the mesh parts are told apart by it.
  if (mesh == PrimitiveType::Gem) {
    renderer.SetSharedMaterial(palette.gemCrown);
    renderer.sharedMaterials.push_back(palette.gemPavilion);
  } else {
    renderer.SetSharedMaterial(pieceColor);
  }
  if (mesh == PrimitiveType::Sphere)
    bit.AddComponent<SphereCollider>().SetRadius(0.5f);
  else
    bit.AddComponent<BoxCollider>();
  bit.AddComponent<Rigidbody>().SetMass(BitMass);
}

RectTransform& AddRect(Scene& scene, const char* name, Transform& parent, Vector2 anchor, Vector2 offset,
                       Vector2 size) {
  SceneObject& o = scene.CreateObject(name, &parent);
  auto& rt = o.AddComponent<RectTransform>();
  // Both anchors meet in one point, so the size is a plain width and height and the offset is
  // measured from that point.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(offset);
  return rt;
}

TextLabel& AddLabel(Scene& scene, const char* name, Transform& canvas, float y, float fontSize, std::string text) {
  auto& label =
      AddRect(scene, name, canvas, {0.5f, 1}, {0, y}, {1000, fontSize * 1.5f}).gameObject().AddComponent<TextLabel>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = Color::white();
  return label;
}

// Returns the inner fill image, not its backdrop, because the director changes only the fill
// amount.
Image& BuildHud(Scene& scene, int bitCount, int gemCount) {
  SceneObject& root = scene.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  Transform& canvas = root.transform();
  auto& panel = AddRect(scene, "Panel", canvas, {0.5f, 1}, {0, -250}, {1080, 500}).gameObject().AddComponent<Image>();
  panel.color = {0.08f, 0.1f, 0.2f, 0.45f};
  panel.raycastTarget = false;
  AddLabel(scene, "Title", canvas, -150, 104, "Pluxo Ball");
  AddLabel(scene, "Level", canvas, -270, 72, "Level " + std::to_string(ShownLevel + 1));
  AddLabel(scene, "Bits", canvas, -370, 56, std::to_string(bitCount) + " bits  <sprite=0> " + std::to_string(gemCount));
  auto& back = AddRect(scene, "Progress", canvas, {0.5f, 0}, {0, 150}, {820, 34}).gameObject().AddComponent<Image>();
  back.color = {0, 0, 0, 0.3f};
  auto& bar =
      AddRect(scene, "Fill", back.transform(), {0.5f, 0.5f}, {0, 0}, {820, 34}).gameObject().AddComponent<Image>();
  bar.color = {0.35f, 0.85f, 0.45f, 1};
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.SetFillAmount(0);
  return bar;
}

}  // namespace

ShowcaseTrack BuildShowcaseScene(Scene& scene) {
  // Systems are added only when absent, so a scene that already has them keeps its own.
  if (!scene.GetSystem<PhysicsWorld>()) scene.AddSystem<PhysicsWorld>();
  if (!scene.GetSystem<TweenManager>()) scene.AddSystem<TweenManager>();
  RegisterLevelPiece();
  const Palette palette;
  ShowcaseTrack track;

  SceneObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.AddComponent<Camera>().fieldOfView = 67;
  SceneObject& sun = scene.CreateObject("Directional Light");
  sun.transform().SetEulerAngles({55, -25, 0});
  sun.AddComponent<Light>().intensity = 0.8f;

  // The pieces of the level, end to end from z = 0, as the level creator describes it.
  auto& creator = scene.CreateObject("LevelCreator").AddComponent<LevelCreator>();
  creator.Init();
  const LevelMeta level = creator.GetLevelMeta(ShownLevel);
  int gems = 0;
  float z = 0;
  for (const LevelPieceMeta& p : level.Pieces) {
    // The index picks a name from DifficultyNames below, so a value outside the table must be
    // dropped first.
    if (p.DiffIndex < 0 || p.DiffIndex >= DifficultyCount) continue;
    const std::string path =
        "LevelPieces/" + std::string(DifficultyNames[static_cast<size_t>(p.DiffIndex)]) + "/" + p.Name;
    SceneObject* root = AssetDatabase::Instance().Instantiate(path);
    auto* piece = root ? root->GetComponent<LevelPiece>() : nullptr;
    // A piece that fails leaves z and the piece count untouched, so the next one closes the gap
    // and the colours still alternate.
    if (!piece) {
      Log::Warning("[Showcase] Piece " + path + " could not be built");
      if (root) scene.Destroy(*root);
      continue;
    }
    // z is the near edge of the piece and its root sits at the middle. Pieces of length 4 and 6
    // get roots at 2 and 7, and the track ends at 10.
    root->transform().SetPosition({0, 0, z + piece->Length * 0.5f});
    const auto& color = palette.pieces[static_cast<size_t>(track.pieceCount % 2)];
    for (const LevelPieceBlueprint& b : piece->Blueprints) BuildBit(scene, root->transform(), b, palette, color);
    track.bitCount += static_cast<int>(piece->Blueprints.size());
    gems += piece->GemCount;
    z += piece->Length;
    ++track.pieceCount;
  }
  track.finishZ = z;

  SceneObject& ground = scene.CreateObject("Ground");
  ground.SetLayer(8);
  // Lowered by half its thickness, so that the top face of a unit cube scaled this way lies at y =
  // 0.
  ground.transform().SetPosition({0, -GroundThickness * 0.5f, z * 0.5f});
  // The extra 3 units reach 1.5 past each end: a track of length 10 has ground from -1.5 to 11.5.
  ground.transform().SetLocalScale({TrackWidth, GroundThickness, z + 3});
  auto& groundRenderer = ground.AddComponent<MeshRenderer>();
  groundRenderer.mesh = PrimitiveMesh::Get(PrimitiveType::Cube);
  groundRenderer.SetSharedMaterial(palette.ground);
  ground.AddComponent<BoxCollider>();

  auto& director = scene.CreateObject("Showcase").AddComponent<ShowcaseDirector>();
  // The references and both ends must be set before the Update call below, which reads them.
  director.Camera = &cameraObject.transform();
  director.StartZ = track.startZ;
  director.FinishZ = track.finishZ;
  director.Progress = &BuildHud(scene, track.bitCount, gems);
  director.Update();  // place the camera before the first frame is drawn
  return track;
}

}  // namespace pluxo
