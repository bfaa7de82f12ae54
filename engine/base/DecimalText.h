#pragma once
// Decimal numbers to and from text the same way on every build, without the C++ library's
// floating-point to_chars/from_chars (which the browser build's library lacks). Neither
// allocates for text shorter than 64 characters, and neither depends on the locale's
// decimal mark beyond the C locale the game runs in.

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

enum class DecimalForm {
  Fixed,      // [-]digits[.digits], as a table cell holds it
  General,    // Fixed, or with an exponent: [-]digits[.digits](e|E)[+|-]digits
};

// The double nearest to the float's shortest decimal form ("0.1", not 0.100000001490116),
// so that writing it gives that short text and reading it back gives the same float.
double ShortestAsDouble(float value);

// Writes the float's shortest decimal form that reads back to the same float into `buffer`;
// returns the characters written (never more than the buffer holds; 32 always suffice).
std::size_t WriteShortest(float value, char* buffer, std::size_t size);

// The whole of `text` read as a number of `form`, or nothing when any character does not fit
// it (a leading '+' or space, an empty text, a trailing character, "inf", hexadecimal digits).
// A number too large for the type reads as infinity, for the caller's range check.
std::optional<double> ReadDecimal(std::string_view text, DecimalForm form);
std::optional<float> ReadDecimalFloat(std::string_view text, DecimalForm form);

}  // namespace engine
