#pragma once
// A data table that does not load, with the place of the fault: the table's file under the
// content root, the line (counting from 1 as editors do) and the column, where known. what()
// is the fault itself ("number format: column Count holds ..."); Place() says where.

#include <stdexcept>
#include <string>

namespace game {

class TableError : public std::runtime_error {
 public:
  TableError(const std::string& message, std::string file, int line, int column, std::string columnName)
      : std::runtime_error(message),
        _file(std::move(file)),
        _line(line),
        _column(column),
        _columnName(std::move(columnName)) {}

  const std::string& File() const { return _file; }
  int Line() const { return _line; }      // 0 when the fault is not on one line
  int Column() const { return _column; }  // 0 when the fault is not in one column
  const std::string& ColumnName() const { return _columnName; }

  // "CSV/WarMapEnemy.csv:6:4 (Count)", "CSV/Role.csv:6" or "CSV/Map.csv".
  std::string Place() const;

 private:
  std::string _file;
  int _line;
  int _column;
  std::string _columnName;
};

}  // namespace game
