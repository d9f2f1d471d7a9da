#include "engine/render/scene_programs.hpp"

namespace engine {

namespace {

const char* LitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Inverse transpose of a rotation-and-scale matrix: divide by the squared axis scales.
  mat3 m = mat3(aModel);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(scale2, vec3(1e-12)));
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// Wrapped diffuse, a soft highlight and a rim keep small bright shapes readable.
const char* LitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uLight0Direction;  // towards the light
uniform vec3 uLight0Color;
uniform int uLight1Mode;  // 0 off, 1 directional, 2 point
uniform vec3 uLight1Vector;  // direction towards the light, or its position
uniform vec3 uLight1Color;
uniform float uLight1Range;
out vec4 fragColor;
vec3 Shade(vec3 n, vec3 v, vec3 l, vec3 color) {
  float diffuse = max((dot(n, l) + 0.35) / 1.35, 0.0);
  float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * 0.3;
  return color * (diffuse) + color * highlight;
}
void main() {
  vec4 base = texture(uTexture, vUv) * uColor;
  if (uUnlit == 1) {
    fragColor = vec4(base.rgb + uEmission, base.a);
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 light = uAmbient + Shade(n, v, normalize(uLight0Direction), uLight0Color);
  if (uLight1Mode == 1) light += Shade(n, v, normalize(uLight1Vector), uLight1Color);
  if (uLight1Mode == 2) {
    vec3 toLight = uLight1Vector - vWorld;
    float fade = clamp(1.0 - length(toLight) / max(uLight1Range, 0.001), 0.0, 1.0);
    light += Shade(n, v, normalize(toLight), uLight1Color * fade * fade);
  }
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.2;
  fragColor = vec4(base.rgb * light + base.rgb * rim + uEmission, base.a);
}
)";

const char* UnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* UnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uRoundDots;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (uRoundDots == 1) c.a *= clamp(1.0 - length(vUv * 2.0 - 1.0), 0.0, 1.0) * 1.6;
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

}  // namespace

LitProgram::LitProgram()
    : ShaderProgram("lit", LitVertex, LitFragment),
      viewProjection(Uniform("uViewProjection")),
      ambient(Uniform("uAmbient")),
      cameraPosition(Uniform("uCameraPosition")),
      texture(Uniform("uTexture")),
      light0Direction(Uniform("uLight0Direction")),
      light0Color(Uniform("uLight0Color")),
      light1Mode(Uniform("uLight1Mode")),
      light1Vector(Uniform("uLight1Vector")),
      light1Color(Uniform("uLight1Color")),
      light1Range(Uniform("uLight1Range")),
      color(Uniform("uColor")),
      emission(Uniform("uEmission")),
      unlit(Uniform("uUnlit")) {}

UnlitProgram::UnlitProgram()
    : ShaderProgram("unlit", UnlitVertex, UnlitFragment),
      viewProjection(Uniform("uViewProjection")),
      texture(Uniform("uTexture")),
      roundDots(Uniform("uRoundDots")) {}

}  // namespace engine
