#pragma once
// A text label placed in the 3D world (names over heads, floating damage numbers): drawn at
// its object's position, facing the camera, by the renderer. Game code sets the text and the
// colour; size and alignment come from the template.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class TextMesh : public Component {
  ENGINE_COMPONENT(TextMesh)

 public:
  const std::string& GetText() const { return _text; }
  void SetText(std::string text) {
    _text = std::move(text);
    ++_revision;
  }
  // Changes whenever the text does, so glyph caches know when to rebuild.
  unsigned Revision() const { return _revision; }

  Color TextColor{1.0f, 1.0f, 1.0f, 1.0f};          // "color"
  float FontSize = 0.5f;                             // "fontSize", world units per line
  TextAlignment Alignment = TextAlignment::MiddleCenter;  // "alignment", around the position

  void VisitFields(FieldVisitor& visitor) override;

 private:
  std::string _text;
  unsigned _revision = 0;
};

}  // namespace engine::ui
