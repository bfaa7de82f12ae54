/*
 * Keeps the shared list of enabled MeshRenderers in step with enabling, disabling and destruction,
 * and passes the mesh, as a name, and the colour through a FieldVisitor.
 */
#include "engine/render/MeshRenderer.h"

#include <stdexcept>

namespace engine::render {
EnabledList<MeshRenderer>& MeshRenderer::EnabledOnes() {
  static EnabledList<MeshRenderer> enabled;
  return enabled;
}

MeshRenderer::~MeshRenderer() { EnabledOnes().Remove(_listed); }

const std::vector<MeshRenderer*>& MeshRenderer::AllEnabled() { return EnabledOnes().Items(); }

void MeshRenderer::OnEnable() { EnabledOnes().Add(*this, _listed); }

void MeshRenderer::OnDisable() { EnabledOnes().Remove(_listed); }

void MeshRenderer::VisitFields(FieldVisitor& visitor) {
  // Starts as the current mesh's name, so a visitor that leaves the field alone parses back to the
  // same mesh.
  std::string name(PrimitiveMesh::Name(Mesh));
  visitor.Field("mesh", name);
  const auto parsed = PrimitiveMesh::Parse(name);
  if (!parsed) throw std::invalid_argument("unknown mesh '" + name + "' (Box, Sphere, Cylinder, Capsule or Plane)");
  Mesh = *parsed;
  visitor.Field("color", MeshColor);
}

}  // namespace engine::render
