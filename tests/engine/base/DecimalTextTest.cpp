/*
 * Checks number reading and writing in both directions: decimal text to double or float, and float
 * to its shortest text. Reading takes the entire text or refuses it, with the form deciding
 * whether an exponent is allowed. Writing is compared with the standard library and read back to
 * show that no float changes on the way.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/DecimalText.h"

namespace {

using engine::DecimalForm;

struct ReadCase {
  const char* Name;
  std::string_view Text;
  DecimalForm Form;
  std::optional<double> Expected;  // nothing: the text is refused
};

class DecimalReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DecimalReading, ReadsTheWholeTextOrNothing) {
  const ReadCase& c = GetParam();
  const std::optional<double> read = engine::ReadDecimal(c.Text, c.Form);
  // Asserting that both sides agree on having a value makes it sound to dereference the result
  // below.
  ASSERT_EQ(read.has_value(), c.Expected.has_value()) << "text \"" << c.Text << "\"";
  if (c.Expected) {
    EXPECT_EQ(*read, *c.Expected);
  }
}

// The pairs show the limits of each form: "1.5e3" is read in the general form, while "1e3" is
// refused in the fixed one. A digit may be missing on one side of the point, but not on both.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalReading,
    ::testing::Values(ReadCase{"Whole", "12", DecimalForm::Fixed, 12.0}, ReadCase{"Fraction", "0.25", DecimalForm::Fixed, 0.25},
                      ReadCase{"Negative", "-3.5", DecimalForm::Fixed, -3.5}, ReadCase{"LeadingPoint", ".5", DecimalForm::Fixed, 0.5},
                      ReadCase{"TrailingPoint", "2.", DecimalForm::Fixed, 2.0},
                      ReadCase{"ExponentInGeneral", "1.5e3", DecimalForm::General, 1500.0},
                      ReadCase{"SignedExponent", "25E-2", DecimalForm::General, 0.25},
                      ReadCase{"ExponentRefusedInFixed", "1e3", DecimalForm::Fixed, std::nullopt},
                      ReadCase{"Empty", "", DecimalForm::General, std::nullopt},
                      ReadCase{"OnlySign", "-", DecimalForm::General, std::nullopt},
                      ReadCase{"OnlyPoint", ".", DecimalForm::Fixed, std::nullopt},
                      ReadCase{"LeadingPlus", "+1", DecimalForm::General, std::nullopt},
                      ReadCase{"LeadingSpace", " 1", DecimalForm::General, std::nullopt},
                      ReadCase{"TrailingText", "1.5x", DecimalForm::Fixed, std::nullopt},
                      ReadCase{"ExponentWithoutDigits", "1e", DecimalForm::General, std::nullopt},
                      ReadCase{"Infinity", "inf", DecimalForm::General, std::nullopt},
                      ReadCase{"NotANumber", "nan", DecimalForm::General, std::nullopt},
                      ReadCase{"Hexadecimal", "0x1p3", DecimalForm::General, std::nullopt},
                      ReadCase{"CommaAsPoint", "1,5", DecimalForm::Fixed, std::nullopt}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.Name); });

// The largest double is about 1.8e308 and the largest float about 3.4e38, so both texts overflow.
// They yield a value, infinity, whereas the word "inf" is refused.
TEST(DecimalText, TooLargeReadsAsInfinityForTheRangeCheck) {
  const std::optional<double> huge = engine::ReadDecimal("1e400", DecimalForm::General);
  ASSERT_TRUE(huge.has_value());
  EXPECT_TRUE(std::isinf(*huge));
  const std::optional<float> tooLargeForFloat = engine::ReadDecimalFloat("1e39", DecimalForm::General);
  ASSERT_TRUE(tooLargeForFloat.has_value());
  EXPECT_TRUE(std::isinf(*tooLargeForFloat));
}

TEST(DecimalText, LongTextsReadLikeShortOnes) {
  // The text is 83 characters long, with its only nonzero digit in the 81st decimal place.
  const std::string longText = "0." + std::string(80, '0') + "1";
  const std::optional<double> read = engine::ReadDecimal(longText, DecimalForm::Fixed);
  ASSERT_TRUE(read.has_value());
  EXPECT_DOUBLE_EQ(*read, 1e-81);
}

// The float reader rounds once, from the text to float, as a float parser must: through a
// double first, this text would round to the float below.
TEST(DecimalText, FloatsRoundOnceFromTheText) {
  // This lies just above 1 + 2^-24, the midpoint between 1 and the next float. A double would
  // round it to that midpoint, and the tie would then go to 1.
  const std::optional<float> read = engine::ReadDecimalFloat("1.00000005960464477550", DecimalForm::Fixed);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, std::nextafter(1.0f, 2.0f));
}

// The shortest form is the C++ library's shortest round trip, checked against to_chars on a
// spread of floats, and it reads back to the very same float.
TEST(DecimalText, ShortestFormMatchesToCharsAndReadsBack) {
  // Includes edge cases: negative zero, the smallest denormal, the largest float, and 16777217,
  // which a float can hold only as 16777216.
  const float samples[] = {0.1f, 1.0f / 3.0f, 2.5f, -0.0f, 1e-8f, 3.4028235e38f, 123456.79f, 0.3f, 16777217.0f,
                           std::numeric_limits<float>::denorm_min(), 7.0f};
  for (const float value : samples) {
    char ours[32];
    char library[32];
    const std::size_t written = engine::WriteShortest(value, ours, sizeof ours);
    const auto end = std::to_chars(library, library + sizeof library, value).ptr;
    const std::string_view ourText(ours, written);
    EXPECT_EQ(ourText, std::string_view(library, static_cast<std::size_t>(end - library))) << "float " << value;
    EXPECT_EQ(static_cast<float>(engine::ShortestAsDouble(value)), value) << ourText;
  }
  // Plain widening of 0.1f would give about 0.1000000015; going by the shortest text gives the
  // double 0.1.
  EXPECT_EQ(engine::ShortestAsDouble(0.1f), 0.1);
  EXPECT_TRUE(std::isinf(engine::ShortestAsDouble(std::numeric_limits<float>::infinity())));
}

// The full text needs more than three characters, so the output is cut. The result counts the
// characters written, and the fourth one shows that nothing went past the limit.
TEST(DecimalText, ShortestFormStopsAtTheBufferEnd) {
  char small[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(engine::WriteShortest(0.123456f, small, 3), 3u);
  EXPECT_EQ(small[3], '#');
}

}  // namespace
