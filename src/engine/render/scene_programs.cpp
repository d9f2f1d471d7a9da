/*
 * Holds the GLSL of three programs and looks up their uniforms as each is constructed. The depth
 * program draws instanced meshes as the light sees them, and the lit program samples such a depth
 * map to shadow its main light, so the map has to be filled first and uShadowMatrix must describe
 * the same light view that filled it. The unlit program stands apart: its vertices bring their own
 * colour and need no model matrix.
 */
#include "engine/render/scene_programs.hpp"

namespace engine {

namespace {

// The mat4 at location 3 fills locations 3 to 6, the ones Mesh::Bind sets per instance. Dividing
// the normal by the squared scales before multiplying by the matrix leaves one division by the
// scale: with a scale of (2, 1, 1), the normal (1, 1, 0) becomes (0.25, 1, 0) and then (0.5, 1,
// 0), still at right angles to the stretched surface. The lower limit of 1e-12 avoids a division
// by zero on a flattened axis, and the fragment shader restores unit length.
const char* LitVertex = R"(layout(location = 0) in vec3 aPosition;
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

// Wrapped diffuse, a soft highlight and a rim keep small bright shapes readable. The main light
// is shadowed through the shadow map; a material's cutout removes a round part of the surface;
// below the scene's opening, everything darkens with depth.
const char* LitFragment = R"(in vec3 vWorld;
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
uniform int uShadows;  // 0 off, 1 on
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;  // world to shadow-map coordinates in [0, 1]
uniform float uShadowTexel;  // in map coordinates
uniform float uShadowNormalOffset;  // world units
uniform float uShadowDepthBias;  // in map depth
uniform float uShadowStrength;
uniform vec3 uCameraForward;
uniform float uShadowDistance;  // shadows fade out over the last fifth of it
uniform vec4 uCutout;  // centre, radius (0: none)
uniform float uCutoutRim;
uniform vec4 uOpening;  // centre at the surface, radius (0: none)
uniform float uOpeningFade;
out vec4 fragColor;
vec3 Shade(vec3 n, vec3 v, vec3 l, vec3 color) {
  float diffuse = max((dot(n, l) + 0.35) / 1.35, 0.0);
  float highlight = pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * 0.3;
  return color * (diffuse) + color * highlight;
}
// 1 in full light, 0 in full shadow: nine filtered taps around the point, moved off the surface
// along its normal so that it does not shadow itself. A tap beyond the map is lit.
float ShadowVisibility(vec3 n) {
  vec4 s = uShadowMatrix * vec4(vWorld + n * uShadowNormalOffset, 1.0);
  if (s.z >= 1.0) return 1.0;
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) {
      vec2 tap = s.xy + vec2(x, y) * uShadowTexel;
      vec2 inside = step(vec2(0.0), tap) * step(tap, vec2(1.0));
      sum += mix(1.0, texture(uShadowMap, vec3(tap, s.z - uShadowDepthBias)), inside.x * inside.y);
    }
  return sum / 9.0;
}
void main() {
  float surface = 1.0;
  if (uCutout.w > 0.0) {
    float d = length(vWorld.xz - uCutout.xz);
    if (d < uCutout.w) discard;
    surface = mix(0.3, 1.0, smoothstep(uCutout.w, uCutout.w + uCutoutRim, d));
  }
  if (uOpening.w > 0.0 && vWorld.y < uOpening.y && length(vWorld.xz - uOpening.xz) < uOpening.w)
    surface *= exp((vWorld.y - uOpening.y) / uOpeningFade);
  vec4 base = texture(uTexture, vUv) * uColor;
  if (uUnlit == 1) {
    fragColor = vec4((base.rgb + uEmission) * surface, base.a);
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPosition - vWorld);
  vec3 l0 = normalize(uLight0Direction);
  vec3 sun = Shade(n, v, l0, uLight0Color);
  if (uShadows == 1) {
    // Faces turned from the light keep their wrapped light, so the terminator stays soft.
    float facing = smoothstep(0.0, 0.15, dot(n, l0));
    float along = dot(vWorld - uCameraPosition, uCameraForward);
    float reach = 1.0 - smoothstep(0.8 * uShadowDistance, uShadowDistance, along);
    sun *= 1.0 - uShadowStrength * facing * reach * (1.0 - ShadowVisibility(n));
  }
  vec3 light = uAmbient + sun;
  if (uLight1Mode == 1) light += Shade(n, v, normalize(uLight1Vector), uLight1Color);
  if (uLight1Mode == 2) {
    vec3 toLight = uLight1Vector - vWorld;
    float fade = clamp(1.0 - length(toLight) / max(uLight1Range, 0.001), 0.0, 1.0);
    light += Shade(n, v, normalize(toLight), uLight1Color * fade * fade);
  }
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.2;
  fragColor = vec4((base.rgb * light + base.rgb * rim + uEmission) * surface, base.a);
}
)";

// Depth only, from the light: the same instanced vertices; a cutout lets the light through.
const char* ShadowDepthVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  gl_Position = uLightViewProjection * world;
}
)";

// Writes no colour; the depth value is the only result, and a discarded fragment leaves none. The
// distance test is the same horizontal one as in LitFragment, so the hole in the shadow matches
// the hole in the surface. Change both together.
const char* ShadowDepthFragment = R"(in vec3 vWorld;
uniform vec4 uCutout;
void main() {
  if (uCutout.w > 0.0 && length(vWorld.xz - uCutout.xz) < uCutout.w) discard;
}
)";

// Positions are multiplied by uViewProjection alone, so they must already be in world space. The
// attribute layout differs from Mesh's: location 1 is the uv here and location 2 a four-part
// colour, so a vertex array set up by Mesh::Bind does not fit this program.
const char* UnlitVertex = R"(layout(location = 0) in vec3 aPosition;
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

// For round dots the uv is remapped from 0..1 to -1..1, so its length is the distance from the
// quad's centre. The alpha factor is 1.6 in the middle, 0.8 halfway out and 0 at the rim and in
// the corners. Nearly invisible fragments are discarded, so they write neither colour nor depth.
const char* UnlitFragment = R"(in vec2 vUv;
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

// The base class is built first, so the program is there for the lookups. Each string must match a
// uniform in LitVertex or LitFragment letter for letter; the C++ compiler cannot check it. Some
// values depend on each other: openingFade must be above 0 while the opening has a radius, as the
// shader divides by it, and one fade length below the opening leaves exp(-1), about 0.37, of the
// brightness. With shadowStrength 0.75, a fully shadowed face turned to the light keeps a quarter
// of the main light; with shadowDistance 6, that shadow fades between 4.8 and 6.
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
      unlit(Uniform("uUnlit")),
      shadows(Uniform("uShadows")),
      shadowMap(Uniform("uShadowMap")),
      shadowMatrix(Uniform("uShadowMatrix")),
      shadowTexel(Uniform("uShadowTexel")),
      shadowNormalOffset(Uniform("uShadowNormalOffset")),
      shadowDepthBias(Uniform("uShadowDepthBias")),
      shadowStrength(Uniform("uShadowStrength")),
      cameraForward(Uniform("uCameraForward")),
      shadowDistance(Uniform("uShadowDistance")),
      cutout(Uniform("uCutout")),
      cutoutRim(Uniform("uCutoutRim")),
      opening(Uniform("uOpening")),
      openingFade(Uniform("uOpeningFade")) {}

// GL keeps uniform values per program, so a cutout set on the lit program does not reach this one.
// It also stays in force until it is set again, so a material without an opening needs radius 0
// written here.
ShadowDepthProgram::ShadowDepthProgram()
    : ShaderProgram("shadow depth", ShadowDepthVertex, ShadowDepthFragment),
      lightViewProjection(Uniform("uLightViewProjection")),
      cutout(Uniform("uCutout")) {}

// There is no tint uniform, since colour comes with each vertex. Setting roundDots to 1 turns on
// the soft disc; with 0 the texture's own alpha shapes the quad.
UnlitProgram::UnlitProgram()
    : ShaderProgram("unlit", UnlitVertex, UnlitFragment),
      viewProjection(Uniform("uViewProjection")),
      texture(Uniform("uTexture")),
      roundDots(Uniform("uRoundDots")) {}

}  // namespace engine
