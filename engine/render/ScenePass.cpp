/*
 * Rebuilds the frame's instance lists from the components, drops what the frustum cannot see and
 * draws the rest out of one shared texture. Gathering packs each survivor into whole texels,
 * uploading notes where each list starts, and drawing passes that start to the shaders, which
 * fetch their own data. Draw's steps therefore depend on their order. Meshes come before shadows,
 * because the discs blend over them and are tested against the depth they wrote.
 */
#include "engine/render/ScenePass.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/BlobShadow.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderSources.h"

namespace engine::render {
namespace {

// Lifts shadows off the ground they lie on, so they never fight with it for depth.
constexpr float ShadowLift = 0.02f;

// The texture unit the instance data is read from; the UI's batches use 0 and 1.
constexpr int InstanceUnit = 2;

// The square a shadow disc is drawn on: corners (x, y) at ±1, two triangles.
PrimitiveMesh DiscSquare() {
  PrimitiveMesh square;
  for (const Vector2 corner : {Vector2(-1.0f, -1.0f), Vector2(1.0f, -1.0f), Vector2(1.0f, 1.0f), Vector2(-1.0f, 1.0f)}) {
    // ShadowVertex reads only the position, so the normal stays zero. It scales the corner by the
    // radius and lays its y along world z, which makes the square horizontal.
    square.Vertices.push_back({Vector3(corner, 0.0f), Vector3(0.0f)});
  }
  square.Indices = {0, 1, 2, 0, 2, 3};
  return square;
}

// The farthest any vertex lies from the mesh's origin: the radius of its bounding sphere.
float BoundingRadius(const PrimitiveMesh& mesh) {
  float radius = 0.0f;
  for (const MeshVertex& vertex : mesh.Vertices) radius = std::max(radius, glm::length(vertex.Position));
  return radius;
}

// How far a model matrix stretches any direction at most: its longest axis.
float LargestScale(const Matrix4& model) {
  // Columns 0 to 2 are the images of the unit axes. With scales 1, 3 and 2 the result is 3, so a
  // bounding radius of 0.5 is tested as 1.5.
  return std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
}

}  // namespace

ScenePass::Instance ScenePass::PackInstance(const Matrix4& model, const Color& color) {
  Instance packed;
  // Colour component i rides in the w of column i, so the translation column carries alpha.
  // MeshVertex puts 0, 0, 0, 1 back when it rebuilds the matrix.
  for (int column = 0; column < 4; ++column) packed.Columns[column] = Vector4(Vector3(model[column]), color[column]);
  return packed;
}

ScenePass::ScenePass()
    : _meshProgram("mesh", shaders::MeshVertex, shaders::MeshFragment),
      _shadowProgram("shadow", shaders::ShadowVertex, shaders::ShadowFragment) {
  for (int i = 0; i < PrimitiveCount; ++i) {
    // The slot is the Primitive's numeric value, the same number GatherMeshes gets by casting a
    // component's Mesh, so meshes, radii and instance lists share one index.
    const PrimitiveMesh mesh = PrimitiveMesh::Build(static_cast<Primitive>(i));
    _meshes[i] = std::make_unique<MeshCopies>(mesh);
    _boundingRadii[i] = BoundingRadius(mesh);
  }
  _shadowDiscs = std::make_unique<MeshCopies>(DiscSquare());
  for (ShaderProgram* program : {&_meshProgram, &_shadowProgram}) {
    program->Use();
    // glUniform calls write to the program in use, hence Use first. The value stays with the
    // program, so setting the sampler's unit once is enough.
    program->Set("uInstances", InstanceUnit);
  }
}

ScenePass::~ScenePass() = default;

void ScenePass::Draw(const Scene& scene, const FrameView& view) {
  _drawCalls = 0;
  _triangles = 0;
  _culled = 0;
  _instanceTexture.BeginFrame();
  Gather(scene, Frustum(view.WorldToClip));
  UploadInstances();
  DrawMeshes(view);
  DrawShadows(view);
}

void ScenePass::Gather(const Scene& scene, const Frustum& frustum) {
  for (auto& list : _instances) list.clear();
  _shadows.clear();
  GatherMeshes(scene, frustum);
  GatherShadows(scene, frustum);
}

void ScenePass::GatherMeshes(const Scene& scene, const Frustum& frustum) {
  for (const MeshRenderer* mesh : MeshRenderer::AllEnabled()) {
    // The component lists are not kept per scene, so those belonging to another scene are skipped
    // here, without counting as culled.
    if (mesh->GetScene() != &scene || !mesh->IsActiveAndEnabled()) continue;
    const Matrix4& model = mesh->GetTransform().LocalToWorldMatrix();
    const std::size_t kind = static_cast<std::size_t>(mesh->Mesh);
    // Column 3 is the mesh origin in world space, and the radius was measured from that origin, so
    // the sphere encloses the mesh however it is rotated.
    if (!frustum.SphereVisible(Vector3(model[3]), _boundingRadii[kind] * LargestScale(model))) {
      ++_culled;
      continue;
    }
    _instances[kind].push_back(PackInstance(model, mesh->MeshColor));
  }
}

void ScenePass::GatherShadows(const Scene& scene, const Frustum& frustum) {
  for (const BlobShadow* shadow : BlobShadow::AllEnabled()) {
    // A disc without a positive radius would cover nothing; it is dropped before the culled count.
    if (shadow->GetScene() != &scene || !shadow->IsActiveAndEnabled() || shadow->Radius <= 0.0f) continue;
    const Vector3 feet = shadow->GetTransform().Position();
    const Vector3 centre(feet.x, feet.y + ShadowLift, feet.z);
    if (!frustum.SphereVisible(centre, shadow->Radius)) {
      ++_culled;
      continue;
    }
    _shadows.push_back(ShadowInstance{Vector4(centre, shadow->Radius), Vector4(shadow->Strength, 0.0f, 0.0f, 0.0f)});
  }
}

void ScenePass::UploadInstances() {
  // The whole frame's instances, mesh after mesh and then the discs, go to the GPU in one upload.
  const auto append = [this](const auto& list) {
    // Sizes are passed in texels: ten mesh instances of four texels each make 40. The returned
    // start is what DrawCopies later needs as firstTexel.
    return _instanceTexture.Append(reinterpret_cast<const Vector4*>(list.data()), list.size() * sizeof(list[0]) / sizeof(Vector4));
  };
  for (std::size_t i = 0; i < _meshes.size(); ++i) _instanceStarts[i] = append(_instances[i]);
  _shadowStart = append(_shadows);
  _instanceTexture.UploadAndBind(GL_TEXTURE0 + InstanceUnit);
}

void ScenePass::DrawCopies(const MeshCopies& copies, ShaderProgram& program, int firstTexel, int texelsPerInstance,
                           std::size_t count) {
  copies.Bind();
  // With 64 copies, 150 mesh instances starting at texel 100 go out as 64, 64 and 22, with
  // uFirstTexel at 100, 356 and 612. Copies() must be above zero, or the loop would not advance.
  for (std::size_t done = 0; done < count; done += static_cast<std::size_t>(copies.Copies())) {
    const int batch = static_cast<int>(std::min(count - done, static_cast<std::size_t>(copies.Copies())));
    program.Set("uFirstTexel", firstTexel + static_cast<int>(done) * texelsPerInstance);
    copies.Draw(batch);
    ++_drawCalls;
    _triangles += static_cast<std::int64_t>(copies.IndicesPerCopy() / 3) * batch;
  }
}

void ScenePass::SetFog(ShaderProgram& program, const FrameView& view) {
  // Besides the fog, this sets the camera matrix both vertex shaders need. The program must
  // already be in use.
  program.Set("uWorldToClip", view.WorldToClip);
  program.Set("uCameraPosition", view.CameraPosition);
  program.Set("uFogColor", view.FogColor);
  program.Set("uFogRange", view.FogRange);
}

void ScenePass::DrawMeshes(const FrameView& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Meshes overwrite what is behind them, so a colour's alpha does not make them see-through.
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
    if (_instances[i].empty()) continue;
    DrawCopies(*_meshes[i], _meshProgram, _instanceStarts[i], InstanceTexels, _instances[i].size());
  }
  // The shadow squares are drawn next with no culling, so their winding does not matter.
  glDisable(GL_CULL_FACE);
}

void ScenePass::DrawShadows(const FrameView& view) {
  if (_shadows.empty()) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Discs still test against the meshes' depth but write none of their own, so one disc cannot
  // hide another where they overlap.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the discs nearer in depth, adding to ShadowLift where the ground is seen
  // at a shallow angle.
  glPolygonOffset(-1.0f, -2.0f);
  _shadowProgram.Use();
  SetFog(_shadowProgram, view);
  DrawCopies(*_shadowDiscs, _shadowProgram, _shadowStart, ShadowTexels, _shadows.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  // The depth mask also governs glClear, so leaving it off would keep a later depth clear from
  // working.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine::render
