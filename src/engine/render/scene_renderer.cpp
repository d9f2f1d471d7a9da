#include "engine/render/scene_renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/graphics_context.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/debug_lines.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/shader_program.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene.hpp"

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

void SetMatrix(int location, const Matrix4x4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.m.data()); }
void SetVector(int location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }
void SetRgb(int location, Color c, float scale = 1) { glUniform3f(location, c.r * scale, c.g * scale, c.b * scale); }

}  // namespace

SceneRenderer::SceneRenderer() {
  if (!GraphicsContext::available()) {
    Log::Warning("[Renderer] No GL context: the scene will not be drawn");
    return;
  }
  _lit = std::make_unique<ShaderProgram>("lit", LitVertex, LitFragment);
  _unlit = std::make_unique<ShaderProgram>("unlit", UnlitVertex, UnlitFragment);
  glGenBuffers(1, &_instanceBuffer);
  glGenVertexArrays(1, &_dynamicVao);
  glGenBuffers(1, &_dynamicBuffer);
  glBindVertexArray(_dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  if (!GraphicsContext::available() || !_instanceBuffer) return;
  glDeleteBuffers(1, &_instanceBuffer);
  glDeleteBuffers(1, &_dynamicBuffer);
  glDeleteVertexArrays(1, &_dynamicVao);
}

bool SceneRenderer::ready() const { return _lit && _lit->valid() && _unlit && _unlit->valid(); }

void SceneRenderer::OnRender(Scene& scene) {
  _stats = {};
  if (!ready()) return;
  glViewport(0, 0, Screen::width(), Screen::height());
  const std::vector<Camera*>& cameras = SceneRenderables::Of(scene).cameras();
  _cameras.assign(cameras.begin(), cameras.end());
  std::stable_sort(_cameras.begin(), _cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  if (_cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : _cameras) Render(*c);
  DebugLines::Clear();
}

void SceneRenderer::SetBlend(int blendMode) {
  switch (static_cast<BlendMode>(blendMode)) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Transparent:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
  }
}

void SceneRenderer::Render(const Camera& camera) {
  if (!ready()) return;
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    Color b = camera.backgroundColor;
    glClearColor(b.r, b.g, b.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClearFlags::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  DrawMeshes(camera, viewProjection);
  glDepthMask(GL_FALSE);
  DrawSprites(camera, viewProjection);
  DrawParticles(camera, viewProjection);
  DrawDebugLines(viewProjection);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void SceneRenderer::DrawMeshes(const Camera& camera, const Matrix4x4& viewProjection) {
  const Transform& eye = camera.transform();
  const SceneRenderables& renderables = SceneRenderables::Of(camera.scene());
  _batcher.Build(renderables.meshRenderers(), camera.cullingMask, eye.position(), eye.forward());
  const auto& matrices = _batcher.instanceMatrices();
  if (matrices.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices.size() * sizeof(Matrix4x4)), matrices.data(),
               GL_STREAM_DRAW);

  glUseProgram(_lit->id());
  SetMatrix(_lit->Uniform("uViewProjection"), viewProjection);
  SetRgb(_lit->Uniform("uAmbient"), RenderSettings::ambientLight);
  SetVector(_lit->Uniform("uCameraPosition"), eye.position());
  glUniform1i(_lit->Uniform("uTexture"), 0);
  // Main light: the first directional light; second light: the next enabled light.
  const Light* main = nullptr;
  const Light* second = nullptr;
  for (const Light* l : renderables.lights())
    if (!main && l->type == LightType::Directional) main = l;
  for (const Light* l : renderables.lights())
    if (l != main && !second) second = l;
  SetVector(_lit->Uniform("uLight0Direction"), main ? -main->transform().forward() : Vector3{0, 1, 0});
  SetRgb(_lit->Uniform("uLight0Color"), main ? main->color : Color::black(), main ? main->intensity : 0);
  glUniform1i(_lit->Uniform("uLight1Mode"), second ? (second->type == LightType::Directional ? 1 : 2) : 0);
  if (second) {
    SetVector(_lit->Uniform("uLight1Vector"),
              second->type == LightType::Directional ? -second->transform().forward() : second->transform().position());
    SetRgb(_lit->Uniform("uLight1Color"), second->color, second->intensity);
    glUniform1f(_lit->Uniform("uLight1Range"), second->range);
  }
  int colorLoc = _lit->Uniform("uColor"), emissionLoc = _lit->Uniform("uEmission"), unlitLoc = _lit->Uniform("uUnlit");
  glActiveTexture(GL_TEXTURE0);
  bool depthWrites = true;
  for (const DrawBatch& b : _batcher.batches()) {
    if (b.transparent == depthWrites) {
      depthWrites = !b.transparent;
      glDepthMask(depthWrites ? GL_TRUE : GL_FALSE);
    }
    Material& m = *b.material;
    SetBlend(static_cast<int>(m.isTransparent() && m.blend == BlendMode::Opaque ? BlendMode::Transparent : m.blend));
    glUniform4f(colorLoc, m.color.r, m.color.g, m.color.b, m.color.a);
    SetRgb(emissionLoc, m.emission);
    glUniform1i(unlitLoc, m.unlit ? 1 : 0);
    (m.mainTexture ? *m.mainTexture : *Texture::White()).BindableId();
    b.mesh->Bind(_instanceBuffer, static_cast<size_t>(b.firstInstance) * sizeof(Matrix4x4));
    Mesh::SubMesh sub = b.mesh->GetSubMesh(b.subMesh);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(sub.firstIndex) * sizeof(uint32_t)),
                            static_cast<GLsizei>(b.instanceCount));
    ++_stats.drawCalls;
    ++_stats.meshBatches;
    _stats.meshInstances += static_cast<int>(b.instanceCount);
  }
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawSprites(const Camera& camera, const Matrix4x4& viewProjection) {
  std::vector<SpriteRenderer*>& sprites = _sprites;
  sprites.clear();
  for (SpriteRenderer* s : SceneRenderables::Of(camera.scene()).spriteRenderers())
    if (camera.cullingMask & (1u << static_cast<uint32_t>(s->gameObject().layer()))) sprites.push_back(s);
  if (sprites.empty()) return;
  Vector3 eye = camera.transform().position(), forward = camera.transform().forward();
  std::stable_sort(sprites.begin(), sprites.end(), [&](SpriteRenderer* a, SpriteRenderer* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return Vector3::Dot(a->transform().position() - eye, forward) >
           Vector3::Dot(b->transform().position() - eye, forward);
  });
  glUseProgram(_unlit->id());
  SetMatrix(_unlit->Uniform("uViewProjection"), viewProjection);
  glUniform1i(_unlit->Uniform("uTexture"), 0);
  for (SpriteRenderer* s : sprites) {
    const Transform& t = s->transform();
    Vector2 h = s->size * 0.5f;
    Vector3 corners[4] = {t.TransformPoint({-h.x, -h.y, 0}), t.TransformPoint({h.x, -h.y, 0}),
                          t.TransformPoint({h.x, h.y, 0}), t.TransformPoint({-h.x, h.y, 0})};
    Vector2 uv[4] = {s->uvMin, {s->uvMax.x, s->uvMin.y}, s->uvMax, {s->uvMin.x, s->uvMax.y}};
    Color c = s->color;
    _vertices.clear();
    for (int i : {0, 1, 2, 0, 2, 3})
      _vertices.push_back({corners[i].x, corners[i].y, corners[i].z, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
    SetBlend(static_cast<int>(s->blend == BlendMode::Opaque ? BlendMode::Transparent : s->blend));
    unsigned texture = (s->texture ? *s->texture : *Texture::White()).BindableId();
    DrawDynamic(GL_TRIANGLES, _vertices, texture, false);
    ++_stats.sprites;
  }
}

void SceneRenderer::DrawParticles(const Camera& camera, const Matrix4x4& viewProjection) {
  const Transform& eye = camera.transform();
  Vector3 right = eye.right(), up = eye.up();
  glUseProgram(_unlit->id());
  SetMatrix(_unlit->Uniform("uViewProjection"), viewProjection);
  glUniform1i(_unlit->Uniform("uTexture"), 0);
  for (ParticleSystem* p : SceneRenderables::Of(camera.scene()).particleSystems()) {
    if (p->particles().empty()) continue;
    if (!(camera.cullingMask & (1u << static_cast<uint32_t>(p->gameObject().layer())))) continue;
    _vertices.clear();
    for (const auto& particle : p->particles()) {
      Vector3 centre = p->WorldPosition(particle);
      Color c = p->CurrentColor(particle);
      float h = particle.size * 0.5f;
      Vector3 q[4] = {centre - right * h - up * h, centre + right * h - up * h, centre + right * h + up * h,
                      centre - right * h + up * h};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int i : {0, 1, 2, 0, 2, 3})
        _vertices.push_back({q[i].x, q[i].y, q[i].z, uv[i][0], uv[i][1], c.r, c.g, c.b, c.a});
    }
    SetBlend(static_cast<int>(p->blend == BlendMode::Opaque ? BlendMode::Transparent : p->blend));
    unsigned texture = (p->texture ? *p->texture : *Texture::White()).BindableId();
    DrawDynamic(GL_TRIANGLES, _vertices, texture, !p->texture);
    _stats.particles += p->particleCount();
  }
}

void SceneRenderer::DrawDebugLines(const Matrix4x4& viewProjection) {
  if (!DebugLines::enabled() || DebugLines::lines().empty()) return;
  _vertices.clear();
  for (const auto& l : DebugLines::lines()) {
    _vertices.push_back({l.from.x, l.from.y, l.from.z, 0, 0, l.color.r, l.color.g, l.color.b, l.color.a});
    _vertices.push_back({l.to.x, l.to.y, l.to.z, 0, 0, l.color.r, l.color.g, l.color.b, l.color.a});
  }
  glUseProgram(_unlit->id());
  SetMatrix(_unlit->Uniform("uViewProjection"), viewProjection);
  SetBlend(static_cast<int>(BlendMode::Transparent));
  glDisable(GL_DEPTH_TEST);
  DrawDynamic(GL_LINES, _vertices, Texture::White()->BindableId(), false);
  glEnable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawDynamic(unsigned mode, const std::vector<SpriteVertex>& vertices, unsigned texture,
                                bool roundDots) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(_unlit->Uniform("uRoundDots"), roundDots ? 1 : 0);
  glBindVertexArray(_dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
  ++_stats.drawCalls;
}

}  // namespace engine
