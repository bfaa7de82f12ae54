#pragma once
// The table of allowed dependencies between the folders' libraries (Layers.txt), and the
// checks the layering test runs against it: which unit a source file belongs to, whether one
// unit may use another (only along an arrow of its own row: arrows are not followed further),
// and where the include graph or the table closes a circle.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace layering {

// One `#include "..."` line that crosses from one unit to another.
struct IncludeEdge {
  std::string File;  // repository-relative, with '/' separators
  int Line = 0;
  std::string Included;  // repository-relative
};

class LayerTable {
 public:
  // Throws std::runtime_error naming the file and line of a malformed row.
  static LayerTable Parse(const std::string& text, const std::string& origin);
  static LayerTable Load(const std::filesystem::path& file);

  // The unit of a repository-relative path ("game/base/Tips.h" -> "game_base"), or
  // nothing for a path outside the layered folders.
  std::optional<std::string> UnitOf(const std::string& path) const;
  bool Has(const std::string& unit) const { return _arrows.contains(unit); }
  // True when `from` may use `to`: the same unit, or an arrow of from's row.
  bool MayUse(const std::string& from, const std::string& to) const;
  // Why `from` may not use `to`, or nothing when it may; says which row lacks which arrow.
  std::optional<std::string> Refusal(const std::string& from, const std::string& to) const;
  // Why an include is refused (naming the file, the line, the include and the missing arrow),
  // or nothing when it follows an arrow.
  std::optional<std::string> Judge(const IncludeEdge& edge) const;
  // A circle along the table's own arrows, as "a -> b -> a", or nothing.
  std::optional<std::string> FindCircle() const;

  // Every row's arrows, and where the row stands in the table ("Layers.txt:23").
  const std::map<std::string, std::set<std::string>>& Arrows() const { return _arrows; }
  std::string RowPlace(const std::string& unit) const;

 private:
  std::string _origin;
  std::map<std::string, std::set<std::string>> _arrows;
  std::map<std::string, int> _rowLines;
};

// Finds a circle in a graph of units; returns it as "a -> b -> a" or nothing.
std::optional<std::string> FindCircle(const std::map<std::string, std::set<std::string>>& graph);

// Every `#include "..."` under the layered folders of `root`, resolved to a
// repository-relative path; includes that name no file of the repository are left out.
std::vector<IncludeEdge> ScanIncludes(const std::filesystem::path& root);

}  // namespace layering
