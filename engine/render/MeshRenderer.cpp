/*
 * Passes the mesh through the visitor as text, then parses whatever the visitor left there; an
 * unknown name throws before Mesh is changed.
 */
#include "engine/render/MeshRenderer.h"

#include <stdexcept>

namespace engine::render {

void MeshRenderer::VisitFields(FieldVisitor& visitor) {
  std::string name(PrimitiveMesh::Name(Mesh));
  visitor.Field("mesh", name);
  const auto parsed = PrimitiveMesh::Parse(name);
  if (!parsed) throw std::invalid_argument("unknown mesh '" + name + "' (Box, Sphere, Cylinder, Capsule or Plane)");
  Mesh = *parsed;
  visitor.Field("color", MeshColor);
}

}  // namespace engine::render
