#pragma once
// Reads the text of one data table: line 0 a note, line 1 the column names, line 2 a note, rows
// from line 3 up to the first empty line, which ends the table (rows after it are ignored:
// IgnoredRows says where and how many, for the caller who knows the file to warn);
// lines end in "\r\n", fields are split at every comma with no quoting. MyCommonData makes one per table at start-up, reads every row and drops it.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CSVReader {
 public:
  // A reader with no rows yet; Init gives it its table.
  CSVReader() = default;
  // Throws std::out_of_range when the text has no header line and std::invalid_argument when
  // the header names a column twice.
  explicit CSVReader(std::string_view dataString);

  // The text split at every "\r\n"; empty pieces are kept, so a final "\r\n" gives a last "".
  static std::vector<std::string> ReadLines(std::string_view dataString);
  // Replaces the column index and the rows with those of `lines`; on failure nothing changes.
  void Init(const std::vector<std::string>& lines);

  int GetRowCount() const;
  // The column's place in the header, counting from 1; 0 when the header lacks it.
  int ColumnNumber(std::string_view columnName) const;

  // Rows that stand after the empty line that ended the table: the empty line's number
  // (counting from 1, as editors do) and how many non-empty lines follow it.
  struct IgnoredTail {
    int EmptyLine = 0;
    int Rows = 0;
  };
  const std::optional<IgnoredTail>& IgnoredRows() const { return _ignored; }

  // The field of data row `rowIndex` in the named column, unchanged. Throws, in this order:
  // std::out_of_range for a row outside the table, std::invalid_argument for a null name,
  // std::out_of_range for a column the header lacks and for a row too short for the column.
  const std::string& GetTargetString(int rowIndex, std::string_view columnName) const;
  const std::string& GetTargetString(int rowIndex, const char* columnName) const;

 private:
  std::map<std::string, int, std::less<>> _columnDic;
  std::optional<std::vector<std::vector<std::string>>> _rowList;
  std::optional<IgnoredTail> _ignored;
};

}  // namespace game
