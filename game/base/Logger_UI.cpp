/*
 * Appends MyLogger's lines to a text label; the static ShowLine forwards each one to the panel
 * held in Instance.
 */
#include "game/base/Logger_UI.h"

#include "engine/base/Log.h"
#include "game/base/MyLogger.h"

namespace game {

void Logger_UI::AddText(std::string_view text) {
  if (engine::ui::Text* label = glyphpane.Get()) {
    label->AppendText(text);
  } else {
    engine::Log::Warning("Logger_UI on '{}' has no glyphpane label", Name());
  }
}

void Logger_UI::VisitFields(engine::FieldVisitor& visitor) { engine::Reference(visitor, "glyphpane", glyphpane); }

void Logger_UI::OnEnable() {
  Instance = this;
  MyLogger::ScreenLog = &Logger_UI::ShowLine;
}

void Logger_UI::OnDisable() {
  // If panel A is enabled and then B, B holds the sink; disabling A stops here and leaves B
  // connected.
  if (Instance != this) return;
  Instance = nullptr;
  MyLogger::ScreenLog = nullptr;
}

void Logger_UI::ShowLine(std::string_view line) {
  if (Instance != nullptr) Instance->AddText(line);
}

}  // namespace game
