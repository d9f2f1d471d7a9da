#include "game/showcase/showcase_director.hpp"

#include <string>

#include "engine/core/random.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/text_label.hpp"
#include "game/game_flow/kestro_coroutine.hpp"

namespace pluxo {

using engine::Random;
using engine::Vector3;

void ShowcaseDirector::Start() {
  KestroCoroutine::RunRepeated(
      *this, 0, DropInterval, [this] { DropBit(); }, -1);
}

void ShowcaseDirector::DropBit() {
  if (static_cast<int>(_bits.size()) >= MaxBits) {
    if (auto* oldest = _bits.front().get()) scene().Destroy(*oldest);
    _bits.pop_front();
  }
  const bool cube = Random::Range(0, 2) == 0;
  engine::SceneObject& bit = scene().CreateObject(cube ? "Cube" : "Sphere");
  bit.tag = "PluxoObject";
  const float size = Random::Range(0.06f, 0.14f);
  bit.transform().SetPosition({Random::Range(-1.4f, 1.4f), Random::Range(1.2f, 2.0f), Random::Range(0.4f, 4.4f)});
  bit.transform().SetRotation(engine::Quaternion::Euler(Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0));
  bit.transform().SetLocalScale(Vector3::one() * size);
  auto& renderer = bit.AddComponent<engine::MeshRenderer>();
  renderer.mesh = engine::PrimitiveMesh::Get(cube ? engine::PrimitiveType::Cube : engine::PrimitiveType::Sphere);
  if (!BitMaterials.empty())
    renderer.SetSharedMaterial(
        BitMaterials[static_cast<size_t>(Random::Range(0, static_cast<int>(BitMaterials.size())))]);
  if (cube)
    bit.AddComponent<engine::BoxCollider>();
  else
    bit.AddComponent<engine::SphereCollider>().radius = 0.5f;
  bit.AddComponent<engine::Rigidbody>().mass = 0.1f;
  _bits.emplace_back(&bit);
  ++_dropped;
  if (auto* label = Counter.get()) label->text = "<sprite=0> " + std::to_string(_dropped) + " bits";
}

}  // namespace pluxo
