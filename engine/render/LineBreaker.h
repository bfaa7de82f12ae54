#pragma once
// Splits a run of characters into lines no wider than a limit. Chinese, Japanese and Korean
// text may break between any two characters (except before closing punctuation such as ，。
// or after opening punctuation such as “（); Latin text breaks at spaces, and a word wider
// than the line breaks where it must. '\n' always ends a line. Used by TextLayout.

#include <cstddef>
#include <span>
#include <vector>

namespace engine::render {

struct LineSpan {
  std::size_t Begin = 0;  // first character of the line
  std::size_t End = 0;    // one past the last character drawn (trailing spaces dropped)
  float Width = 0.0f;     // sum of the advances of [Begin, End)
};

class LineBreaker {
 public:
  // `advances[i]` is the width of `text[i]`. A limit of 0 or less means no wrapping.
  static std::vector<LineSpan> Break(std::span<const char32_t> text, std::span<const float> advances, float maxWidth);
  // The same into `lines` (cleared first), so a caller that keeps the list allocates nothing.
  static void Break(std::span<const char32_t> text, std::span<const float> advances, float maxWidth,
                    std::vector<LineSpan>& lines);

  static bool IsWideScript(char32_t c);
  static bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
  // Whether a line may end after `before` and the next begin with `after`.
  static bool MayBreakBetween(char32_t before, char32_t after);

 private:
  static bool NeverStartsLine(char32_t c);
  static bool NeverEndsLine(char32_t c);
  static LineSpan Finish(std::span<const char32_t> text, std::span<const float> advances, std::size_t begin, std::size_t end);
};

}  // namespace engine::render
