#include "engine/base/DecimalText.h"

#include <fmt/format.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits from `at`; returns how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at - start;
}

bool FitsForm(std::string_view text, DecimalForm form) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  std::size_t digits = SkipDigits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += SkipDigits(text, at);
  }
  if (digits == 0) return false;
  if (form == DecimalForm::General && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (SkipDigits(text, at) == 0) return false;
  }
  return at == text.size();
}

// strtod and strtof need a terminated text: short ones are copied to the stack.
template <class Number, class Parse>
std::optional<Number> ReadWith(std::string_view text, DecimalForm form, Parse parse) {
  if (!FitsForm(text, form)) return std::nullopt;
  constexpr std::size_t ShortText = 64;
  if (text.size() < ShortText) {
    char terminated[ShortText];
    text.copy(terminated, text.size());
    terminated[text.size()] = '\0';
    return parse(terminated);
  }
  return parse(std::string(text).c_str());
}

}  // namespace

std::size_t WriteShortest(float value, char* buffer, std::size_t size) {
  // fmt writes a float's shortest round-trip form (Dragonbox), the same as to_chars.
  const auto written = fmt::format_to_n(buffer, size, "{}", value);
  return written.size < size ? written.size : size;
}

double ShortestAsDouble(float value) {
  char buffer[32];
  const std::size_t written = WriteShortest(value, buffer, sizeof buffer);
  const std::optional<double> read = ReadDecimal(std::string_view(buffer, written), DecimalForm::General);
  // Infinities and NaN have no decimal form; they pass unchanged.
  return read ? *read : static_cast<double>(value);
}

std::optional<double> ReadDecimal(std::string_view text, DecimalForm form) {
  return ReadWith<double>(text, form, [](const char* terminated) { return std::strtod(terminated, nullptr); });
}

std::optional<float> ReadDecimalFloat(std::string_view text, DecimalForm form) {
  return ReadWith<float>(text, form, [](const char* terminated) { return std::strtof(terminated, nullptr); });
}

}  // namespace engine
