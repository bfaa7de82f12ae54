#include "engine/render/RichText.h"

#include "engine/ui/ColorTags.h"

namespace engine::render {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// Length of the UTF-8 sequence starting at `lead`, or 0 for a byte that cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only start overlong forms, so the later overlong test can skip two-byte
  // sequences.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::vector<char32_t> RichText::DecodeUtf8(std::string_view utf8) {
  std::vector<char32_t> out;
  out.reserve(utf8.size());
  AppendUtf8(utf8, out);
  return out;
}

void RichText::AppendUtf8(std::string_view utf8, std::vector<char32_t>& out) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = SequenceLength(lead);
    if (length == 0 || i + length > utf8.size()) {
      out.push_back(Replacement);
      ++i;
      continue;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (!valid || overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      out.push_back(Replacement);
      ++i;
      continue;
    }
    out.push_back(code);
    i += length;
  }
}

RichText RichText::Parse(std::string_view utf8, Color baseColor) {
  RichText result;
  std::vector<ui::ColorRun> runs;
  result.Assign(utf8, baseColor, runs);
  return result;
}

void RichText::Assign(std::string_view utf8, Color baseColor, std::vector<ui::ColorRun>& runs) {
  Characters.clear();
  Colors.clear();
  runs.clear();
  // Most labels (names, numbers) have no tags: one run, and no splitting work.
  if (utf8.find('<') == std::string_view::npos) {
    runs.push_back({utf8, baseColor});
  } else {
    ui::ColorTags::Split(utf8, baseColor, runs);
  }
  for (const ui::ColorRun& run : runs) {
    const std::size_t first = Characters.size();
    AppendUtf8(run.Text, Characters);
    Color color = run.RunColor;
    // A tagged colour still fades with its label.
    if (run.RunColor != baseColor) color.a *= baseColor.a;
    Colors.insert(Colors.end(), Characters.size() - first, color);
  }
}

}  // namespace engine::render
