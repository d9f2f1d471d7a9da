/*
 * Draws a scene's root canvases with OpenGL, on top of what is already in the framebuffer. Each
 * frame the canvases are laid out against the viewport; then, one after another, each is turned
 * into a mesh, uploaded and drawn with one call per span. The mesh and the buffers are shared by
 * the canvases, so a canvas must be drawn before the next one is built. The GL objects belong to
 * one context and are made again when a different one is current. Without a context the layout
 * still runs and nothing is drawn.
 */
#include "engine/ui/ui_renderer.hpp"

#include <SDL.h>

#include "engine/core/gl.hpp"
#include "engine/core/log.hpp"
#include "engine/render/shader_program.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/bitmap.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"

namespace engine {

namespace {

// Maps pixels to clip space: on a screen 1920 wide, x = 0 becomes -1, 960 becomes 0 and 1920
// becomes 1. The kind arrives as a float, so half is added before it is cut to an integer.
constexpr const char* VertexShader = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vKind;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKind = int(aKind + 0.5);
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Per vertex kind: 0 colour image, 1 distance field in the red channel (0.5 on the outline),
// 2 the vertex colour alone. Both textures are sampled outside the branch, so that the
// distance field's screen-space derivative is well defined.
constexpr const char* FragmentShader = R"(in vec2 vUv;
in vec4 vColor;
flat in int vKind;
uniform sampler2D uTexture;
uniform sampler2D uDistanceField;
out vec4 fragColor;
void main() {
  vec4 image = texture(uTexture, vUv);
  float d = texture(uDistanceField, vUv).r;
  float w = max(fwidth(d) * 0.75, 1e-4);
  if (vKind == 1) {
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
  } else if (vKind == 0) {
    fragColor = image * vColor;
  } else {
    fragColor = vColor;
  }
}
)";

}  // namespace

struct UiRenderer::Gpu {
  void* context = nullptr;
  // Stays set together with `context`, so a shader that does not link is reported once per context
  // and not retried every frame.
  bool failed = false;
  std::unique_ptr<ShaderProgram> program;
  GLuint vao = 0, vbo = 0, ibo = 0, white = 0;
  GLint screenLocation = -1;
  struct Uploaded {
    GLuint id = 0;
    uint32_t version = 0;
  };
  // Keyed by the bitmap's address, so canvases and spans that use the same bitmap share one
  // texture.
  std::unordered_map<const Bitmap*, Uploaded> textures;

  // Also forgets the cached textures, so each bitmap is uploaded again when it is next needed.
  bool Create(void* ctx) {
    // Names made in an earlier context died with it: start over without deleting them.
    if (program) program->Abandon();
    *this = Gpu{};
    context = ctx;
    program = std::make_unique<ShaderProgram>("ui", VertexShader, FragmentShader);
    if (!program->valid()) {
      Log::Error("[UiRenderer] Shader program does not link; the user interface is not drawn");
      failed = true;
      return false;
    }
    screenLocation = program->Uniform("uScreen");
    glUseProgram(program->id());
    // The sampler units must match the ones OnRender binds: 0 for images, 1 for distance fields.
    // glUniform acts on the program in use, hence the glUseProgram before it.
    glUniform1i(program->Uniform("uTexture"), 0);
    glUniform1i(program->Uniform("uDistanceField"), 1);
    glUseProgram(0);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array records the attribute layout and the index buffer, but not the
    // GL_ARRAY_BUFFER binding. That is why OnRender binds `vbo` again and not `ibo`.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, kind)));
    glBindVertexArray(0);
    // Stands in for a texture that a span does not use, since the shader samples both units for
    // every pixel.
    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    white = MakeTexture(1, 1, 4, whitePixel);
    return true;
  }

  // Fills the bound texture: one channel (a distance field) as red, otherwise RGBA.
  static void Upload(int w, int h, int channels, const uint8_t* pixels) {
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, channels == 1 ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  }

  static GLuint MakeTexture(int w, int h, int channels, const uint8_t* pixels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    Upload(w, h, channels, pixels);
    // There are no mipmaps, and GL's default minifying filter needs them; without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
  }

  // Returns the texture's name and leaves the final binding to the caller. An upload binds the
  // texture on the active unit on the way, so select the unit before calling.
  GLuint Bind(const Bitmap* b) {
    if (!b || b->pixels.empty()) return white;
    Uploaded& u = textures[b];
    if (u.id == 0) {
      u.id = MakeTexture(b->width, b->height, b->channels, b->pixels.data());
      u.version = b->version;
    } else if (u.version != b->version) {
      // Same GL name with new contents; the size may have changed too, as the storage is specified
      // anew.
      glBindTexture(GL_TEXTURE_2D, u.id);
      Upload(b->width, b->height, b->channels, b->pixels.data());
      u.version = b->version;
    }
    return u.id;
  }
};

UiRenderer::UiRenderer() : _gpu(std::make_unique<Gpu>()) {}
UiRenderer::~UiRenderer() {
  // GL names belong to their context: free them only while that context is still current.
  if (!_gpu->context || _gpu->failed || SDL_GL_GetCurrentContext() != _gpu->context) {
    if (_gpu->program) _gpu->program->Abandon();
    return;
  }
  for (auto& [bitmap, uploaded] : _gpu->textures) glDeleteTextures(1, &uploaded.id);
  glDeleteTextures(1, &_gpu->white);
  glDeleteBuffers(1, &_gpu->vbo);
  glDeleteBuffers(1, &_gpu->ibo);
  glDeleteVertexArrays(1, &_gpu->vao);
}

// Adds to `mesh` without clearing it, which is the caller's part; `graphics` is scratch space and
// is emptied here. Transform, multiplier and clip are set anew for each graphic, but the mesh's
// texture is not, so PopulateMesh must choose its own.
void UiRenderer::BuildMesh(const Canvas& canvas, UiMesh& mesh, std::vector<Graphic*>& graphics) {
  graphics.clear();
  canvas.CollectGraphics(graphics);
  for (Graphic* g : graphics) {
    float alpha = CanvasGroup::EffectOn(g->transform()).alpha;
    if (alpha <= 0) continue;
    mesh.SetTransform(g->transform().localToWorldMatrix());
    mesh.SetColorMultiplier(Color(1, 1, 1, alpha));
    if (Rect clip; RectMask::ClipRectOf(g->transform(), clip))
      mesh.SetClipRect(clip);
    else
      mesh.ClearClipRect();
    g->PopulateMesh(mesh);
  }
  mesh.ClearClipRect();
}

void UiRenderer::OnRender(Scene& scene) {
  // Reset before any early return, so a frame that draws nothing reports no draw calls.
  _stats = {};
  Canvas::RootsInDrawingOrder(scene, _canvases);
  const std::vector<Canvas*>& canvases = _canvases;
  if (canvases.empty()) return;
  void* context = SDL_GL_GetCurrentContext();
  GLint viewport[4] = {0, 0, 0, 0};
  if (context) glGetIntegerv(GL_VIEWPORT, viewport);
  for (Canvas* c : canvases) {
    // An empty viewport, or no context, leaves the canvas with its last screen size.
    if (viewport[2] > 0 && viewport[3] > 0)
      c->screenSize = {static_cast<float>(viewport[2]), static_cast<float>(viewport[3])};
    c->UpdateLayout();
  }
  if (!context) return;
  if (_gpu->context != context && !_gpu->Create(context)) return;
  if (_gpu->failed) return;

  // These three switches are restored at the end; the blend function stays as set below.
  GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(_gpu->program->id());
  glUniform2f(_gpu->screenLocation, static_cast<float>(viewport[2]), static_cast<float>(viewport[3]));
  glBindVertexArray(_gpu->vao);
  for (Canvas* c : canvases) {
    _mesh.Clear();
    BuildMesh(*c, _mesh, _graphics);
    if (_mesh.indices().empty()) continue;
    glBindBuffer(GL_ARRAY_BUFFER, _gpu->vbo);
    // Specifying the whole store anew lets the driver hand out fresh memory instead of waiting for
    // the previous canvas's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_mesh.vertices().size() * sizeof(UiVertex)),
                 _mesh.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_mesh.indices().size() * sizeof(uint32_t)),
                 _mesh.indices().data(), GL_STREAM_DRAW);
    // The order of spans is the drawing order: with the depth test off, later ones cover earlier
    // ones.
    for (const UiDrawSpan& span : _mesh.spans()) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, _gpu->Bind(span.distanceField));
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, _gpu->Bind(span.texture));
      // With an index buffer bound, the last argument is a byte offset: firstIndex 6 gives 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(span.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(span.firstIndex) * sizeof(uint32_t)));
      ++_stats.drawCalls;
    }
  }
  glBindVertexArray(0);
  glUseProgram(0);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!blend) glDisable(GL_BLEND);
}

}  // namespace engine
