#pragma once
// Draws one built-in mesh (box, sphere, cylinder, capsule, plane) with a flat colour at its
// object's transform. Every enabled MeshRenderer keeps itself on one list, which the renderer
// walks each frame; it draws all of one mesh in one draw of that mesh's copies (MeshCopies).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Math.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine::render {

class MeshRenderer : public Component {
  ENGINE_COMPONENT(MeshRenderer)

 public:
  Primitive Mesh = Primitive::Box;
  Color MeshColor{0.8f, 0.8f, 0.8f, 1.0f};

  // Files name the mesh ("mesh": "Capsule"); an unknown name is a content error.
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
  ~MeshRenderer() override;

  void VisitFields(FieldVisitor& visitor) override;

  // Every enabled MeshRenderer of every scene, in the order they were enabled.
  static const std::vector<MeshRenderer*>& AllEnabled();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static EnabledList<MeshRenderer>& EnabledOnes();

  EnabledList<MeshRenderer>::Slot _listed{EnabledOnes()};
};

}  // namespace engine::render
