#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/particle_system.hpp"

namespace engine {

// JSON forms of the rendering types for template fields:
//   mesh: a primitive name ("Cube", "Gem"); material: a library name ("Bit0") or an inline
//   definition {"name": "Bit0", "color": ...} registered under its name on first use;
//   texture: an asset path ("Sprites/ball"); range: a number or [min, max];
//   gradient: [{"t": 0, "color": [1, 1, 1, 1]}, ...]; burst: {"time": 0, "count": 10}.
// Enums by name ("Opaque", "Directional", "World", "SolidColor"); an unknown name is an error.
void to_json(nlohmann::json& j, BlendMode v);
void from_json(const nlohmann::json& j, BlendMode& v);
void to_json(nlohmann::json& j, LightType v);
void from_json(const nlohmann::json& j, LightType& v);
void to_json(nlohmann::json& j, SimulationSpace v);
void from_json(const nlohmann::json& j, SimulationSpace& v);
void to_json(nlohmann::json& j, CameraClearFlags v);
void from_json(const nlohmann::json& j, CameraClearFlags& v);

void to_json(nlohmann::json& j, const std::shared_ptr<Mesh>& mesh);
void from_json(const nlohmann::json& j, std::shared_ptr<Mesh>& mesh);
void to_json(nlohmann::json& j, const std::shared_ptr<Material>& material);
void from_json(const nlohmann::json& j, std::shared_ptr<Material>& material);
void to_json(nlohmann::json& j, const std::shared_ptr<Texture>& texture);
void from_json(const nlohmann::json& j, std::shared_ptr<Texture>& texture);
void to_json(nlohmann::json& j, const FloatRange& range);
void from_json(const nlohmann::json& j, FloatRange& range);
void to_json(nlohmann::json& j, const ColorGradient& gradient);
void from_json(const nlohmann::json& j, ColorGradient& gradient);
void to_json(nlohmann::json& j, const ParticleBurst& burst);
void from_json(const nlohmann::json& j, ParticleBurst& burst);

}  // namespace engine
