#pragma once

#include "engine/math/matrix4x4.hpp"
#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"

namespace engine {

// The part of a perspective view that receives shadows: from the near plane to `farClip`.
struct ShadowReceiverView {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60;  // vertical, degrees
  float aspect = 1;
  float nearClip = 0.1f;
  float farClip = 10;
};

// How a directional light's shadow map covers a view.
struct ShadowProjection {
  Matrix4x4 viewProjection;  // world to the light's clip space ([-1, 1] on every axis)
  float texelSize = 0;       // world units per shadow-map texel
  float depthRange = 0;      // world units from the near to the far plane of the light's volume
};

// Fits an orthographic shadow volume along the light's +z around the view: a square that holds
// the whole view, placed on a grid of whole texels so that shadows do not shimmer as the view
// moves, reaching `casterReach` world units further towards the light for casters outside
// the view.
ShadowProjection FitDirectionalShadow(const ShadowReceiverView& view, const Quaternion& lightRotation, int mapSize,
                                      float casterReach);

}  // namespace engine
