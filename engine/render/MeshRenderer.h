#pragma once
// Draws one built-in mesh (box, sphere, cylinder, capsule, plane) with a flat colour at its
// object's transform. The renderer gathers every active MeshRenderer each frame and draws
// all of one mesh in one draw of that mesh's copies (MeshCopies).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine::render {

class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer)

 public:
  Primitive Mesh = Primitive::Box;
  Color MeshColor{0.8f, 0.8f, 0.8f, 1.0f};

  // Files name the mesh ("mesh": "Capsule"); an unknown name is a content error.
  void VisitFields(FieldVisitor& visitor) override;
};

}  // namespace engine::render
