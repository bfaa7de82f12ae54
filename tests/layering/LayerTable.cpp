/*
 * Turns the text of the layer table into a map from each unit to the units it names, and judges
 * includes against that map. Parse fills the rows and refuses a table with loose ends, UnitOf maps
 * paths to units, and Judge joins the two into a message. ScanIncludes supplies the edges from the
 * source tree, and the free FindCircle works on the table's arrows and on other graphs of the same
 * shape.
 */
#include "tests/layering/LayerTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "tests/layering/LayeredFolders.h"

namespace layering {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// Empty parts are dropped, so "game//base/" gives game and base. A "." or ".." would count as a
// folder, which is why ScanIncludes normalizes the included paths first.
std::vector<std::string> PathParts(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

bool IsSource(const std::filesystem::path& file) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".inl", ".cpp", ".cc"};
  return kExtensions.contains(file.extension().string());
}

}  // namespace

LayerTable LayerTable::Parse(const std::string& text, const std::string& origin) {
  LayerTable table;
  table._origin = origin;
  std::istringstream lines(text);
  int lineNumber = 0;
  // The list an indented line goes on with: the arrows of the row above.
  std::set<std::string>* continued = nullptr;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    // Skipping blank lines also guarantees that line.front() below has a character to read.
    if (Words(line).empty()) continue;
    const auto colon = line.find(':');
    // An indented line that has a colon is read as a row of its own, not as a continuation.
    if (std::isspace(static_cast<unsigned char>(line.front())) && colon == std::string::npos) {
      if (continued == nullptr) throw std::runtime_error(fmt::format("{}:{}: an indented line continues no row", origin, lineNumber));
      for (const auto& word : Words(line)) continued->insert(word);
      continue;
    }
    // A line without a colon gets an empty head and ends in the throw below, as do ": b" and "a b:
    // c". Past that point colon is a real position.
    const auto head = colon == std::string::npos ? std::vector<std::string>{} : Words(line.substr(0, colon));
    if (head.size() == 1) {
      if (table._arrows.contains(head[0])) throw std::runtime_error(fmt::format("{}:{}: unit '{}' has two rows", origin, lineNumber, head[0]));
      table._rowLines[head[0]] = lineNumber;
      // The lookup creates the row even when no arrows follow, so "c:" counts as a known unit. The
      // pointer stays good while later rows are added, because a map does not move its elements.
      continued = &table._arrows[head[0]];
    } else {
      throw std::runtime_error(fmt::format("{}:{}: expected 'unit: dependencies'", origin, lineNumber));
    }
    for (const auto& word : Words(line.substr(colon + 1))) continued->insert(word);
  }
  // Checked only after the last line, so a row may name a unit whose row comes further down.
  for (const auto& [from, targets] : table._arrows) {
    for (const auto& to : targets) {
      if (!table._arrows.contains(to)) throw std::runtime_error(fmt::format("{}: '{}' uses '{}', which has no row", origin, from, to));
    }
  }
  return table;
}

LayerTable LayerTable::Load(const std::filesystem::path& file) {
  std::ifstream stream(file);
  if (!stream) throw std::runtime_error(fmt::format("cannot read the layer table {}", file.string()));
  std::ostringstream text;
  text << stream.rdbuf();
  return Parse(text.str(), file.string());
}

// Works on the path alone and does not ask whether the unit has a row: "engine/network/Socket.cpp"
// gives engine_network even if the table lacks it. "app/main.cpp" gives app, while "engine/x.h"
// gives nothing, since engine and game need a subfolder to name the unit.
std::optional<std::string> LayerTable::UnitOf(const std::string& path) const {
  const auto parts = PathParts(path);
  if (parts.size() < 2) return std::nullopt;
  const std::string& top = parts[0];
  // The autoplay bot's library is a unit of its own inside app/: it must not see the game.
  if (top == "app" && parts.size() >= 3 && parts[1] == "bot") return "app_bot";
  if (top == "app" || top == "tools" || top == "companion" || top == "bench") return top;
  if (parts.size() < 3 || (top != "engine" && top != "game")) return std::nullopt;
  return top + "_" + parts[1];
}

bool LayerTable::MayUse(const std::string& from, const std::string& to) const {
  if (from == to) return true;
  const auto row = _arrows.find(from);
  return row != _arrows.end() && row->second.contains(to);
}

std::string LayerTable::RowPlace(const std::string& unit) const {
  const auto line = _rowLines.find(unit);
  return line == _rowLines.end() ? _origin : fmt::format("{}:{}", _origin, line->second);
}

std::optional<std::string> LayerTable::Refusal(const std::string& from, const std::string& to) const {
  // Both rows are checked before MayUse, which allows any unit to use itself; a unit without a row
  // is thus refused even for its own includes.
  if (!Has(from)) return fmt::format("{} has no row in the layer table {}", from, _origin);
  if (!Has(to)) return fmt::format("{} has no row in the layer table {}", to, _origin);
  if (MayUse(from, to)) return std::nullopt;
  return fmt::format("{} may not use {}: the row '{}:' ({}) has no arrow to {}", from, to, from, RowPlace(from), to);
}

std::optional<std::string> LayerTable::Judge(const IncludeEdge& edge) const {
  const auto from = UnitOf(edge.File);
  const auto to = UnitOf(edge.Included);
  if (!from || !to) return std::nullopt;
  const auto refusal = Refusal(*from, *to);
  if (!refusal) return std::nullopt;
  return fmt::format("{}:{}: includes {}, but {}", edge.File, edge.Line, edge.Included, *refusal);
}

std::optional<std::string> LayerTable::FindCircle() const { return layering::FindCircle(_arrows); }

// Depth-first search: an unmarked unit is new, an Open one is on the current path, and a Done one
// has been searched to the end without a circle. Meeting an Open unit closes a circle. Units are
// tried in name order, so the same graph gives the same answer.
std::optional<std::string> FindCircle(const std::map<std::string, std::set<std::string>>& graph) {
  enum class Mark { Open, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::optional<std::string> circle;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    marks[unit] = Mark::Open;
    path.push_back(unit);
    const auto next = graph.find(unit);
    if (next != graph.end()) {
      for (const auto& to : next->second) {
        if (circle) return;
        const auto mark = marks.find(to);
        if (mark == marks.end()) {
          visit(to);
        } else if (mark->second == Mark::Open) {
          std::string text;
          // Starts at the repeated unit, not at the start of the path: with the path d, a, b and
          // an arrow from b to a, the text is "a -> b -> a".
          for (auto it = std::find(path.begin(), path.end(), to); it != path.end(); ++it) text += *it + " -> ";
          circle = text + to;
        }
      }
    }
    path.pop_back();
    marks[unit] = Mark::Done;
  };
  for (const auto& [unit, _] : graph) {
    if (!marks.contains(unit) && !circle) visit(unit);
  }
  return circle;
}

std::vector<IncludeEdge> ScanIncludes(const std::filesystem::path& root) {
  // Takes quoted includes only, at the start of a line apart from blanks; includes in angle
  // brackets and those behind "//" do not match.
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<IncludeEdge> edges;
  for (const auto& folder : LayeredFolders()) {
    if (!std::filesystem::is_directory(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      const std::string file = std::filesystem::relative(entry.path(), root).generic_string();
      std::ifstream stream(entry.path());
      int lineNumber = 0;
      for (std::string line; std::getline(stream, line);) {
        ++lineNumber;
        std::smatch match;
        if (!std::regex_search(line, match, kInclude)) continue;
        const std::filesystem::path named = match[1].str();
        const auto besideFile = entry.path().parent_path() / named;
        std::string included;
        // The repository root is tried before the including file's own folder, so a name found in
        // both counts as the one under the root. Normalizing turns "game/base/../data/X.h" into
        // "game/data/X.h", from which UnitOf reads the right folder.
        if (std::filesystem::exists(root / named)) {
          included = named.lexically_normal().generic_string();
        } else if (std::filesystem::exists(besideFile)) {
          included = std::filesystem::relative(besideFile, root).lexically_normal().generic_string();
        } else {
          continue;
        }
        edges.push_back({file, lineNumber, included});
      }
    }
  }
  return edges;
}

}  // namespace layering
