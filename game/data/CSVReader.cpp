/*
 * Cuts a table's text into lines and fields, then finds a field by row number and column name. The
 * text constructor hands the pieces from ReadLines to Init, which fills the column index and the
 * row list that the lookups share. A default-made reader has no row list until Init, so it counts
 * zero rows and refuses every row index.
 */
#include "game/data/CSVReader.h"

#include <algorithm>

#include <stdexcept>

#include <fmt/format.h>

#include "engine/base/Log.h"

namespace game {
namespace {

constexpr std::string_view LineBreak = "\r\n";
constexpr std::size_t HeaderLine = 1;
constexpr std::size_t FirstRowLine = 3;

// Empty fields are kept, so positions stay aligned with the header: "a,,b," gives "a", "", "b" and
// "". An empty line gives one empty field.
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.emplace_back(line.substr(start));
      return fields;
    }
    fields.emplace_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

std::map<std::string, int, std::less<>> IndexColumns(const std::string& headerLine) {
  std::map<std::string, int, std::less<>> columns;
  int position = 0;
  for (std::string& name : SplitFields(headerLine)) {
    // Names are numbered from 0 in header order, so the number is also the field's index in a
    // split row.
    const auto [column, added] = columns.try_emplace(std::move(name), position++);
    if (!added) throw std::invalid_argument(fmt::format("duplicate key: the header names column \"{}\" twice", column->first));
  }
  return columns;
}

using Rows = std::vector<std::vector<std::string>>;

const std::vector<std::string>& RowAt(const std::optional<Rows>& rows, int rowIndex) {
  const int count = rows ? static_cast<int>(rows->size()) : 0;
  if (rowIndex < 0 || rowIndex >= count) {
    throw std::out_of_range(fmt::format("row index out of count, rowIndex {}, count {}", rowIndex, count));
  }
  return (*rows)[static_cast<std::size_t>(rowIndex)];
}

}  // namespace

CSVReader::CSVReader(std::string_view dataString) { Init(ReadLines(dataString)); }

std::vector<std::string> CSVReader::ReadLines(std::string_view dataString) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = dataString.find(LineBreak, start);
    if (end == std::string_view::npos) {
      lines.emplace_back(dataString.substr(start));
      return lines;
    }
    lines.emplace_back(dataString.substr(start, end - start));
    start = end + LineBreak.size();
  }
}

void CSVReader::Init(const std::vector<std::string>& lines) {
  if (lines.size() <= HeaderLine) {
    throw std::out_of_range(fmt::format("index out of range: the table has {} line(s) and no header line", lines.size()));
  }
  auto columns = IndexColumns(lines[HeaderLine]);
  // The first empty line ends the table; what rows stand after it are ignored, and said so.
  std::vector<std::vector<std::string>> rows;
  std::size_t line = FirstRowLine;
  for (; line < lines.size() && !lines[line].empty(); ++line) rows.push_back(SplitFields(lines[line]));
  std::optional<IgnoredTail> ignored;
  // A table with nothing below its header has two lines while `line` starts at 3; the cap keeps
  // the starting iterator inside the vector.
  const auto rowsAfter = std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(std::min(line, lines.size())), lines.end(),
                                       [](const std::string& text) { return !text.empty(); });
  if (rowsAfter > 0) ignored = IgnoredTail{static_cast<int>(line) + 1, static_cast<int>(rowsAfter)};
  // The members change only from here on, after the steps that can throw, which is what keeps the
  // old table when Init fails.
  _columnDic = std::move(columns);
  _rowList = std::move(rows);
  _ignored = ignored;
}

int CSVReader::GetRowCount() const {
  if (!_rowList) {
    engine::Log::Error("row list is null !!");
    return 0;
  }
  return static_cast<int>(_rowList->size());
}

const std::string& CSVReader::GetTargetString(int rowIndex, const char* columnName) const {
  if (columnName == nullptr) {
    RowAt(_rowList, rowIndex);  // a bad row is reported before a null name
    throw std::invalid_argument("name is null !!");
  }
  return GetTargetString(rowIndex, std::string_view(columnName));
}

const std::string& CSVReader::GetTargetString(int rowIndex, std::string_view columnName) const {
  const std::vector<std::string>& row = RowAt(_rowList, rowIndex);
  const auto column = _columnDic.find(columnName);
  if (column == _columnDic.end()) throw std::out_of_range(fmt::format("dic not contain {}", columnName));
  // A row may be shorter than the header; that shows up only when one of its missing fields is
  // asked for, not in Init.
  if (static_cast<std::size_t>(column->second) >= row.size()) {
    throw std::out_of_range(fmt::format("index out of range: row {} has {} field(s), column {} is field {}", rowIndex,
                                        row.size(), columnName, column->second + 1));
  }
  return row[static_cast<std::size_t>(column->second)];
}

int CSVReader::ColumnNumber(std::string_view columnName) const {
  const auto column = _columnDic.find(columnName);
  return column == _columnDic.end() ? 0 : column->second + 1;
}

}  // namespace game
