#pragma once
// Draws the 3D world: every active MeshRenderer, one instanced draw call per built-in mesh,
// then every BlobShadow as soft discs in one more call; what lies wholly outside the camera's
// view is left out first. The whole frame's per-instance data goes into one persistent
// GpuBuffer in one write. Owned by the GlRenderer; Draw runs in the Render stage with
// the GL context current. Its lists are reused from frame to frame.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/FrameView.h"
#include "engine/render/GpuBuffer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/ShaderProgram.h"

namespace engine::render {

class Frustum;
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
  // Triangles sent in the last Draw, and the meshes and discs left out as outside the view.
  std::int64_t LastTriangles() const { return _triangles; }
  int LastCulled() const { return _culled; }

 private:
  struct MeshBuffers {
    GLuint VertexArray = 0;
    GLuint Vertices = 0;
    GLuint Indices = 0;
    GLsizei IndexCount = 0;
    float BoundingRadius = 0.0f;
  };
  struct Instance {
    Color InstanceColor;
    Matrix4 Model;
  };
  struct ShadowInstance {
    Vector4 Place;  // x, y, z, radius
    float Strength;
  };

  void Gather(const Scene& scene, const Frustum& frustum);
  void UploadInstances();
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
  std::vector<unsigned char> _staging;
  std::array<std::size_t, PrimitiveCount> _instanceStarts{};
  std::size_t _shadowStart = 0;
  int _drawCalls = 0;
  std::int64_t _triangles = 0;
  int _culled = 0;
};

}  // namespace engine::render
