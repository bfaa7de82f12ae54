#pragma once
// A 2D text label on the screen canvas: text, colour, size in pixels and alignment. Text may
// hold the colour tags of the log panel (<color="yellow">...). The renderer draws it; the UI
// layout places it.

#include "engine/core/Component.h"
#include "engine/ui/TextContent.h"

namespace engine::ui {

class Text : public Component, public TextContent {
  ENGINE_COMPONENT(Text)

 public:
  Text() : TextContent(24.0f, TextAlignment::UpperLeft) {}

  void VisitFields(FieldVisitor& visitor) override { VisitTextFields(visitor); }
};

}  // namespace engine::ui
