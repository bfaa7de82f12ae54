#pragma once
// A 2D text label on the screen canvas: text, colour, size and alignment. Text may hold the
// colour tags of the log panel (<color="yellow">...), which ColorTags splits into runs for the
// renderer. The renderer draws it in the element's rectangle; the UI layout places it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

enum class TextAlignment { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
  ENGINE_COMPONENT(Text)

 public:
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
  void AppendText(std::string_view more) {
    _text.append(more);
    ++_revision;
  }
  // Changes whenever the text does, so layout caches know when to rebuild.
  unsigned Revision() const { return _revision; }

  Color TextColor{1.0f, 1.0f, 1.0f, 1.0f};
  float FontSize = 24.0f;
  TextAlignment Alignment = TextAlignment::UpperLeft;

  void VisitFields(FieldVisitor& visitor) override;

 private:
  std::string _text;
  unsigned _revision = 0;
};

}  // namespace engine::ui
