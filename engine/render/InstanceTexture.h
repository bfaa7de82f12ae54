#pragma once
// A frame's per-instance data (colours, model matrices, shadow discs) as texels of an RGBA32F
// texture, which the vertex shaders read with texelFetch. Drawing many copies of a mesh in one
// non-instanced draw (MeshCopies) needs the data somewhere a vertex can look up by its copy
// number; a texture does that on OpenGL ES 3.0 and WebGL2 alike. The frame's texels are staged
// on the CPU and sent in one glTexSubImage2D into the next of a few textures in turn, so a
// draw of the previous frames never has to finish first. A texture's storage is made again
// only when a frame needs more rows than it has (doubling). Owned by the ScenePass; main
// thread, context current.

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

class InstanceTexture {
 public:
  // Texels a row holds; the shaders' InstanceTexel (ShaderSources.h) finds a texel's row and
  // column with the same number.
  static constexpr int RowTexels = 1024;
  // Textures used in turn, one a frame.
  static constexpr int Ring = 3;

  InstanceTexture();
  ~InstanceTexture();
  InstanceTexture(const InstanceTexture&) = delete;
  InstanceTexture& operator=(const InstanceTexture&) = delete;

  // Moves on to the next texture and forgets the last frame's texels.
  void BeginFrame();
  // Appends `count` texels; returns the index of the first, as the shaders count them.
  int Append(const Vector4* texels, std::size_t count);
  // Sends this frame's texels to its texture, then binds that texture to `unit`.
  void UploadAndBind(GLenum unit);
  std::size_t Texels() const { return _texels.size(); }
  // Rows of the current texture and how many times any texture's storage has been made.
  int Rows() const { return _rows[_current]; }
  int StorageMade() const { return _storageMade; }

 private:
  void MakeRoom(int rows);

  std::array<GLuint, Ring> _textures{};
  std::array<int, Ring> _rows{};
  int _current = 0;
  int _storageMade = 0;
  std::vector<Vector4> _texels;
};

}  // namespace engine::render
