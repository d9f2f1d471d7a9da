#include "engine/render/shadow_projection.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/mathf.hpp"

namespace engine {

ShadowProjection FitDirectionalShadow(const ShadowReceiverView& view, const Quaternion& lightRotation, int mapSize,
                                      float casterReach) {
  // The eight corners of the view, in the light's frame (rotation only, so the texel grid
  // stays fixed in the world).
  Quaternion toLight = Quaternion::Inverse(lightRotation);
  float tanHalf = std::tan(view.fieldOfView * 0.5f * Mathf::Deg2Rad);
  Vector3 low{INFINITY, INFINITY, INFINITY}, high{-INFINITY, -INFINITY, -INFINITY};
  for (float z : {view.nearClip, view.farClip}) {
    float h = z * tanHalf, w = h * view.aspect;
    for (Vector3 corner : {Vector3{-w, -h, z}, Vector3{w, -h, z}, Vector3{-w, h, z}, Vector3{w, h, z}}) {
      Vector3 p = toLight * (view.position + view.rotation * corner);
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
  }
  // A square of an even number of texels around the view, centred on a texel corner: moved by
  // less than a texel, it still holds the view with a texel to spare on each side.
  int texels = std::max(mapSize, 4) / 2 * 2;
  float size = std::max({high.x - low.x, high.y - low.y, 1e-3f});
  float texel = size / static_cast<float>(texels - 2);
  float cx = std::floor((low.x + high.x) * 0.5f / texel) * texel;
  float cy = std::floor((low.y + high.y) * 0.5f / texel) * texel;
  float half = texel * static_cast<float>(texels / 2);
  float nearZ = low.z - std::max(casterReach, 0.0f);
  float farZ = high.z + texel;

  ShadowProjection p;
  Matrix4x4 lightView = Matrix4x4::TRS(Vector3::zero(), lightRotation, Vector3::one()).inverse();
  p.viewProjection = Matrix4x4::OrthographicLH(cx - half, cx + half, cy - half, cy + half, nearZ, farZ) * lightView;
  p.texelSize = texel;
  p.depthRange = farZ - nearZ;
  return p;
}

}  // namespace engine
