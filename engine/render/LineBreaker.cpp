#include "engine/render/LineBreaker.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace engine::render {
namespace {

bool Contains(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

}  // namespace

bool LineBreaker::IsWideScript(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) ||   // CJK radicals, punctuation, kana, ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||   // Hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||   // vertical forms
         (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms and punctuation
         (c >= 0x20000 && c <= 0x3FFFF);   // supplementary ideographs
}

bool LineBreaker::NeverStartsLine(char32_t c) {
  return Contains(U"，。、；：？！）】》」』〕〉”’…·%,.;:?!)]}", c);
}

bool LineBreaker::NeverEndsLine(char32_t c) { return Contains(U"（【《「『〔〈“‘([{", c); }

bool LineBreaker::MayBreakBetween(char32_t before, char32_t after) {
  if (NeverStartsLine(after) || NeverEndsLine(before)) return false;
  if (IsSpace(before) && !IsSpace(after)) return true;
  return IsWideScript(before) || IsWideScript(after);
}

LineSpan LineBreaker::Finish(std::span<const char32_t> text, std::span<const float> advances, std::size_t begin,
                             std::size_t end) {
  while (end > begin && IsSpace(text[end - 1])) --end;
  float width = 0.0f;
  for (std::size_t i = begin; i < end; ++i) width += advances[i];
  return LineSpan{begin, end, width};
}

std::vector<LineSpan> LineBreaker::Break(std::span<const char32_t> text, std::span<const float> advances, float maxWidth) {
  std::vector<LineSpan> lines;
  Break(text, advances, maxWidth, lines);
  return lines;
}

void LineBreaker::Break(std::span<const char32_t> text, std::span<const float> advances, float maxWidth,
                        std::vector<LineSpan>& lines) {
  if (text.size() != advances.size()) throw std::invalid_argument("line breaker needs one advance per character");
  lines.clear();
  const bool wraps = maxWidth > 0.0f;
  std::size_t begin = 0;
  std::size_t lastBreak = 0;  // where the next line could start; 0 = none yet on this line
  float width = 0.0f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\n') {
      lines.push_back(Finish(text, advances, begin, i));
      begin = i + 1;
      lastBreak = 0;
      width = 0.0f;
      continue;
    }
    if (i > begin && MayBreakBetween(text[i - 1], text[i])) lastBreak = i;
    // Spaces may hang past the edge: they are dropped from the line's end anyway.
    // A cut at an earlier break may still leave the word too wide: then it breaks here too.
    while (wraps && !IsSpace(text[i]) && i > begin && width + advances[i] > maxWidth) {
      const std::size_t cut = lastBreak > begin ? lastBreak : i;
      lines.push_back(Finish(text, advances, begin, cut));
      begin = cut;
      while (begin < i && IsSpace(text[begin])) ++begin;
      lastBreak = 0;
      width = 0.0f;
      for (std::size_t k = begin; k < i; ++k) width += advances[k];
    }
    width += advances[i];
  }
  lines.push_back(Finish(text, advances, begin, text.size()));
}

}  // namespace engine::render
