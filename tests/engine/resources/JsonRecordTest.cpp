/*
 * These tests turn records into JSON text and back, and check both the exact text and the values
 * that return. Each record names its fields once in a static VisitFields template, which hands
 * every name and member to a visitor; since Self is a template parameter, the same list can serve
 * a constant record or one being filled. Tables of cases drive the number formats and the error
 * messages. Floats are compared by their bits where ordinary equality would hide a difference.
 */
#include "engine/resources/JsonRecord.h"

#include <ostream>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using engine::resources::FromJsonText;
using engine::resources::Json;
using engine::resources::JsonRecordError;
using engine::resources::ToJsonText;

// The numbers matter because an enum is stored as its integer: Second is written as 1. The 32-bit
// base also sets the range that a read value must fit.
enum class Kind : std::int32_t { First = 0, Second = 1, Third = 2 };

// The defaulted comparison lets whole lists of items be compared at once. Being an aggregate, {1,
// 2} means Id 1 and Count 2.
struct Item {
  int Id = 0;
  int Count = 0;
  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("Id", self.Id);
    visit("Count", self.Count);
  }
  friend bool operator==(const Item&, const Item&) = default;
};

// Fields deliberately out of alphabetical order, so the written order shows where it comes from.
struct Sample {
  // The first three defaults differ from zero and empty, so a test can tell a member that kept its
  // default from one that was cleared.
  float Zoom = 50.0f;
  Kind TheKind = Kind::Second;
  std::string Name = "start";
  bool Done = false;
  // An empty pointer is a valid value for a field: it is written as null, and null reads back as
  // empty.
  std::shared_ptr<Item> Owner;
  std::vector<Item> Items;
  std::int64_t Big = 0;
  double Precise = 0.0;
  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("Zoom", self.Zoom);
    visit("TheKind", self.TheKind);
    visit("Name", self.Name);
    visit("Done", self.Done);
    visit("Owner", self.Owner);
    visit("Items", self.Items);
    visit("Big", self.Big);
    visit("Precise", self.Precise);
  }
};

// Holds pointers in a list, where null is refused, unlike the single pointer field in Sample.
struct Shared {
  std::vector<std::shared_ptr<Item>> Items;
  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("Items", self.Items);
  }
};

struct Number {
  int Int = 0;
  float Float = 0.0f;
  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("Int", self.Int);
    visit("Float", self.Float);
  }
};

TEST(JsonRecord, RecordIsWrittenCompactWithItsFieldsInDeclarationOrder) {
  Sample sample;
  sample.Items = {{1, 2}, {3, 4}};
  // A quote and a backslash must both be escaped in the text, or it would not parse again.
  sample.Name = "a\"b\\c";
  // The expected text fixes several choices at once: whole floats keep a ".0", the enum is a
  // number, the empty pointer is null and there are no spaces.
  EXPECT_EQ(ToJsonText(sample),
            R"({"Zoom":50.0,"TheKind":1,"Name":"a\"b\\c","Done":false,"Owner":null,)"
            R"("Items":[{"Id":1,"Count":2},{"Id":3,"Count":4}],"Big":0,"Precise":0.0})");
}

TEST(JsonRecord, RecordReadBackEqualsTheOneWritten) {
  Sample sample;
  // 0.1 has no exact binary form, so this checks that the digits written are enough to find the
  // same float again.
  sample.Zoom = 0.1f;
  sample.TheKind = Kind::Third;
  sample.Name = "名字";
  sample.Done = true;
  sample.Owner = std::make_shared<Item>(Item{7, 8});
  sample.Items = {{1, 2}};
  // The lowest 64-bit value has no positive counterpart in the type, so a reader that parsed the
  // digits first and negated afterwards would overflow.
  sample.Big = std::numeric_limits<std::int64_t>::min();
  sample.Precise = 1.0 / 3.0;
  const Sample back = FromJsonText<Sample>(ToJsonText(sample));
  EXPECT_EQ(back.Zoom, sample.Zoom);
  EXPECT_EQ(back.TheKind, sample.TheKind);
  EXPECT_EQ(back.Name, sample.Name);
  EXPECT_EQ(back.Done, sample.Done);
  // Stops the test here if the pointer is empty, since the next line dereferences it.
  ASSERT_TRUE(back.Owner);
  // Compares the items and not the pointers, because reading creates a new Item.
  EXPECT_EQ(*back.Owner, *sample.Owner);
  EXPECT_EQ(back.Items, sample.Items);
  EXPECT_EQ(back.Big, sample.Big);
  EXPECT_EQ(back.Precise, sample.Precise);
}

struct FloatText {
  float Value;
  const char* Text;
};

// Names a failing case by its text; without it the test library would print the struct's raw
// bytes.
void PrintTo(const FloatText& c, std::ostream* out) { *out << c.Text; }

class JsonRecordFloat : public ::testing::TestWithParam<FloatText> {};

// The digits must be the fewest that identify the float. Widened to double first, 0.1f would come
// out as 0.10000000149011612 instead of 0.1.
TEST_P(JsonRecordFloat, FloatIsWrittenInItsShortestForm) {
  Number number;
  number.Float = GetParam().Value;
  EXPECT_EQ(ToJsonText(number), std::string(R"({"Int":0,"Float":)") + GetParam().Text + "}");
}

INSTANTIATE_TEST_SUITE_P(Values, JsonRecordFloat,
                         ::testing::Values(FloatText{0.1f, "0.1"}, FloatText{50.0f, "50.0"}, FloatText{2.5f, "2.5"},
                                           FloatText{-0.3f, "-0.3"}, FloatText{1e-7f, "1e-07"},
                                           FloatText{3.4028235e38f, "3.4028235e+38"}));

class JsonRecordFloatRoundTrip : public ::testing::TestWithParam<float> {};

TEST_P(JsonRecordFloatRoundTrip, AFloatAtTheEdgeOfItsRangeReadsBackAsTheSameFloat) {
  Number number;
  number.Float = GetParam();
  const std::string text = ToJsonText(number);
  const Number back = FromJsonText<Number>(text);
  // Compares bits because -0.0f equals 0.0f, so a lost sign would otherwise go unnoticed.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(back.Float), std::bit_cast<std::uint32_t>(GetParam())) << text;
}

// Covers the largest and smallest normal values, the neighbours just inside and below them, and
// subnormals. Here 1e-45f rounds to the same float as denorm_min, so a short decimal literal
// reaches that edge too.
INSTANTIATE_TEST_SUITE_P(Edges, JsonRecordFloatRoundTrip,
                         ::testing::Values(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                           std::nextafter(std::numeric_limits<float>::max(), 0.0f),
                                           std::numeric_limits<float>::min(), -std::numeric_limits<float>::min(),
                                           std::numeric_limits<float>::denorm_min(), 1e-45f, 1.0e-40f,
                                           std::nextafter(std::numeric_limits<float>::min(), 0.0f), 0.1f, -0.0f));

TEST(JsonRecord, EveryFloatOfASampleReadsBackBitForBit) {
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  for (int i = 0; i < 200000; ++i) {
    // Each 32-bit output is taken as a float's bit pattern, which spreads the sample over all
    // exponents instead of crowding it into one numeric range.
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Infinities and NaNs are skipped because the writer refuses them.
    if (!std::isfinite(value)) continue;
    Number number;
    number.Float = value;
    const Number back = FromJsonText<Number>(ToJsonText(number));
    // An assertion that stops the test, so one broken rule does not report thousands of values.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back.Float), std::bit_cast<std::uint32_t>(value)) << ToJsonText(number);
  }
}

struct NumberRead {
  const char* Text;
  int Int;
  float Float;
};

void PrintTo(const NumberRead& c, std::ostream* out) { *out << c.Text; }

class JsonRecordNumberRead : public ::testing::TestWithParam<NumberRead> {};

TEST_P(JsonRecordNumberRead, IntegralAndFractionalFormsReadAlike) {
  const Number number = FromJsonText<Number>(GetParam().Text);
  EXPECT_EQ(number.Int, GetParam().Int);
  EXPECT_EQ(number.Float, GetParam().Float);
}

// An int accepts a fractional or exponent form if its value is whole: 50.0 and 5e1 both give 50,
// and -0.0 gives 0. For a float, 1e-50 is below the smallest subnormal and becomes 0 without an
// error, and the last case leaves Float out, so it keeps its default 0.
INSTANTIATE_TEST_SUITE_P(Forms, JsonRecordNumberRead,
                         ::testing::Values(NumberRead{R"({"Int":50,"Float":50})", 50, 50.0f},
                                           NumberRead{R"({"Int":50.0,"Float":50.0})", 50, 50.0f},
                                           NumberRead{R"({"Int":5e1,"Float":5e1})", 50, 50.0f},
                                           NumberRead{R"({"Int":-0.0,"Float":-2})", 0, -2.0f},
                                           NumberRead{R"({"Int":2147483647,"Float":1e-50})", 2147483647, 0.0f},
                                           NumberRead{R"({"Int":-2147483648})", -2147483648, 0.0f}));

struct BadText {
  const char* Text;
  const char* Message;
};

void PrintTo(const BadText& c, std::ostream* out) { *out << c.Message; }

class JsonRecordMismatch : public ::testing::TestWithParam<BadText> {};

TEST_P(JsonRecordMismatch, TextThatDoesNotFitFailsNamingTheMember) {
  try {
    FromJsonText<Sample>(GetParam().Text);
    FAIL() << "no error for " << GetParam().Text;
  } catch (const JsonRecordError& error) {
    // The whole message is compared, so its wording and the path before the colon are part of what
    // callers can rely on.
    EXPECT_STREQ(error.what(), GetParam().Message);
  }
}

// The range cases sit close to the limits. 3.4028235e38 still rounds to the largest float, while
// 3.4028236e38 lies past the rounding point and is refused. 2147483648 and 9223372036854775808 are
// each one above the largest signed value, and 9.3e18 checks the same limit for a number in
// floating form. List positions in a path count from zero, so the second item is Items[1].
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonRecordMismatch,
    ::testing::Values(BadText{R"([])", "document: expected an object, found array"},
                      BadText{R"({"Zoom":"50"})", "Zoom: expected a number, found string"},
                      BadText{R"({"Zoom":1e39})", "Zoom: number out of range, found number"},
                      BadText{R"({"Zoom":-3.4028236e38})", "Zoom: number out of range, found number"},
                      BadText{R"({"TheKind":1.5})", "TheKind: expected an integer, found number"},
                      BadText{R"({"TheKind":2147483648})", "TheKind: integer out of range, found number"},
                      BadText{R"({"Name":null})", "Name: expected a string, found null"},
                      BadText{R"({"Done":0})", "Done: expected true or false, found number"},
                      BadText{R"({"Owner":[]})", "Owner: expected an object, found array"},
                      BadText{R"({"Items":[{"Id":1},{"Count":"x"}]})", "Items[1].Count: expected an integer, found string"},
                      BadText{R"({"Items":{}})", "Items: expected an array, found object"},
                      BadText{R"({"Big":9223372036854775808})", "Big: integer out of range, found number"},
                      BadText{R"({"Big":9.3e18})", "Big: integer out of range, found number"}));

TEST(JsonRecord, MembersTheTextLacksKeepTheNewRecordsValuesAndUnknownOnesAreIgnored) {
  // The unknown member holds nested values, so the reader must pass over a whole subtree. The item
  // without an Id gets 0 from a new Item.
  const Sample sample = FromJsonText<Sample>(R"({"Name":"given","Extra":{"deep":[1,2]},"Items":[{"Count":3}]})");
  EXPECT_EQ(sample.Zoom, 50.0f);
  EXPECT_EQ(sample.TheKind, Kind::Second);
  EXPECT_EQ(sample.Name, "given");
  EXPECT_FALSE(sample.Owner);
  ASSERT_EQ(sample.Items.size(), 1u);
  EXPECT_EQ(sample.Items[0], (Item{0, 3}));
}

TEST(JsonRecord, AbsentRecordInAListIsRefusedWhileAnAbsentFieldIsNull) {
  EXPECT_EQ(FromJsonText<Shared>(R"({"Items":[{"Id":1}]})").Items.at(0)->Id, 1);
  try {
    // The null comes second, so the message must carry index 1 and not just the list's name.
    FromJsonText<Shared>(R"({"Items":[{"Id":1},null]})");
    FAIL() << "no error";
  } catch (const JsonRecordError& error) {
    EXPECT_STREQ(error.what(), "Items[1]: expected a record, found null");
  }
  EXPECT_FALSE(FromJsonText<Sample>(R"({"Owner":null})").Owner);
}

// Text that does not parse raises Json::parse_error, while text that parses but does not fit the
// record raises JsonRecordError; a caller that reads files has to expect both.
TEST(JsonRecord, TextThatIsNotJsonRaisesTheParserErrorWithItsPosition) {
  try {
    FromJsonText<Sample>("{\"Zoom\":50,\n\"Name\":}");
    FAIL() << "no error";
  } catch (const Json::parse_error& error) {
    // On the second line "Name" with its quotes and the colon fill columns 1 to 7, so the
    // unexpected brace is at column 8.
    EXPECT_NE(std::string(error.what()).find("line 2, column 8"), std::string::npos) << error.what();
  }
}

TEST(JsonRecord, NumberTooLargeForADoubleIsAParseErrorWithItsPosition) {
  try {
    FromJsonText<Sample>("{\n  \"Zoom\": 1e999}");
    FAIL() << "no error";
  } catch (const Json::parse_error& error) {
    // Two spaces, the quoted name, the colon and a space take 10 columns, so 1e999 ends at column
    // 15. Unlike 1e39, which fits a double and fails later as a float out of range, this number is
    // rejected during parsing.
    EXPECT_NE(std::string(error.what()).find("line 2, column 15: number overflow parsing '1e999'"),
              std::string::npos)
        << error.what();
  }
}

struct Placed {
  glm::vec3 Position{0.0f};
  // The constructor takes w first, so this is the identity rotation and not a turn about x.
  glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec2 Offset{0.0f};
  template <class Self, class Visitor>
  static void VisitFields(Self& self, Visitor& visit) {
    visit("Position", self.Position);
    visit("Rotation", self.Rotation);
    visit("Offset", self.Offset);
  }
};

TEST(JsonRecord, VectorsAreWrittenAsXYZAndRotationsAsXYZW) {
  Placed placed;
  placed.Position = {1.5f, 0.0f, -2.25f};
  placed.Rotation = glm::quat(0.5f, 0.1f, 0.2f, 0.3f);  // glm takes w first
  placed.Offset = {3.0f, 4.0f};
  const std::string text = ToJsonText(placed);
  EXPECT_EQ(text, R"({"Position":{"x":1.5,"y":0.0,"z":-2.25},"Rotation":{"x":0.1,"y":0.2,"z":0.3,"w":0.5},)"
                  R"("Offset":{"x":3.0,"y":4.0}})");
  const Placed back = FromJsonText<Placed>(text);
  EXPECT_EQ(back.Position, placed.Position);
  EXPECT_EQ(back.Rotation, placed.Rotation);
  EXPECT_EQ(back.Offset, placed.Offset);
  // Only y is given, so x and z keep the zeros of the new record: a vector is filled member by
  // member.
  EXPECT_EQ(FromJsonText<Placed>(R"({"Position":{"y":2}})").Position, glm::vec3(0.0f, 2.0f, 0.0f));
  // The array form is refused even with four numbers, so the order of the components is never left
  // to guesswork.
  EXPECT_THROW(FromJsonText<Placed>(R"({"Rotation":[0,0,0,1]})"), JsonRecordError);
}

// JSON has no notation for infinity or NaN, so the writer throws instead of producing text that
// could not be read back.
TEST(JsonRecord, NumberThatIsNotFiniteIsNotWritten) {
  Number number;
  number.Float = std::numeric_limits<float>::infinity();
  EXPECT_THROW(ToJsonText(number), JsonRecordError);
  number.Float = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(ToJsonText(number), JsonRecordError);
}

}  // namespace
