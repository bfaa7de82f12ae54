/*
 * Repeats a mesh's vertices and indices into static GPU buffers, so that drawing n copies means
 * drawing the first n stretches of one index buffer. The constructor settles the number of copies,
 * tags each vertex with its copy number and records the layout in a vertex array, which Draw
 * relies on without binding it.
 */
#include "engine/render/MeshCopies.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace engine::render {
namespace {

constexpr std::size_t IndexReach = std::size_t{std::numeric_limits<std::uint16_t>::max()} + 1;

// A vertex of one copy: the mesh's own, and which copy it belongs to.
struct CopyVertex {
  Vector3 Position;
  Vector3 Normal;
  float Copy;
};

void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

int MeshCopies::CopiesFor(std::size_t vertices) {
  // An empty mesh would divide by zero below. For 24 vertices, 65536 / 24 gives 2730, cut to
  // MostCopies (2048); 100 vertices give 655.
  if (vertices == 0 || vertices > IndexReach) return 1;
  return static_cast<int>(std::min<std::size_t>(IndexReach / vertices, MostCopies));
}

MeshCopies::MeshCopies(const PrimitiveMesh& mesh)
    : _copies(CopiesFor(mesh.Vertices.size())), _indicesPerCopy(static_cast<GLsizei>(mesh.Indices.size())) {
  std::vector<CopyVertex> vertices;
  std::vector<std::uint16_t> indices;
  vertices.reserve(mesh.Vertices.size() * static_cast<std::size_t>(_copies));
  indices.reserve(mesh.Indices.size() * static_cast<std::size_t>(_copies));
  for (int copy = 0; copy < _copies; ++copy) {
    const std::size_t first = vertices.size();
    for (const MeshVertex& vertex : mesh.Vertices) vertices.push_back({vertex.Position, vertex.Normal, static_cast<float>(copy)});
    // Shifts the mesh's index to this copy's vertices: with 24 vertices, index 5 of copy 2 becomes
    // 48 + 5 = 53.
    for (const std::uint32_t index : mesh.Indices) indices.push_back(static_cast<std::uint16_t>(first + index));
  }

  glGenVertexArrays(1, &_vertexArray);
  glBindVertexArray(_vertexArray);
  glGenBuffers(1, &_vertices);
  glBindBuffer(GL_ARRAY_BUFFER, _vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CopyVertex)), vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(CopyVertex), Offset(offsetof(CopyVertex, Position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(CopyVertex), Offset(offsetof(CopyVertex, Normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(CopyVertex), Offset(offsetof(CopyVertex, Copy)));
  glGenBuffers(1, &_indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(), GL_STATIC_DRAW);
  // The index buffer binding belongs to the vertex array, so the array is unbound while that
  // buffer is still attached to it.
  glBindVertexArray(0);
}

MeshCopies::~MeshCopies() {
  glDeleteVertexArrays(1, &_vertexArray);
  const GLuint buffers[] = {_vertices, _indices};
  glDeleteBuffers(2, buffers);
}

void MeshCopies::Draw(int count) const {
  // Counts past the copies held are cut off, so a caller with more instances has to split them
  // over several calls.
  const int copies = std::clamp(count, 0, _copies);
  if (copies == 0) return;
  glDrawElements(GL_TRIANGLES, _indicesPerCopy * copies, GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace engine::render
