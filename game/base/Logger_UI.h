#pragma once
// The on-screen log panel: shows every line MyLogger writes, after the lines before it (the
// label is never cleared). One per scene; it publishes itself in Instance while enabled and
// plugs itself into MyLogger's screen sink for that time.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class Logger_UI : public engine::Component {
  ENGINE_COMPONENT(Logger_UI)

 public:
  static inline Logger_UI* Instance = nullptr;

  // The label that shows the log.
  engine::Weak<engine::ui::Text> glyphpane;

  // Sets the label's text to its current text followed by `text`.
  void AddText(std::string_view text);

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void ShowLine(std::string_view line);
};

}  // namespace game
