#include "engine/render/ScenePass.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/render/BlobShadow.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderSources.h"

namespace engine::render {
namespace {

// Lifts shadows off the ground they lie on, so they never fight with it for depth.
constexpr float ShadowLift = 0.02f;

void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

// The farthest any vertex lies from the mesh's origin: the radius of its bounding sphere.
float BoundingRadius(const PrimitiveMesh& mesh) {
  float radius = 0.0f;
  for (const MeshVertex& vertex : mesh.Vertices) radius = std::max(radius, glm::length(vertex.Position));
  return radius;
}

// How far a model matrix stretches any direction at most: its longest axis.
float LargestScale(const Matrix4& model) {
  return std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
}

}  // namespace

ScenePass::ScenePass()
    : _meshProgram("mesh", shaders::MeshVertex, shaders::MeshFragment),
      _shadowProgram("shadow", shaders::ShadowVertex, shaders::ShadowFragment),
      _instanceBuffer(GL_ARRAY_BUFFER) {
  for (int i = 0; i < PrimitiveCount; ++i) {
    const PrimitiveMesh mesh = PrimitiveMesh::Build(static_cast<Primitive>(i));
    _meshes[i] = Upload(mesh);
    _meshes[i].BoundingRadius = BoundingRadius(mesh);
  }

  const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f};
  glGenVertexArrays(1, &_shadowArray);
  glBindVertexArray(_shadowArray);
  glGenBuffers(1, &_shadowQuad);
  glBindBuffer(GL_ARRAY_BUFFER, _shadowQuad);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
  // Per instance: the disc's place and strength, pointed at this frame's data when drawn.
  glEnableVertexAttribArray(1);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
}

ScenePass::~ScenePass() {
  for (MeshBuffers& mesh : _meshes) {
    glDeleteVertexArrays(1, &mesh.VertexArray);
    const GLuint buffers[] = {mesh.Vertices, mesh.Indices};
    glDeleteBuffers(2, buffers);
  }
  glDeleteVertexArrays(1, &_shadowArray);
  glDeleteBuffers(1, &_shadowQuad);
}

ScenePass::MeshBuffers ScenePass::Upload(const PrimitiveMesh& mesh) {
  MeshBuffers buffers;
  buffers.IndexCount = static_cast<GLsizei>(mesh.Indices.size());
  glGenVertexArrays(1, &buffers.VertexArray);
  glBindVertexArray(buffers.VertexArray);
  glGenBuffers(1, &buffers.Vertices);
  glBindBuffer(GL_ARRAY_BUFFER, buffers.Vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices.size() * sizeof(MeshVertex)), mesh.Vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, Position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, Normal)));
  glGenBuffers(1, &buffers.Indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.Indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(std::uint32_t)), mesh.Indices.data(), GL_STATIC_DRAW);
  // Per instance: the colour, then the model matrix as four columns (locations 3..6), pointed
  // at this frame's data when drawn (PointInstancesAt).
  for (GLuint location = 2; location <= 6; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
  return buffers;
}

void ScenePass::PointInstancesAt(std::size_t offset) {
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(offset + offsetof(Instance, InstanceColor)));
  for (int column = 0; column < 4; ++column) {
    const GLuint location = static_cast<GLuint>(3 + column);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(offset + offsetof(Instance, Model) + sizeof(Vector4) * static_cast<std::size_t>(column)));
  }
}

void ScenePass::Draw(const Scene& scene, const FrameView& view) {
  _drawCalls = 0;
  _triangles = 0;
  _culled = 0;
  _instanceBuffer.BeginFrame();
  Gather(scene, Frustum(view.WorldToClip));
  UploadInstances();
  DrawMeshes(view);
  DrawShadows(view);
}

void ScenePass::Gather(const Scene& scene, const Frustum& frustum) {
  for (auto& list : _instances) list.clear();
  _shadows.clear();
  for (const auto& root : scene.Roots()) {
    _foundMeshes.clear();
    _foundShadows.clear();
    root->GetComponentsInChildren(_foundMeshes);
    root->GetComponentsInChildren(_foundShadows);
    for (MeshRenderer* mesh : _foundMeshes) {
      if (!mesh->IsActiveAndEnabled()) continue;
      const Matrix4& model = mesh->GetTransform().LocalToWorldMatrix();
      const std::size_t kind = static_cast<std::size_t>(mesh->Mesh);
      if (!frustum.SphereVisible(Vector3(model[3]), _meshes[kind].BoundingRadius * LargestScale(model))) {
        ++_culled;
        continue;
      }
      _instances[kind].push_back(Instance{mesh->MeshColor, model});
    }
    for (BlobShadow* shadow : _foundShadows) {
      if (!shadow->IsActiveAndEnabled() || shadow->Radius <= 0.0f) continue;
      const Vector3 feet = shadow->GetTransform().Position();
      const Vector3 centre(feet.x, feet.y + ShadowLift, feet.z);
      if (!frustum.SphereVisible(centre, shadow->Radius)) {
        ++_culled;
        continue;
      }
      _shadows.push_back(ShadowInstance{Vector4(centre, shadow->Radius), shadow->Strength});
    }
  }
}

void ScenePass::UploadInstances() {
  // The whole frame's instances, mesh after mesh and then the discs, go to the GPU in one write.
  _staging.clear();
  const auto append = [this](const void* data, std::size_t bytes) {
    const std::size_t start = _staging.size();
    _staging.resize(start + bytes);
    if (bytes > 0) std::memcpy(_staging.data() + start, data, bytes);
    return start;
  };
  for (std::size_t i = 0; i < _meshes.size(); ++i) {
    _instanceStarts[i] = append(_instances[i].data(), _instances[i].size() * sizeof(Instance));
  }
  _shadowStart = append(_shadows.data(), _shadows.size() * sizeof(ShadowInstance));
  if (_staging.empty()) return;
  const std::size_t base = _instanceBuffer.Write(_staging.data(), _staging.size());
  for (std::size_t& start : _instanceStarts) start += base;
  _shadowStart += base;
}

void ScenePass::SetFog(ShaderProgram& program, const FrameView& view) {
  program.Set("uWorldToClip", view.WorldToClip);
  program.Set("uCameraPosition", view.CameraPosition);
  program.Set("uFogColor", view.FogColor);
  program.Set("uFogRange", view.FogRange);
}

void ScenePass::DrawMeshes(const FrameView& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see GlSpace::View
  _meshProgram.Use();
  SetFog(_meshProgram, view);
  _meshProgram.Set("uLightDirection", view.LightDirection);
  _meshProgram.Set("uLightColor", view.LightColor);
  _meshProgram.Set("uAmbient", view.Ambient);
  for (std::size_t i = 0; i < _meshes.size(); ++i) {
    const std::vector<Instance>& instances = _instances[i];
    if (instances.empty()) continue;
    const MeshBuffers& mesh = _meshes[i];
    glBindVertexArray(mesh.VertexArray);
    PointInstancesAt(_instanceStarts[i]);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
    ++_drawCalls;
    _triangles += static_cast<std::int64_t>(mesh.IndexCount / 3) * static_cast<std::int64_t>(instances.size());
  }
  glDisable(GL_CULL_FACE);
}

void ScenePass::DrawShadows(const FrameView& view) {
  if (_shadows.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  _shadowProgram.Use();
  SetFog(_shadowProgram, view);
  glBindVertexArray(_shadowArray);
  const std::size_t offset = _shadowStart;
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(offset + offsetof(ShadowInstance, Place)));
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(offset + offsetof(ShadowInstance, Strength)));
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_shadows.size()));
  ++_drawCalls;
  _triangles += 2 * static_cast<std::int64_t>(_shadows.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine::render
