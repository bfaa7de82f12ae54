/*
 * Compares a label's or image's content before writing it, and formats numbers on the stack.
 */
#include "game/ui/PanelText.h"

#include <fmt/format.h>

namespace game {

void PanelText::SetText(engine::ui::Text* label, std::string_view text) {
  if (label == nullptr || label->GetText() == text) return;
  label->AssignText(text);
}

void PanelText::SetNumber(engine::ui::Text* label, int value) {
  // The longest 32-bit int, -2147483648, takes 11 characters. The size used below is the
  // untruncated length, so the buffer must hold every value whole.
  char buffer[16];
  const auto end = fmt::format_to_n(buffer, sizeof buffer, "{}", value);
  SetText(label, std::string_view(buffer, end.size));
}

void PanelText::SetFraction(engine::ui::Text* label, int value, int maximum) {
  // Two such numbers and the slash take at most 23.
  char buffer[32];
  const auto end = fmt::format_to_n(buffer, sizeof buffer, "{}/{}", value, maximum);
  SetText(label, std::string_view(buffer, end.size));
}

void PanelText::SetPriceColour(engine::ui::Text* label, bool affordable) {
  if (label != nullptr) label->TextColor = affordable ? White : Red;
}

void PanelText::SetSprite(engine::ui::Image* image, std::string_view spritePath) {
  if (image == nullptr) return;
  if (image->Sprite != spritePath) image->Sprite.assign(spritePath);
  // Only alpha changes; the tint's other channels stay.
  image->TintColor.a = spritePath.empty() ? 0.0f : 1.0f;
}

}  // namespace game
