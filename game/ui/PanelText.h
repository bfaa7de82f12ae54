#pragma once
// Writing numbers, "a/b" pairs, colours and sprites into the panels' labels and images without
// allocating: a label or image is touched only when what it shows changes, and numbers are
// formatted into a fixed buffer. Panels redraw every frame while open (the forge, the ally list,
// the state bar), so a still panel must cost no allocation. Used by the panels' refresh steps.

#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class PanelText {
 public:
  static constexpr engine::Color White{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color Red{1.0f, 0.0f, 0.0f, 1.0f};

  PanelText() = delete;

  static void SetText(engine::ui::Text* label, std::string_view text);
  static void SetNumber(engine::ui::Text* label, int value);
  // "{0}/{1}", the way hit points are shown.
  static void SetFraction(engine::ui::Text* label, int value, int maximum);
  // White when `affordable`, red otherwise: the price colour of every shop, hire and forge row.
  static void SetPriceColour(engine::ui::Text* label, bool affordable);
  // The sprite at full opacity (an empty path clears it and makes the image transparent).
  static void SetSprite(engine::ui::Image* image, std::string_view spritePath);
};

}  // namespace game
