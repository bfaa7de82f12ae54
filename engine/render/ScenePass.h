#pragma once
// Draws the 3D world: every enabled MeshRenderer of the scene, then every BlobShadow as soft
// discs, walking the lists those components keep of themselves; what lies wholly outside the
// camera's view is left out first. All instances of one built-in mesh
// go in one plain draw of that mesh's copies (MeshCopies), or a few when there are more
// instances than copies; the discs likewise. The whole frame's per-instance data goes into
// the InstanceTexture in one upload. Owned by the GlRenderer; Draw runs in the Render stage
// with the GL context current. Its lists are reused from frame to frame.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/FrameView.h"
#include "engine/render/InstanceTexture.h"
#include "engine/render/MeshCopies.h"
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
  // One instance as the mesh shader reads it: four texels, the model matrix's columns. A
  // model matrix is affine (its last row is 0, 0, 0, 1), so that row's place carries the
  // colour's r, g, b, a instead, and a vertex fetches four texels, not five.
  struct Instance {
    std::array<Vector4, 4> Columns;
  };
  // One disc as the shadow shader reads it: two texels.
  struct ShadowInstance {
    Vector4 Place;     // x, y, z, radius
    Vector4 Strength;  // in x
  };
  static constexpr int InstanceTexels = sizeof(Instance) / sizeof(Vector4);
  static constexpr int ShadowTexels = sizeof(ShadowInstance) / sizeof(Vector4);

  // Walks the enabled meshes and shadows of `scene` (their own lists, not the scene tree).
  void Gather(const Scene& scene, const Frustum& frustum);
  static Instance PackInstance(const Matrix4& model, const Color& color);
  void GatherMeshes(const Scene& scene, const Frustum& frustum);
  void GatherShadows(const Scene& scene, const Frustum& frustum);
  void UploadInstances();
  void DrawMeshes(const FrameView& view);
  void DrawShadows(const FrameView& view);
  // Draws `count` instances of `copies` whose data starts at texel `firstTexel`, as few
  // draws as the copies allow.
  void DrawCopies(const MeshCopies& copies, ShaderProgram& program, int firstTexel, int texelsPerInstance, std::size_t count);
  static void SetFog(ShaderProgram& program, const FrameView& view);

  ShaderProgram _meshProgram;
  ShaderProgram _shadowProgram;
  std::array<std::unique_ptr<MeshCopies>, PrimitiveCount> _meshes;
  std::array<float, PrimitiveCount> _boundingRadii{};
  std::unique_ptr<MeshCopies> _shadowDiscs;
  std::array<std::vector<Instance>, PrimitiveCount> _instances;
  InstanceTexture _instanceTexture;
  std::vector<ShadowInstance> _shadows;
  std::array<int, PrimitiveCount> _instanceStarts{};
  int _shadowStart = 0;
  int _drawCalls = 0;
  std::int64_t _triangles = 0;
  int _culled = 0;
};

}  // namespace engine::render
