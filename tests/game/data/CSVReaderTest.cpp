#include "game/data/CSVReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/game/data/TableFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using game::CSVReader;
using game_data_testing::Table;

TEST(CSVReader, ReadLinesSplitsOnlyAtCarriageReturnLineFeedAndKeepsEmptyPieces) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(CSVReader::ReadLines(""), Lines{""});
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(CSVReader::ReadLines("a\r\n"), (Lines{"a", ""}));
  EXPECT_EQ(CSVReader::ReadLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(CSVReader::ReadLines("a\nb\rc"), Lines{"a\nb\rc"});
  // The first carriage return is not directly followed by a line feed, so it stays as text in
  // "a\r"; the second one forms the break.
  EXPECT_EQ(CSVReader::ReadLines("a\r\r\nb"), (Lines{"a\r", "b"}));
}

// Row counts from zero among the data rows, so in TwoRows row 1 is the line "3,4". Name becomes
// part of the test's name and must be unique within the suite.
struct FieldCase {
  const char* Name;
  std::string Text;
  int Rows;
  int Row;
  const char* Column;
  const char* Field;
};

class CSVReaderField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CSVReaderField, FieldIsReturnedExactlyAsWritten) {
  const FieldCase& c = GetParam();
  const CSVReader reader(c.Text);
  EXPECT_EQ(reader.GetRowCount(), c.Rows);
  EXPECT_EQ(reader.GetTargetString(c.Row, c.Column), c.Field);
}

// Fields are cut at every comma, with no quoting and no trimming. In QuotesAreText the line "x,y"
// with its quotes splits into two fields, and column B gets y followed by the closing quote.
// Header names follow the same rule: " B" with its blank is a different column from "B", and an
// empty name can be looked up too.
INSTANTIATE_TEST_SUITE_P(
    Tables, CSVReaderField,
    ::testing::Values(
        FieldCase{"TwoRows", Table({"\xEF\xBB\xBFnote", "A,B", "skip", "1,2", "3,4"}), 2, 1, "B", "4"},
        FieldCase{"EmptyFieldBetweenCommas", Table({"", "A,B,C", "", "x,,y"}), 1, 0, "B", ""},
        FieldCase{"LeadingBlankKept", Table({"", "A,B", "", "1, 2"}), 1, 0, "B", " 2"},
        FieldCase{"QuotesAreText", Table({"", "A,B", "", "\"x,y\""}), 1, 0, "B", "y\""},
        FieldCase{"ExtraFieldsIgnored", Table({"", "A", "", "1,2,3"}), 1, 0, "A", "1"},
        FieldCase{"EmptyColumnName", Table({"", "A,,B", "", "1,2,3"}), 1, 0, "", "2"},
        FieldCase{"HeaderNameNotTrimmed", Table({"", "A, B", "", "1,2"}), 1, 0, " B", "2"},
        FieldCase{"EmptyLinesMayCloseTheTable", Table({"", "A", "", "1", "2", "", ""}), 2, 1, "A", "2"},
        FieldCase{"FinalLineBreakEndsRows", Table({"", "A", "", "1", ""}), 1, 0, "A", "1"},
        FieldCase{"LoneLineFeedStaysInField", Table({"", "A,B", "", "1,2\n3"}), 1, 0, "B", "2\n3"},
        FieldCase{"LoneCarriageReturnInHeaderIsPartOfTheName", Table({"", "A,B\r", "", "1,2"}), 1, 0, "B\r", "2"}),
    [](const auto& test) { return std::string(test.param.Name); });

struct RowCountCase {
  const char* Name;
  std::string Text;
  int Rows;
};

class CSVReaderRowCount : public ::testing::TestWithParam<RowCountCase> {};

TEST_P(CSVReaderRowCount, RowsStartAtLineThree) {
  EXPECT_EQ(CSVReader(GetParam().Text).GetRowCount(), GetParam().Rows);
}

INSTANTIATE_TEST_SUITE_P(Tables, CSVReaderRowCount,
                         ::testing::Values(RowCountCase{"HeaderOnly", Table({"", "A"}), 0},
                                           RowCountCase{"HeaderAndSkippedLine", Table({"", "A", "1"}), 0},
                                           RowCountCase{"LineThreeEmptyAndNothingAfter", Table({"", "A", "", "", ""}), 0},
                                           RowCountCase{"OneRow", Table({"", "A", "x", "1"}), 1}),
                         [](const auto& test) { return std::string(test.param.Name); });

// Passes when the call throws Error, or a type derived from it, with exactly this message. An
// exception of another type is not caught here and fails the test through the framework. The
// return type must stay void because FAIL() returns from the function.
template <class Error>
void ExpectError(const std::function<void()>& call, const std::string& message) {
  try {
    call();
    FAIL() << "no error, expected: " << message;
  } catch (const Error& error) {
    EXPECT_EQ(error.what(), message);
  }
}

TEST(CSVReader, GetTargetStringChecksTheRowThenTheNameThenTheColumnThenTheRowLength) {
  const CSVReader reader(Table({"", "A,B", "", "1", "2,3"}));
  ExpectError<std::out_of_range>([&] { reader.GetTargetString(-1, "A"); },
                                 "row index out of count, rowIndex -1, count 2");
  // Row and name are both bad here; the row message shows that the row is checked first.
  ExpectError<std::out_of_range>([&] { reader.GetTargetString(2, nullptr); },
                                 "row index out of count, rowIndex 2, count 2");
  ExpectError<std::invalid_argument>([&] { reader.GetTargetString(0, nullptr); }, "name is null !!");
  ExpectError<std::out_of_range>([&] { reader.GetTargetString(0, "a"); }, "dic not contain a");
  EXPECT_EQ(reader.GetTargetString(0, "A"), "1");
  // Row 0 is the line "1", which has no second field although the header has column B. That is an
  // error, not an empty string.
  EXPECT_THROW(reader.GetTargetString(0, "B"), std::out_of_range);
  EXPECT_EQ(reader.GetTargetString(1, std::string("B")), "3");
}

// EmptyLine counts lines from one, unlike the row indexes, so that zero is free to mean that
// nothing was ignored.
struct GapCase {
  const char* Name;
  std::string Text;
  std::vector<std::string> Rows;  // column A of the rows the table keeps
  int EmptyLine;                  // 0: nothing ignored
  int IgnoredRows;
};

class CSVReaderGap : public ::testing::TestWithParam<GapCase> {};

// The first empty line ends the table; the rows after it are ignored and the reader says
// where and how many, so the loader can warn naming the file.
TEST_P(CSVReaderGap, TheFirstEmptyLineEndsTheTableAndTheRowsAfterItAreCounted) {
  const GapCase& c = GetParam();
  const CSVReader reader(c.Text);
  std::vector<std::string> rows;
  for (int row = 0; row < reader.GetRowCount(); ++row) rows.push_back(reader.GetTargetString(row, "A"));
  EXPECT_EQ(rows, c.Rows);
  // Without ignored rows the optional is empty, so the case ends before the checks that
  // dereference it.
  if (c.EmptyLine == 0) {
    EXPECT_FALSE(reader.IgnoredRows().has_value());
    return;
  }
  ASSERT_TRUE(reader.IgnoredRows().has_value());
  EXPECT_EQ(reader.IgnoredRows()->EmptyLine, c.EmptyLine);
  EXPECT_EQ(reader.IgnoredRows()->Rows, c.IgnoredRows);
}

// In TwoInARow the lines are "", A, "", 1, "", "", 3, 4: the fifth ends the table, and 3 and 4 are
// the two ignored rows. Empty lines after the end are not counted as rows, and when only empty
// lines follow, nothing is reported.
INSTANTIATE_TEST_SUITE_P(
    Tables, CSVReaderGap,
    ::testing::Values(GapCase{"OnLineThree", Table({"", "A", "", "", "1"}), {}, 4, 1},
                      GapCase{"BetweenRows", Table({"", "A", "", "1", "2", "", "3", ""}), {"1", "2"}, 6, 1},
                      GapCase{"TwoInARow", Table({"", "A", "", "1", "", "", "3", "4"}), {"1"}, 5, 2},
                      GapCase{"OnlyClosingTheFile", Table({"", "A", "", "1", "2", "", ""}), {"1", "2"}, 0, 0},
                      GapCase{"NoRows", Table({"", "A", ""}), {}, 0, 0}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST(CSVReader, ConstructionFailsWithoutAHeaderLineOrWithARepeatedColumn) {
  EXPECT_THROW(CSVReader("only one line"), std::out_of_range);
  // Bare line feeds do not split, so this is a single line and has no header either.
  EXPECT_THROW(CSVReader("bare\nline\nfeeds\n1"), std::out_of_range);
  ExpectError<std::invalid_argument>([] { CSVReader(Table({"", "A,B,A", "", "1,2,3"})); },
                                     "duplicate key: the header names column \"A\" twice");
}

TEST(CSVReader, FailedInitKeepsTheTableItHad) {
  CSVReader reader(Table({"", "A", "", "1"}));
  // The repeated column B makes Init throw. The old table must survive whole, so the new one may
  // not replace it until it has been accepted.
  EXPECT_THROW(reader.Init({"", "B,B", "", "2"}), std::invalid_argument);
  EXPECT_EQ(reader.GetTargetString(0, "A"), "1");
  reader.Init({"", "C", "", "5", "6"});
  EXPECT_EQ(reader.GetRowCount(), 2);
  // A successful Init replaces the header as well as the rows, so column A is gone.
  EXPECT_THROW(reader.GetTargetString(0, "A"), std::out_of_range);
}

// A default-constructed reader can still be asked for its count; it answers zero and logs an error
// instead of throwing. Every row index is then out of range, including 0.
TEST(CSVReader, RowCountOfAReaderWithoutRowsLogsAnErrorAndIsZero) {
  testing_support::LogCapture log;
  const CSVReader reader;
  EXPECT_EQ(reader.GetRowCount(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "row list is null !!"));
  ExpectError<std::out_of_range>([&] { reader.GetTargetString(0, "A"); },
                                 "row index out of count, rowIndex 0, count 0");
}

}  // namespace
