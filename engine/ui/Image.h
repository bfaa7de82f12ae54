#pragma once
// A picture on the screen canvas: a sprite (resource path without extension, "" for a plain
// rectangle) tinted by a colour, filling the element's rectangle. The renderer draws it in
// hierarchy order; game code swaps sprites and colours.

#include <string>

#include "engine/core/Component.h"

namespace engine::ui {

class Image : public Component {
  ENGINE_COMPONENT(Image)

 public:
  std::string Sprite;                      // "sprite"
  Color TintColor{1.0f, 1.0f, 1.0f, 1.0f};  // "color"

  void VisitFields(FieldVisitor& visitor) override {
    visitor.Field("sprite", Sprite);
    visitor.Field("color", TintColor);
  }
};

}  // namespace engine::ui
