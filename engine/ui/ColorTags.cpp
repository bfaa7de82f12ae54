/*
 * Walks the text from one '<' to the next and cuts it into views, keeping a stack of colours whose
 * top applies to the current run. An opening tag pushes, a closing tag pops, and a tag that fails
 * to parse stays in the text. Strip joins the runs of the same split, so both agree on what counts
 * as a tag.
 */
#include "engine/ui/ColorTags.h"

#include <array>
#include <charconv>

namespace engine::ui {
namespace {

constexpr std::string_view OpenPrefix = "<color=";
constexpr std::string_view CloseTag = "</color>";

struct NamedColor {
  std::string_view Name;
  Color Value;
};

const std::array<NamedColor, 11> NamedColors = {{
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
    {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    {"orange", {1.0f, 0.65f, 0.0f, 1.0f}},
    {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},
    {"gray", {0.5f, 0.5f, 0.5f, 1.0f}},
}};

std::optional<float> HexByte(std::string_view digits) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // Parsing stops at the first character that is no hex digit, so the end check is what rejects
  // "1g".
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return static_cast<float>(value) / 255.0f;
}

// An opening tag at the start of `text`: its length and colour.
std::optional<std::pair<std::size_t, Color>> OpeningTag(std::string_view text) {
  if (!text.starts_with(OpenPrefix)) return std::nullopt;
  const std::size_t close = text.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view value = text.substr(OpenPrefix.size(), close - OpenPrefix.size());
  // Only a matching pair of quotes is removed; with a lone quote the colour fails to parse and the
  // tag is shown as text.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  const std::optional<Color> color = ColorTags::ParseColor(value);
  if (!color) return std::nullopt;
  return std::pair{close + 1, *color};
}

}  // namespace

std::optional<Color> ColorTags::ParseColor(std::string_view value) {
  for (const NamedColor& named : NamedColors) {
    if (named.Name == value) return named.Value;
  }
  if (value.size() != 7 && value.size() != 9) return std::nullopt;
  if (value.front() != '#') return std::nullopt;
  Color color{0.0f, 0.0f, 0.0f, 1.0f};
  // Seven characters fill channels 0 to 2 and leave alpha at 1; nine fill channel 3 as well.
  for (std::size_t channel = 0; channel * 2 + 1 < value.size(); ++channel) {
    const std::optional<float> byte = HexByte(value.substr(1 + channel * 2, 2));
    if (!byte) return std::nullopt;
    color[static_cast<int>(channel)] = *byte;
  }
  return color;
}

void ColorTags::Split(std::string_view text, Color baseColor, std::vector<ColorRun>& runs) {
  runs.clear();
  std::vector<Color> stack{baseColor};
  std::size_t runStart = 0;
  auto flush = [&](std::size_t end) {
    // Takes the colour on top of the stack, so it must run before the push or pop. Adjacent tags
    // leave no empty run.
    if (end > runStart) runs.push_back({text.substr(runStart, end - runStart), stack.back()});
  };
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = text.substr(at);
    if (const auto opening = OpeningTag(rest)) {
      flush(at);
      stack.push_back(opening->second);
      at += opening->first;
      // The base colour is never popped: a closing tag without an opening one falls through and is
      // shown.
      runStart = at;
    } else if (rest.starts_with(CloseTag) && stack.size() > 1) {
      flush(at);
      stack.pop_back();
      at += CloseTag.size();
      runStart = at;
    } else {
      // Steps past this '<' only; runStart stays, so the character remains in the current run.
      ++at;
    }
  }
  flush(text.size());
}

std::string ColorTags::Strip(std::string_view text) {
  std::vector<ColorRun> runs;
  Split(text, Color(1.0f), runs);
  std::string plain;
  for (const ColorRun& run : runs) plain += run.Text;
  return plain;
}

}  // namespace engine::ui
