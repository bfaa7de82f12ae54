#pragma once
// A label's text as characters with a colour each, ready for layout: the colour tags of the
// log panel are split off by ui::ColorTags and the UTF-8 runs decoded. Built by TextLayout
// on every rebuild of a label.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/ColorTags.h"

namespace engine::render {

class RichText {
 public:
  std::vector<char32_t> Characters;
  std::vector<Color> Colors;  // one per character

  // Text outside tags has `baseColor`; tagged colours keep the base colour's alpha too.
  static RichText Parse(std::string_view utf8, Color baseColor);
  // The same into this object, reusing its lists and `runs` (scratch for the colour runs), so
  // a label laid out again allocates nothing once the lists have grown to its size.
  void Assign(std::string_view utf8, Color baseColor, std::vector<ui::ColorRun>& runs);
  // Decodes UTF-8; every malformed byte becomes U+FFFD instead of stopping.
  static std::vector<char32_t> DecodeUtf8(std::string_view utf8);
  static void AppendUtf8(std::string_view utf8, std::vector<char32_t>& out);
};

}  // namespace engine::render
