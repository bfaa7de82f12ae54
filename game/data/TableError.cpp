/*
 * Builds the location text of a load fault, dropping the parts that are unknown.
 */
#include "game/data/TableError.h"

#include <fmt/format.h>

namespace game {

std::string TableError::Place() const {
  if (_line <= 0) return _file;
  if (_column <= 0) return fmt::format("{}:{}", _file, _line);
  return fmt::format("{}:{}:{} ({})", _file, _line, _column, _columnName);
}

}  // namespace game
