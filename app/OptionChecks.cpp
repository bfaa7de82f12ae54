/*
 * Builds CLI11 validators that return an empty string to accept a value and the complaint to show
 * otherwise. Each tests the form of the text before its range, so a value that is no number gets a
 * different message from one out of bounds.
 */
#include "app/OptionChecks.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "engine/base/DecimalText.h"

namespace app {

CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
  const std::string range = fmt::format("a whole number from {} to {}", min, max);
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        // An overflow passes this test, since from_chars still consumes every digit and leaves
        // stop at end.
        if (!digitsOnly || (error != std::errc() && error != std::errc::result_out_of_range) || stop != end) {
          return fmt::format("\"{}\" is not {}", text, range);
        }
        // Overflow leaves value at 0, so without the error test forty digits would be called too
        // small, or accepted when min is 0.
        if (error == std::errc::result_out_of_range || value > max) return fmt::format("{} is too large: at most {}", text, max);
        if (value < min) return fmt::format("{} is too small: at least {}", text, min);
        return {};
      },
      range);
}

CLI::Validator DecimalNumber(double min, double max) {
  const std::string range = fmt::format("a number from {} to {}", min, max);
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        const std::optional<double> read = engine::ReadDecimal(text, engine::DecimalForm::General);
        const double value = read.value_or(0.0);
        // NaN compares false with both bounds, so the range test alone would let it through.
        if (!read || !std::isfinite(value)) return fmt::format("\"{}\" is not {}", text, range);
        if (value < min || value > max) return fmt::format("{} is outside the range: {}", text, range);
        return {};
      },
      range);
}

}  // namespace app
