/*
 * Turns the lists of enabled components in a scene into GL draw calls, one camera at a time.
 * Renderers of meshes are gathered into instanced batches whose matrices go to a buffer in one
 * upload, while sprites, particles and debug lines are built as world-space vertices on the CPU
 * and sent through one shared dynamic buffer. The passes talk through GL state as much as through
 * members: a pass may rely on the program, depth mask or texture unit that an earlier step left,
 * so their order matters. The scratch vectors and the statistics are members, kept between calls
 * so that their memory is reused.
 */
#include "engine/render/scene_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/debug_lines.hpp"
#include "engine/core/gl.hpp"
#include "engine/core/graphics_context.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/scene_programs.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/surface_cutout.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

void SetMatrix(int location, const Matrix4x4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.m.data()); }
void SetVector(int location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }
// The colour's alpha is dropped; lights pass their intensity as the scale, so a colour of 0.5 at
// intensity 3 arrives as 1.5, unclamped.
void SetRgb(int location, Color c, float scale = 1) { glUniform3f(location, c.r * scale, c.g * scale, c.b * scale); }
// An infinite or NaN depth gives no well, since it would end up in the scale of the well's matrix.
// Both loops in DrawWells must use this same test, or matrices and draws fall out of step.
bool HasWell(const SurfaceCutout& c) { return c.worldRadius() > 0 && std::isfinite(c.depth) && c.depth > 0; }

// Shared by the shadow and colour passes, so both get the same hole for a material. Acts on the
// program in use, which must be the one the location came from.
void SetCutout(int location, const Material& m) {
  const MaterialCutout& c = m.cutout();
  glUniform4f(location, c.centre.x, c.centre.y, c.centre.z, c.radius);
}

}  // namespace

// Without a context the programs stay null and the buffer names 0; ready() and the destructor
// recognise that state.
SceneRenderer::SceneRenderer() {
  if (!GraphicsContext::available()) {
    Log::Warning("[Renderer] No GL context: the scene will not be drawn");
    return;
  }
  _lit = std::make_unique<LitProgram>();
  _unlit = std::make_unique<UnlitProgram>();
  _shadowDepth = std::make_unique<ShadowDepthProgram>();
  glGenBuffers(1, &_instanceBuffer);
  glGenBuffers(1, &_shadowInstanceBuffer);
  glGenBuffers(1, &_wellInstanceBuffer);
  glGenVertexArrays(1, &_dynamicVao);
  glGenBuffers(1, &_dynamicBuffer);
  glBindVertexArray(_dynamicVao);
  // Must be bound before the attribute pointers are set: each pointer records the buffer bound at
  // that moment. DrawDynamic later refills this same buffer, so the recorded layout stays valid.
  glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
  glEnableVertexAttribArray(0);
  // The offsets follow SpriteVertex, nine floats or 36 bytes: position at 0, texture coordinates
  // at 12, colour at 20. Changing the struct means changing these calls.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  // A zero buffer name means the constructor returned early and there is nothing to delete. The
  // context may also have gone before the renderer, and then no GL call may be made.
  if (!GraphicsContext::available() || !_instanceBuffer) return;
  glDeleteBuffers(1, &_instanceBuffer);
  glDeleteBuffers(1, &_shadowInstanceBuffer);
  glDeleteBuffers(1, &_wellInstanceBuffer);
  glDeleteBuffers(1, &_dynamicBuffer);
  glDeleteVertexArrays(1, &_dynamicVao);
}

bool SceneRenderer::ready() const {
  return _lit && _lit->valid() && _unlit && _unlit->valid() && _shadowDepth && _shadowDepth->valid();
}

void SceneRenderer::OnRender(Scene& scene) {
  // Reset before the readiness test, so a frame that draws nothing reports zeros. Render only adds
  // to the counts, which therefore sum over all cameras of the frame.
  _stats = {};
  if (!ready()) return;
  glViewport(0, 0, Screen::width(), Screen::height());
  const std::vector<Camera*>& cameras = SceneRenderables::Of(scene).cameras();
  // Sorted in a copy, as the scene's own list has to stay in the order of enabling.
  _cameras.assign(cameras.begin(), cameras.end());
  // Few cameras: an insertion sort keeps equal depths in enabling order without a buffer.
  for (size_t i = 1; i < _cameras.size(); ++i)
    for (size_t j = i; j > 0 && _cameras[j]->depth < _cameras[j - 1]->depth; --j)
      std::swap(_cameras[j], _cameras[j - 1]);
  // With no camera nobody else would clear, and the last image or undefined contents would stay on
  // screen.
  if (_cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : _cameras) Render(*c);
  // Only after the last camera, so that every camera gets to draw the same lines.
  DebugLines::Clear();
}

void SceneRenderer::SetBlend(int blendMode) {
  switch (static_cast<BlendMode>(blendMode)) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Transparent:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that the target's alpha builds up as coverage: 0.5 drawn over
      // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With the colour factors it would be 0.25 + 0.25 = 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // The target colour is kept whole and the source added to it, so the order of additive draws
      // among themselves does not change the colour.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
  }
}

void SceneRenderer::Render(const Camera& camera) {
  if (!ready()) return;
  const SceneRenderables& renderables = SceneRenderables::Of(camera.scene());
  // Comes before both the shadow and the mesh pass, which read the cutouts from the materials.
  for (const SurfaceCutout* c : renderables.surfaceCutouts()) c->Apply();
  SceneLights lights = FindLights(renderables);
  // The shadow pass draws into its own target, so it comes before this camera's clear.
  _shadowed = lights.main && lights.main->shadows && DrawShadowMap(camera, *lights.main, renderables);
  // With other flags nothing is cleared and the camera draws over what is there, depth included.
  // Clearing depth needs the depth mask on, which is why it is restored at the end.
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
  DrawMeshes(camera, viewProjection, renderables, lights);
  // What follows is still hidden by nearer meshes but writes no depth, so blended quads do not cut
  // holes in each other; the order of drawing decides instead.
  glDepthMask(GL_FALSE);
  DrawSprites(camera, viewProjection);
  DrawParticles(camera, viewProjection);
  DrawDebugLines(viewProjection);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

SceneRenderer::SceneLights SceneRenderer::FindLights(const SceneRenderables& renderables) {
  // Main light: the first directional light; second light: the next enabled light.
  SceneLights found;
  for (const Light* l : renderables.lights())
    if (!found.main && l->type == LightType::Directional) found.main = l;
  // A second pass, because the second light may stand before the main one. For a point light A,
  // then directional B and C, main is B and second is A. With no directional light main stays null
  // and the first light becomes second.
  for (const Light* l : renderables.lights())
    if (l != found.main && !found.second) found.second = l;
  return found;
}

bool SceneRenderer::DrawShadowMap(const Camera& camera, const Light& light, const SceneRenderables& renderables) {
  const Transform& eye = camera.transform();
  ShadowReceiverView view{eye.position(),  eye.rotation(),       camera.fieldOfView,
                          camera.aspect(), camera.nearClipPlane, std::min(camera.farClipPlane, light.shadowDistance)};
  // Written as a negation so that NaN fails too. A shadow distance of 0.2 with a near plane at 0.3
  // leaves no range to fit, and the camera goes without shadows.
  if (!(view.farClip > view.nearClip)) return false;
  _shadowDistance = view.farClip;
  // All layers are let through, unlike in DrawMeshes: an object this camera's mask hides can still
  // cast a shadow into its view.
  _shadowBatcher.Build(renderables.meshRenderers(), 0xffffffffu, eye.position(), eye.forward(),
                       BatchPass::ShadowCasters);
  const auto& matrices = _shadowBatcher.instanceMatrices();
  // The map is prepared only when something casts, and before the fit below, which needs its size.
  if (matrices.empty() || !_shadowMap.Prepare(RenderSettings::shadowMapSize)) return false;
  // Casters up to the shadow distance beyond the view, towards the light, still reach into it.
  _shadow = FitDirectionalShadow(view, light.transform().rotation(), _shadowMap.size(), light.shadowDistance);

  glBindBuffer(GL_ARRAY_BUFFER, _shadowInstanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices.size() * sizeof(Matrix4x4)), matrices.data(),
               GL_STREAM_DRAW);
  _shadowMap.Begin();
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Slope-scaled offset against acne on surfaces at a grazing angle to the light.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 1.0f);
  glUseProgram(_shadowDepth->id());
  SetMatrix(_shadowDepth->lightViewProjection, _shadow.viewProjection);
  for (const DrawBatch& b : _shadowBatcher.batches()) {
    SetCutout(_shadowDepth->cutout, *b.material);
    DrawBatchInstances(b, _shadowInstanceBuffer);
    ++_stats.shadowDrawCalls;
  }
  // The offset is global GL state; left on, it would shift the depth of the meshes in the colour
  // pass too.
  glDisable(GL_POLYGON_OFFSET_FILL);
  _shadowMap.End();
  return true;
}

// Leaves the lit program in use; DrawMeshes and DrawWells set their own uniforms on it afterwards.
void SceneRenderer::SetLitUniforms(const Camera& camera, const Matrix4x4& viewProjection,
                                   const SceneRenderables& renderables, const SceneLights& lights) {
  const LitProgram& lit = *_lit;
  glUseProgram(lit.id());
  SetMatrix(lit.viewProjection, viewProjection);
  SetRgb(lit.ambient, RenderSettings::ambientLight);
  SetVector(lit.cameraPosition, camera.transform().position());
  glUniform1i(lit.texture, 0);
  const Light* main = lights.main;
  const Light* second = lights.second;
  // Negated to point towards the light: one shining along (0, -1, 0) gives (0, 1, 0). Without a
  // main light the direction is a placeholder, as the colour below is then black.
  SetVector(lit.light0Direction, main ? -main->transform().forward() : Vector3{0, 1, 0});
  SetRgb(lit.light0Color, main ? main->color : Color::black(), main ? main->intensity : 0);
  // 0 is no second light, 1 directional, 2 positional. The mode decides whether light1Vector holds
  // a direction or a position; at 0 the other light1 uniforms keep their old values.
  glUniform1i(lit.light1Mode, second ? (second->type == LightType::Directional ? 1 : 2) : 0);
  if (second) {
    SetVector(lit.light1Vector,
              second->type == LightType::Directional ? -second->transform().forward() : second->transform().position());
    SetRgb(lit.light1Color, second->color, second->intensity);
    glUniform1f(lit.light1Range, second->range);
  }

  glUniform1i(lit.shadows, _shadowed ? 1 : 0);
  // Set even without shadows: samplers start on unit 0, where the mesh texture is, and GL rejects
  // a draw in which samplers of different types share a unit.
  glUniform1i(lit.shadowMap, 1);
  if (_shadowed) {
    // Clip space [-1, 1] to map coordinates [0, 1].
    Matrix4x4 toMap = Matrix4x4::TRS(Vector3::one() * 0.5f, Quaternion::identity(), Vector3::one() * 0.5f);
    // Applied right to left: project into the light's clip space, then halve and shift, so -1
    // becomes 0, 0 becomes 0.5 and 1 stays 1.
    SetMatrix(lit.shadowMatrix, toMap * _shadow.viewProjection);
    glUniform1f(lit.shadowTexel, 1.0f / static_cast<float>(_shadowMap.size()));
    // Both biases are given in shadow texels, so they keep pace with the fitted area. A normal
    // bias of 2 at a texel size of 0.05 is an offset of 0.1; negative settings count as 0.
    glUniform1f(lit.shadowNormalOffset, std::max(main->shadowNormalBias, 0.0f) * _shadow.texelSize);
    // Divided by the depth range because the map stores depth as a fraction of it: bias 1, texel
    // 0.05 and range 50 give 0.001. The floor prevents a division by zero.
    glUniform1f(lit.shadowDepthBias,
                std::max(main->shadowBias, 0.0f) * _shadow.texelSize / std::max(_shadow.depthRange, 1e-6f));
    glUniform1f(lit.shadowStrength, std::clamp(main->shadowStrength, 0.0f, 1.0f));
    SetVector(lit.cameraForward, camera.transform().forward());
    glUniform1f(lit.shadowDistance, _shadowDistance);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _shadowMap.texture());
    // Texture binds act on the active unit, so later ones would replace the shadow map if unit 1
    // stayed active.
    glActiveTexture(GL_TEXTURE0);
  }

  // The opening that darkens what is below it: the first cutout that makes one.
  const SurfaceCutout* opening = nullptr;
  for (const SurfaceCutout* c : renderables.surfaceCutouts())
    if (!opening && c->worldRadius() > 0) opening = c;
  Vector3 centre = opening ? opening->centre() : Vector3::zero();
  // A radius of 0 stands for no opening. The fade depth below never goes under 0.001, so a setting
  // of 0 stays usable as a divisor.
  glUniform4f(lit.opening, centre.x, centre.y, centre.z, opening ? opening->worldRadius() : 0);
  glUniform1f(lit.openingFade, opening ? std::max(opening->fadeDepth, 1e-3f) : 1);
}

void SceneRenderer::DrawMeshes(const Camera& camera, const Matrix4x4& viewProjection,
                               const SceneRenderables& renderables, const SceneLights& lights) {
  const Transform& eye = camera.transform();
  _batcher.Build(renderables.meshRenderers(), camera.cullingMask, eye.position(), eye.forward());
  const auto& matrices = _batcher.instanceMatrices();
  bool wells = !renderables.surfaceCutouts().empty();
  // Without meshes the cutouts may still have wells to draw, and those need the lit uniforms set
  // below.
  if (matrices.empty() && !wells) return;
  glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(matrices.size() * sizeof(Matrix4x4)), matrices.data(),
               GL_STREAM_DRAW);
  SetLitUniforms(camera, viewProjection, renderables, lights);

  const LitProgram& lit = *_lit;
  glActiveTexture(GL_TEXTURE0);
  bool wellsDrawn = false;
  for (const DrawBatch& b : _batcher.batches()) {
    // Relies on opaque batches coming first in the list. The wells go in at the first transparent
    // batch, while depth is still written, so transparent surfaces blend over them.
    if (b.transparent && !wellsDrawn) {
      DrawWells(renderables);
      wellsDrawn = true;
      glDepthMask(GL_FALSE);
    }
    Material& m = *b.material;
    // A material that counts as transparent but is set to Opaque is alpha blended, as its alpha
    // would otherwise have no effect on the target.
    SetBlend(static_cast<int>(m.isTransparent() && m.blend == BlendMode::Opaque ? BlendMode::Transparent : m.blend));
    glUniform4f(lit.color, m.color.r, m.color.g, m.color.b, m.color.a);
    SetRgb(lit.emission, m.emission);
    glUniform1i(lit.unlit, m.unlit ? 1 : 0);
    // Set again for each batch, like the colour, emission and unlit flag, since DrawWells may have
    // overwritten them all in between.
    SetCutout(lit.cutout, m);
    glUniform1f(lit.cutoutRim, m.cutout().rim);
    (m.mainTexture ? *m.mainTexture : *Texture::White()).BindableId();
    DrawBatchInstances(b, _instanceBuffer);
    ++_stats.meshBatches;
    _stats.meshInstances += static_cast<int>(b.instanceCount);
  }
  // No transparent batch came up, so the wells are still to be drawn.
  if (!wellsDrawn) DrawWells(renderables);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawWells(const SceneRenderables& renderables) {
  _wellMatrices.clear();
  for (const SurfaceCutout* c : renderables.surfaceCutouts())
    if (HasWell(*c))
      _wellMatrices.push_back(
          Matrix4x4::TRS(c->centre(), Quaternion::identity(), {2 * c->worldRadius(), c->depth, 2 * c->worldRadius()}));
  if (_wellMatrices.empty()) return;
  // A buffer of its own: the transparent batches drawn after this still read their matrices from
  // _instanceBuffer.
  glBindBuffer(GL_ARRAY_BUFFER, _wellInstanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_wellMatrices.size() * sizeof(Matrix4x4)), _wellMatrices.data(),
               GL_STREAM_DRAW);
  const LitProgram& lit = *_lit;
  SetBlend(static_cast<int>(BlendMode::Opaque));
  glUniform1i(lit.unlit, 1);
  SetRgb(lit.emission, Color::black());
  // A zero radius, so that the hole of the last material drawn does not carry over to the wells.
  glUniform4f(lit.cutout, 0, 0, 0, 0);
  Texture::White()->BindableId();
  Mesh& well = *PrimitiveMesh::Get(PrimitiveType::Well);
  Mesh::SubMesh sub = well.GetSubMesh(0);
  size_t drawn = 0;
  for (const SurfaceCutout* c : renderables.surfaceCutouts()) {
    if (!HasWell(*c)) continue;
    Color inside = c->insideColor;
    glUniform4f(lit.color, inside.r, inside.g, inside.b, 1);
    // Counts wells, not cutouts. If A and C have wells and B has none, C is the second matrix in
    // the buffer. One draw each, as the inside colour is a uniform.
    well.Bind(_wellInstanceBuffer, drawn++ * sizeof(Matrix4x4));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(sub.firstIndex) * sizeof(uint32_t)), 1);
    ++_stats.drawCalls;
  }
}

void SceneRenderer::DrawBatchInstances(const DrawBatch& b, unsigned instanceBuffer) {
  // The batch's place in the shared buffer goes in as a byte offset here, so the draw call itself
  // starts at instance 0. The buffer must be filled and the program in use already.
  b.mesh->Bind(instanceBuffer, static_cast<size_t>(b.firstInstance) * sizeof(Matrix4x4));
  Mesh::SubMesh sub = b.mesh->GetSubMesh(b.subMesh);
  // GL takes the start of the indices in bytes: firstIndex 300 is byte 1200.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<size_t>(sub.firstIndex) * sizeof(uint32_t)),
                          static_cast<GLsizei>(b.instanceCount));
  ++_stats.drawCalls;
}

void SceneRenderer::DrawSprites(const Camera& camera, const Matrix4x4& viewProjection) {
  Vector3 eye = camera.transform().position(), forward = camera.transform().forward();
  _sprites.clear();
  const std::vector<SpriteRenderer*>& all = SceneRenderables::Of(camera.scene()).spriteRenderers();
  // A layer is a bit of the mask: layer 3 tests bit value 8. Layers have to be 0 to 31, the width
  // of the shift. Depth is measured along the view direction, not as distance from the eye.
  for (size_t i = 0; i < all.size(); ++i)
    if (camera.cullingMask & (1u << static_cast<uint32_t>(all[i]->gameObject().layer())))
      _sprites.push_back({all[i], Vector3::Dot(all[i]->transform().position() - eye, forward), i});
  if (_sprites.empty()) return;
  // By sorting order, then far to near; std::sort with the list index as the last key, as
  // stable_sort would allocate a buffer.
  std::sort(_sprites.begin(), _sprites.end(), [](const SortedSprite& a, const SortedSprite& b) {
    if (a.sprite->sortingOrder != b.sprite->sortingOrder) return a.sprite->sortingOrder < b.sprite->sortingOrder;
    // The farther sprite comes first. With order 0 at depths 5 and 9 and order 1 at depth 20, the
    // result is 9, 5, 20: sorting order wins over depth.
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.index < b.index;
  });
  glUseProgram(_unlit->id());
  SetMatrix(_unlit->viewProjection, viewProjection);
  glUniform1i(_unlit->texture, 0);
  for (const SortedSprite& sorted : _sprites) {
    SpriteRenderer* s = sorted.sprite;
    const Transform& t = s->transform();
    Vector2 h = s->size * 0.5f;
    Vector3 corners[4] = {t.TransformPoint({-h.x, -h.y, 0}), t.TransformPoint({h.x, -h.y, 0}),
                          t.TransformPoint({h.x, h.y, 0}), t.TransformPoint({-h.x, h.y, 0})};
    Vector2 uv[4] = {s->uvMin, {s->uvMax.x, s->uvMin.y}, s->uvMax, {s->uvMin.x, s->uvMax.y}};
    Color c = s->color;
    _vertices.clear();
    // Two triangles sharing the diagonal from corner 0 to corner 2; corners and uv are listed in
    // the same order round the quad.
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
  // Quads are spanned by the camera's own axes, so particles face it and turn with its roll.
  Vector3 right = eye.right(), up = eye.up();
  glUseProgram(_unlit->id());
  SetMatrix(_unlit->viewProjection, viewProjection);
  glUniform1i(_unlit->texture, 0);
  for (ParticleSystem* p : SceneRenderables::Of(camera.scene()).particleSystems()) {
    if (p->particles().empty()) continue;
    if (!(camera.cullingMask & (1u << static_cast<uint32_t>(p->gameObject().layer())))) continue;
    _vertices.clear();
    // Room for the system at its fullest, so that its particles growing allocates nothing.
    _vertices.reserve(6 * static_cast<size_t>(std::max(p->maxParticles, 0)));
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
    // Without a texture the particles are asked for as round dots, instead of plain white squares
    // tinted by their colour.
    DrawDynamic(GL_TRIANGLES, _vertices, texture, !p->texture);
    // Adds up per camera, so a system seen by two cameras counts twice.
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
  SetMatrix(_unlit->viewProjection, viewProjection);
  SetBlend(static_cast<int>(BlendMode::Transparent));
  // Lines show through the meshes in front of them.
  glDisable(GL_DEPTH_TEST);
  DrawDynamic(GL_LINES, _vertices, Texture::White()->BindableId(), false);
  glEnable(GL_DEPTH_TEST);
}

// The unlit program must already be in use with its matrix set, because the uniform below goes to
// the current program. The buffer is refilled on every call, so the vertices can be reused as soon
// as it returns.
void SceneRenderer::DrawDynamic(unsigned mode, const std::vector<SpriteVertex>& vertices, unsigned texture,
                                bool roundDots) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(_unlit->roundDots, roundDots ? 1 : 0);
  glBindVertexArray(_dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, _dynamicBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
  ++_stats.drawCalls;
}

}  // namespace engine
