/*
 * Hands a world label's text, colour, size and alignment to a field visitor, keeping the text's
 * revision count true.
 */
#include "engine/ui/TextMesh.h"

namespace engine::ui {

void TextMesh::VisitFields(FieldVisitor& visitor) {
  std::string text = _text;
  visitor.Field("text", text);
  if (text != _text) SetText(std::move(text));
  visitor.Field("color", TextColor);
  visitor.Field("fontSize", FontSize);
  EnumField(visitor, "alignment", Alignment);
}

}  // namespace engine::ui
