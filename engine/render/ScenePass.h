#pragma once
// Draws the 3D world: every active MeshRenderer, one instanced draw call per built-in mesh,
// then every BlobShadow as soft discs in one more call. The per-instance data of a frame goes
// into one persistent GpuBuffer. Owned by the GlRenderer; Draw runs in the Render stage with
// the GL context current. Its lists are reused from frame to frame.

#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/FrameView.h"
#include "engine/render/GpuBuffer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ShaderProgram.h"

namespace engine::render {

class MeshRenderer;
class BlobShadow;

class ScenePass {
 public:
  ScenePass();
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  void Draw(const Scene& scene, const FrameView& view);
  // Draw calls of the last Draw (a measure for the benchmarks).
  int LastDrawCalls() const { return _drawCalls; }

 private:
  struct MeshBuffers {
    GLuint VertexArray = 0;
    GLuint Vertices = 0;
    GLuint Indices = 0;
    GLsizei IndexCount = 0;
  };
  struct Instance {
    Color InstanceColor;
    Matrix4 Model;
  };
  struct ShadowInstance {
    Vector4 Place;  // x, y, z, radius
    float Strength;
  };

  void Gather(const Scene& scene);
  void DrawMeshes(const FrameView& view);
  void DrawShadows(const FrameView& view);
  static void SetFog(ShaderProgram& program, const FrameView& view);
  MeshBuffers Upload(const PrimitiveMesh& mesh);
  // Points the bound mesh's instance attributes at instance data starting at `offset`.
  static void PointInstancesAt(std::size_t offset);

  ShaderProgram _meshProgram;
  ShaderProgram _shadowProgram;
  std::array<MeshBuffers, PrimitiveCount> _meshes{};
  std::array<std::vector<Instance>, PrimitiveCount> _instances;
  GLuint _shadowArray = 0;
  GLuint _shadowQuad = 0;
  GpuBuffer _instanceBuffer;
  std::vector<ShadowInstance> _shadows;
  std::vector<MeshRenderer*> _foundMeshes;
  std::vector<BlobShadow*> _foundShadows;
  int _drawCalls = 0;
};

}  // namespace engine::render
