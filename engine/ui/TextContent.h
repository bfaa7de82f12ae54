#pragma once
// What every text label holds, on the screen (Text) or in the world (TextMesh): the text with a
// revision count for caches, its colour, size and alignment, and the one declaration of those
// fields for template files.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"

namespace engine::ui {

enum class TextAlignment { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class TextContent {
 public:
  TextContent(float fontSize, TextAlignment alignment) : FontSize(fontSize), Alignment(alignment) {}

  const std::string& GetText() const { return _text; }
  void SetText(std::string text) {
    _text = std::move(text);
    ++_revision;
  }
  // Copies into the label's own buffer, which keeps its capacity: labels that are rewritten
  // all the time (tips, counters) stop allocating once they have held their longest text.
  void AssignText(std::string_view text) {
    _text.assign(text);
    ++_revision;
  }
  // Room for `bytes` of text, so texts up to that length later allocate nothing; a longer one
  // still goes in whole.
  void ReserveText(std::size_t bytes) { _text.reserve(bytes); }
  void AppendText(std::string_view more) {
    _text.append(more);
    ++_revision;
  }
  // Changes whenever the text does, so layout and glyph caches know when to rebuild.
  unsigned Revision() const { return _revision; }

  Color TextColor{1.0f, 1.0f, 1.0f, 1.0f};  // "color"
  float FontSize;                            // "fontSize"
  TextAlignment Alignment;                   // "alignment"

 protected:
  void VisitTextFields(FieldVisitor& visitor) {
    std::string text = _text;
    visitor.Field("text", text);
    if (text != _text) SetText(std::move(text));
    visitor.Field("color", TextColor);
    visitor.Field("fontSize", FontSize);
    EnumField(visitor, "alignment", Alignment);
  }

 private:
  std::string _text;
  unsigned _revision = 0;
};

}  // namespace engine::ui
