/*
 * Holds game::CSVReader to a second, simpler reading of the same bytes. The text is split into
 * lines, the reader is built from it, and either outcome, a refusal or a table, must fit what
 * those lines say. An accepted table is then compared field by field and asked for rows and
 * columns it lacks. A mismatch throws FuzzFailure; a justified refusal returns 0 like a success.
 */
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "game/data/CSVReader.h"

namespace fuzz {
namespace {

// The dialect restated plainly, as the oracle the reader is held to.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size()) {
    pieces.emplace_back(text.substr(start, at - start));
  }
  // The rest after the last separator is always a piece, so an empty text gives one empty piece
  // and "a," gives "a" and an empty one.
  pieces.emplace_back(text.substr(start));
  return pieces;
}

// The non-empty lines after the first empty line from line 3 on: the rows the table ignores.
int IgnoredRows(const std::vector<std::string>& lines) {
  bool emptySeen = false;
  int ignored = 0;
  for (std::size_t line = 3; line < lines.size(); ++line) {
    if (lines[line].empty()) emptySeen = true;
    else if (emptySeen) ++ignored;
  }
  return ignored;
}

void Check(bool condition, const char* what) {
  if (!condition) throw FuzzFailure(what);
}

template <class Error, class Call>
void ExpectThrow(Call call, const char* what) {
  try {
    call();
  } catch (const Error&) {
    return;
  }
  // Thrown outside the try, so the handler cannot swallow it even if Error is a base of
  // FuzzFailure. An exception of another type passes straight through to the caller.
  throw FuzzFailure(what);
}

}  // namespace

int FuzzCsvReader(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = game::CSVReader::ReadLines(text);
  Check(lines == Split(text, "\r\n"), "ReadLines differs from a plain split");

  // Optional, so the reader can be built inside the try and used after it.
  std::optional<game::CSVReader> reader;
  try {
    reader.emplace(text);
  } catch (const std::out_of_range&) {
    Check(lines.size() < 2, "a text with a header line was refused");
    return 0;
  } catch (const std::invalid_argument&) {
    const std::vector<std::string> header = Split(lines.at(1), ",");
    // A set drops duplicates: "id,name,id" has 3 names but a set of 2, so refusing it is right.
    const bool repeated = std::set<std::string>(header.begin(), header.end()).size() < header.size();
    Check(repeated, "a unique header was refused");
    return 0;
  }
  Check(lines.size() >= 2, "a text without a header line was accepted");
  const int ignored = IgnoredRows(lines);
  Check(reader->IgnoredRows().has_value() == (ignored > 0), "rows after an empty line are not reported as ignored");
  Check(!reader->IgnoredRows() || reader->IgnoredRows()->Rows == ignored, "the count of ignored rows differs");

  const std::vector<std::string> header = Split(lines[1], ",");
  std::vector<std::vector<std::string>> rows;
  // Stops at the first empty line; what follows is IgnoredRows' part.
  for (std::size_t line = 3; line < lines.size() && !lines[line].empty(); ++line) rows.push_back(Split(lines[line], ","));
  Check(reader->GetRowCount() == static_cast<int>(rows.size()), "row count differs");

  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < header.size(); ++column) {
      const int rowIndex = static_cast<int>(row);
      // A row may be shorter than the header, and its missing fields must throw rather than read
      // as empty.
      if (column < rows[row].size()) {
        Check(reader->GetTargetString(rowIndex, header[column]) == rows[row][column], "field differs");
      } else {
        ExpectThrow<std::out_of_range>([&] { reader->GetTargetString(rowIndex, header[column]); },
                                       "short row read past its end");
      }
    }
  }
  const int count = reader->GetRowCount();
  ExpectThrow<std::out_of_range>([&] { reader->GetTargetString(count, header[0]); }, "row past the end was read");
  ExpectThrow<std::out_of_range>([&] { reader->GetTargetString(-1, header[0]); }, "row -1 was read");
  // These ask row 0, so they need a table that has one.
  if (count > 0) {
    ExpectThrow<std::invalid_argument>([&] { reader->GetTargetString(0, nullptr); }, "null name was accepted");
    ExpectThrow<std::out_of_range>([&] { reader->GetTargetString(0, header[0] + "\x01missing"); },
                                   "unknown column was read");
  }
  return 0;
}

}  // namespace fuzz
