/*
 * Recycles scene objects, so that spawning reuses resting instances and makes new ones only when
 * none is left. Bins are keyed by the last part of a template path and hold references to inactive
 * objects parented to the pool. Prewarm makes a bin, so it must come before the first Spawn of
 * that name. Despawn finds the bin through the object's name, so a spawned object has to keep that
 * name until it is returned.
 */
#include "engine/pool/object_pool.hpp"

#include <algorithm>

#include "engine/assets/asset_database.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

ObjectPool* g_instance = nullptr;

// "fx/spark" gives "spark"; a path without a slash is returned whole.
std::string_view TemplateName(std::string_view assetPath) {
  const size_t slash = assetPath.rfind('/');
  return slash == std::string_view::npos ? assetPath : assetPath.substr(slash + 1);
}

}  // namespace

ObjectPool* ObjectPool::Instance() { return g_instance; }

ObjectPool& ObjectPool::Create(Scene& scene) { return scene.CreateObject(PoolkeepName).AddComponent<ObjectPool>(); }

void ObjectPool::Awake() {
  if (g_instance && g_instance != this)
    Log::Warning("[ObjectPool] A second pool woke on '" + gameObject().name + "'; it becomes the current one");
  g_instance = this;
}

void ObjectPool::OnDestroy() {
  // A pool that was replaced by a later one leaves the newer pointer alone when it goes.
  if (g_instance == this) g_instance = nullptr;
}

bool ObjectPool::Prewarm(std::string_view templatePath, int count) {
  const std::string_view name = TemplateName(templatePath);
  auto it = _bins.find(name);
  if (it == _bins.end()) {
    // The template is checked before the bin is added, so a bad path leaves no empty bin behind.
    if (!AssetDatabase::Instance().LoadTemplate(templatePath)) {
      Log::Error("[ObjectPool] No object template at \"" + std::string(templatePath) + "\"; no bin made");
      return false;
    }
    it = _bins.emplace(std::string(name), Bin{std::string(templatePath), {}}).first;
  } else if (it->second.templatePath != templatePath) {
    // Templates that share a last part share a bin. The first path stays in force, and the filling
    // below goes on with it.
    Log::Warning("[ObjectPool] Bin \"" + std::string(name) + "\" already grows from \"" + it->second.templatePath +
                 "\"; \"" + std::string(templatePath) + "\" is not used");
  }
  Bin& bin = it->second;
  // References to destroyed objects are dropped first, so that the size below counts live ones
  // only.
  std::erase_if(bin.resting, [](const Ref<SceneObject>& r) { return !r; });
  // `count` is a total to reach, not a number to add: with 3 resting and a count of 5, two are
  // made, and with 5 or more resting, none.
  while (static_cast<int>(bin.resting.size()) < count) {
    SceneObject* instance = Grow(bin);
    if (!instance) return false;
    PutToRest(bin, *instance);
  }
  return true;
}

bool ObjectPool::HasBin(std::string_view name) const { return _bins.find(name) != _bins.end(); }

int ObjectPool::RestingCount(std::string_view name) const {
  auto it = _bins.find(name);
  if (it == _bins.end()) return 0;
  // Dead references may still sit in the list, so live ones are counted instead of taking its
  // size.
  return static_cast<int>(
      std::count_if(it->second.resting.begin(), it->second.resting.end(), [](const auto& r) { return bool(r); }));
}

SceneObject* ObjectPool::Grow(Bin& bin) {
  SceneObject* instance = AssetDatabase::Instance().Instantiate(bin.templatePath, &transform());
  if (!instance) Log::Error("[ObjectPool] Cannot grow bin from \"" + bin.templatePath + "\"");
  return instance;
}

void ObjectPool::PutToRest(Bin& bin, SceneObject& object) {
  object.SetActive(false);
  object.transform().SetParent(&transform(), !object.transform().isRect);
  // No duplicate check happens here: Prewarm passes a fresh instance, and Despawn asks IsResting
  // first.
  bin.resting.emplace_back(&object);
}

bool ObjectPool::IsResting(const Bin& bin, const SceneObject& object) const {
  // These cheap tests settle the case of an active object, or one parented elsewhere, without
  // searching the list.
  if (object.activeSelf() || object.transform().parent() != &transform()) return false;
  return std::any_of(bin.resting.begin(), bin.resting.end(), [&](const auto& r) { return r.get() == &object; });
}

SceneObject* ObjectPool::Spawn(std::string_view name, Vector3 position, Quaternion rotation, Transform* parent) {
  auto it = _bins.find(name);
  if (it == _bins.end()) {
    Log::Error("[ObjectPool] No bin named \"" + std::string(name) + "\"; nothing spawned");
    return nullptr;
  }
  Bin& bin = it->second;
  SceneObject* instance = nullptr;
  // The object put to rest last is taken first. Destroyed ones are discarded on the way, and if
  // the list runs out the bin grows by one.
  while (!instance && !bin.resting.empty()) {
    instance = bin.resting.back().get();  // empty when destroyed while resting
    bin.resting.pop_back();
  }
  if (!instance) instance = Grow(bin);
  if (!instance) return nullptr;
  Transform& t = instance->transform();
  t.SetParent(parent, false);
  t.SetPositionAndRotation(position, rotation);
  // Activation comes after the parent and pose are set, so whatever runs on it finds the object in
  // place.
  instance->SetActive(true);
  return instance;
}

bool ObjectPool::Despawn(SceneObject& object) {
  if (object.IsDestroyed()) {
    Log::Warning("[ObjectPool] Not despawning '" + object.name + "': it is destroyed");
    return false;
  }
  auto it = _bins.find(object.name);
  if (it == _bins.end()) {
    Log::Error("[ObjectPool] No bin named \"" + object.name + "\"; not despawned");
    return false;
  }
  // A repeated despawn succeeds without a second entry, which would let two Spawn calls hand out
  // the same object.
  if (IsResting(it->second, object)) return true;
  PutToRest(it->second, object);
  return true;
}

}  // namespace engine
