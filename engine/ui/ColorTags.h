#pragma once
// Splits label text into runs of one colour each, following the colour tags that the log
// panel writes: <color="yellow">, <color=yellow>, <color=#RRGGBB> or <color=#RRGGBBAA> start
// a colour, </color> returns to the one before; an unclosed tag lasts to the end of the text.
// Anything else that looks like a tag is shown as written. Used by the renderer's text pass.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct ColorRun {
  std::string_view Text;  // a view into the split text
  Color RunColor;
  bool operator==(const ColorRun&) const = default;
};

class ColorTags {
 public:
  ColorTags() = delete;

  // Appends the runs of `text` to `runs` (cleared first); text outside tags has `baseColor`.
  static void Split(std::string_view text, Color baseColor, std::vector<ColorRun>& runs);
  // The text without its tags.
  static std::string Strip(std::string_view text);
  // "white", "black", "red", "green", "blue", "yellow", "cyan", "magenta", "orange", "grey"
  // ("gray"), or "#RRGGBB" / "#RRGGBBAA"; nothing for anything else.
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine::ui
