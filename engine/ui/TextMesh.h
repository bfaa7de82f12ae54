#pragma once
// A text label placed in the 3D world (names over heads, floating damage numbers): drawn at
// its object's position, facing the way its rotation points, by the renderer. Game code sets
// the text and the colour; size (world units per line) and alignment (around the position)
// come from the template.

#include "engine/core/Component.h"
#include "engine/ui/TextContent.h"

namespace engine::ui {

class TextMesh : public Component, public TextContent {
  ENGINE_COMPONENT(TextMesh)

 public:
  TextMesh() : TextContent(0.5f, TextAlignment::MiddleCenter) {}

  void VisitFields(FieldVisitor& visitor) override { VisitTextFields(visitor); }
};

}  // namespace engine::ui
