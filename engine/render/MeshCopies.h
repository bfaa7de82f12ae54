#pragma once
// A built-in mesh held on the GPU as many copies one after another, each vertex carrying the
// number of its copy, so one plain glDrawElements draws up to Copies() instances: the vertex
// shader looks up its instance's data by that number (InstanceTexture). A software driver such
// as llvmpipe runs its whole vertex pipeline once per instance of an instanced draw, but once
// per draw here, and phones' drivers also gain from fewer, larger draws. The copies fill at
// most 65,536 vertices, so 16-bit indices address them. Made once by the ScenePass.

#include <epoxy/gl.h>

#include <cstdint>

#include "engine/render/PrimitiveMesh.h"

namespace engine::render {

class MeshCopies {
 public:
  // The most copies of any mesh, so small meshes do not fill the GPU with unused copies.
  static constexpr int MostCopies = 2048;

  explicit MeshCopies(const PrimitiveMesh& mesh);
  ~MeshCopies();
  MeshCopies(const MeshCopies&) = delete;
  MeshCopies& operator=(const MeshCopies&) = delete;

  // How many copies of a mesh of `vertices` vertices are held: as many as 16-bit indices
  // reach, at most MostCopies, at least one.
  static int CopiesFor(std::size_t vertices);

  int Copies() const { return _copies; }
  GLsizei IndicesPerCopy() const { return _indicesPerCopy; }
  // Binds the copies' vertex array; Draw needs it bound.
  void Bind() const { glBindVertexArray(_vertexArray); }
  // Draws the first `count` copies (at most Copies()) in one call.
  void Draw(int count) const;

 private:
  GLuint _vertexArray = 0;
  GLuint _vertices = 0;
  GLuint _indices = 0;
  int _copies = 0;
  GLsizei _indicesPerCopy = 0;
};

}  // namespace engine::render
