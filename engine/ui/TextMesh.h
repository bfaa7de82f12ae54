#pragma once
// A text label placed in the 3D world (names over heads, floating damage numbers): drawn at
// its object's position, facing the way its rotation points, by the renderer. Game code sets
// the text and the colour; size (world units per line) and alignment (around the position)
// come from the template. Every enabled TextMesh keeps itself on one list, which the renderer
// walks each frame.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/ui/TextContent.h"

namespace engine::ui {

class TextMesh : public Component, public TextContent {
  ENGINE_COMPONENT(TextMesh)

 public:
  TextMesh() : TextContent(0.5f, TextAlignment::MiddleCenter) {}
  TextMesh(const TextMesh&) = default;
  ~TextMesh() override { EnabledOnes().Remove(_listed); }

  void VisitFields(FieldVisitor& visitor) override { VisitTextFields(visitor); }

  // Every enabled TextMesh of every scene, in the order they were enabled.
  static const std::vector<TextMesh*>& AllEnabled() { return EnabledOnes().Items(); }

 protected:
  void OnEnable() override { EnabledOnes().Add(*this, _listed); }
  void OnDisable() override { EnabledOnes().Remove(_listed); }

 private:
  static EnabledList<TextMesh>& EnabledOnes() {
    static EnabledList<TextMesh> enabled;
    return enabled;
  }

  EnabledList<TextMesh>::Slot _listed{EnabledOnes()};
};

}  // namespace engine::ui
