/*
 * Keeps a mesh's triangles in CPU memory and mirrors them lazily in GL buffers. Bind compares the
 * context generation it last saw with the current one, makes new GL names when it has none,
 * uploads while the dirty flag is set, and then aims the instance attributes at the caller's
 * buffer. Release deletes the names only under the context that made them.
 */
#include "engine/render/mesh.hpp"

#include <algorithm>

#include "engine/core/gl.hpp"
#include "engine/core/graphics_context.hpp"

namespace engine {

Mesh::~Mesh() { Release(); }

Mesh::SubMesh Mesh::GetSubMesh(int index) const {
  if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  // An index past the end picks the last submesh: with three submeshes, 5 becomes 2.
  index = std::clamp(index, 0, static_cast<int>(subMeshes.size()) - 1);
  return subMeshes[static_cast<size_t>(index)];
}

Vector3 Mesh::boundsMin() const {
  if (vertices.empty()) return {};
  Vector3 m = vertices[0].position;
  for (const Vertex& v : vertices)
    m = {std::min(m.x, v.position.x), std::min(m.y, v.position.y), std::min(m.z, v.position.z)};
  return m;
}

Vector3 Mesh::boundsMax() const {
  if (vertices.empty()) return {};
  Vector3 m = vertices[0].position;
  for (const Vertex& v : vertices)
    m = {std::max(m.x, v.position.x), std::max(m.y, v.position.y), std::max(m.z, v.position.z)};
  return m;
}

void Mesh::Release() {
  // Names from a context that has gone away died with it.
  if (_vao && _contextGeneration == GraphicsContext::generation() && GraphicsContext::available()) {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ebo);
  }
  _vao = _vbo = _ebo = 0;
}

void Mesh::Bind(unsigned instanceBuffer, size_t instanceOffset) {
  // After a context change the old names mean nothing, so they are dropped without a delete, and
  // the dirty flag forces a full upload into the new buffers.
  if (_contextGeneration != GraphicsContext::generation()) {
    _vao = _vbo = _ebo = 0;
    _contextGeneration = GraphicsContext::generation();
    _dirty = true;
  }
  if (!_vao) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
  }
  glBindVertexArray(_vao);
  if (_dirty) {
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while _vao is bound; later calls
    // skip it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    _dirty = false;
  }
  // Set on every call because buffer and offset change from draw to draw. A mat4 takes four vec4
  // locations: column 2 is attribute 5, read 32 bytes past instanceOffset.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                          reinterpret_cast<void*>(instanceOffset + i * 4 * sizeof(float)));
    glVertexAttribDivisor(3 + i, 1);
  }
}

}  // namespace engine
