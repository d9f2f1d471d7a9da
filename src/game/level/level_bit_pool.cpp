/*
 * Turns the scene-set list of bins into resting instances in the object pool that sits on the same
 * scene object. Awake checks each bin and hands its template path and count to the pool, while the
 * JSON functions convert single bins. A bad bin is logged and does not stop the others.
 */
#include "game/level/level_bit_pool.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_path.hpp"
#include "engine/assets/component_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/level/level_piece.hpp"

namespace pluxo {

using engine::Log;

void to_json(nlohmann::json& j, const LevelBitBin& bin) { j = {{"Kind", bin.Kind}, {"Count", bin.Count}}; }

// Both members are required: at() throws when a key is absent and get() throws when the value has
// the wrong type, so a bin is never filled with silent defaults.
void from_json(const nlohmann::json& j, LevelBitBin& bin) {
  bin.Kind = j.at("Kind").get<std::string>();
  bin.Count = j.at("Count").get<int>();
}

void LevelBitPool::Awake() {
  auto* pool = GetComponent<engine::ObjectPool>();
  if (!pool) {
    Log::Error("[LevelBitPool] No object pool on '" + gameObject().name + "'; the level bits are not pooled");
    return;
  }
  for (const LevelBitBin& bin : Bins) {
    // A kind names one template directly in the bits' folder, nothing deeper or outside it.
    if (bin.Kind.empty() || bin.Kind.find('/') != std::string::npos || !engine::IsSafeAssetPath(bin.Kind)) {
      Log::Error("[LevelBitPool] Bit kind \"" + bin.Kind + "\" is not a template name; no bin made");
      continue;
    }
    // A negative count still makes a bin: -3 is logged and then clamped to 0 in the call below.
    if (bin.Count < 0) {
      Log::Error("[LevelBitPool] Bin \"" + bin.Kind + "\" asks for " + std::to_string(bin.Count) +
                 " bits; it is made empty");
    }
    pool->Prewarm(std::string(LevelPiece::AssetPath) + bin.Kind, std::max(bin.Count, 0));
  }
}

void RegisterLevelBitPool() {
  auto& registry = engine::ComponentRegistry::Instance();
  registry.Register<engine::ObjectPool>("ObjectPool");
  registry.Register<LevelBitPool>("LevelBitPool").Field("Bins", &LevelBitPool::Bins);
}

}  // namespace pluxo
