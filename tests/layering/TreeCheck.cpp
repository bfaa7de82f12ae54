/*
 * Holds the includes and CMake links of a tree against the layer table and gathers the faults as
 * lines of text. CheckIncludes and CheckLibraries judge each edge and also note in one shared set
 * which two units it joins. CheckArrowsAreUsed then reports the arrows of the table missing from
 * that set, so it must run after both, or arrows in use would be reported as unused. The subclass
 * check reads the tree by itself and shares only the list of faults.
 */
#include "tests/layering/TreeCheck.h"

#include <fmt/format.h>

#include <map>
#include <set>

#include "tests/layering/LibraryScan.h"
#include "tests/layering/SubclassIncludes.h"

namespace layering {
namespace {

using Arrow = std::pair<std::string, std::string>;

// The unit of each target the tree declares, from the files it builds.
std::map<std::string, std::string> TargetUnits(const std::vector<LibraryDeclaration>& libraries, const LayerTable& table) {
  std::map<std::string, std::string> units;
  for (const auto& library : libraries) {
    // The first source decides the unit, and a target without sources takes that of its
    // CMakeLists.txt. A target with no unit gets no entry: CheckLibraries then passes over it, and
    // a link to it counts as one out of the tree.
    const auto unit = library.Sources.empty() ? table.UnitOf(library.Folder + "/CMakeLists.txt")
                                              : table.UnitOf(library.Folder + "/" + library.Sources.front());
    if (unit) units[library.Name] = *unit;
  }
  return units;
}

void CheckIncludes(const std::filesystem::path& root, const LayerTable& table, std::set<Arrow>& used,
                   std::vector<std::string>& faults) {
  for (const auto& edge : ScanIncludes(root)) {
    const auto from = table.UnitOf(edge.File);
    const auto to = table.UnitOf(edge.Included);
    // An include within one unit needs no arrow, and one with an end outside the table's units
    // cannot use one.
    if (from && to && *from != *to) used.emplace(*from, *to);
    if (auto refusal = table.Judge(edge)) faults.push_back(*refusal);
  }
}

void CheckLibraries(const std::filesystem::path& root, const LayerTable& table, std::set<Arrow>& used,
                    std::vector<std::string>& faults) {
  const auto libraries = ScanLibraries(root);
  const auto units = TargetUnits(libraries, table);
  for (const auto& library : libraries) {
    const std::string cmakeFile = library.Folder + "/CMakeLists.txt";
    const auto own = units.find(library.Name);
    if (own == units.end()) continue;
    const std::string& unit = own->second;
    // The slash matters: a CMakeLists.txt directly in engine/ has the folder "engine" and is not
    // held to this rule.
    if (library.IsFolderLibrary && (library.Folder.starts_with("engine/") || library.Folder.starts_with("game/")) && library.Name != unit) {
      faults.push_back(fmt::format("{}:{}: {} builds files of {}; a library of engine/ or game/ is named after its unit", cmakeFile,
                                   library.Line, library.Name, unit));
    }
    for (const auto& source : library.Sources) {
      const auto sourceUnit = table.UnitOf(library.Folder + "/" + source);
      // A source without a unit compares unequal to any unit, so it is a fault too, reported as
      // "no unit".
      if (sourceUnit != unit) {
        faults.push_back(fmt::format("{}:{}: {} builds {}, which belongs to {}, not {}", cmakeFile, library.Line, library.Name, source,
                                     sourceUnit.value_or("no unit"), unit));
      }
    }
    for (const auto& link : library.Links) {
      const auto target = units.find(link.Library);
      if (target == units.end() || target->second == unit) continue;  // a library from outside the tree, or its own unit's
      // A link counts as use by itself, so an arrow may stay in the table without any include
      // behind it.
      used.emplace(unit, target->second);
      if (auto refusal = table.Refusal(unit, target->second)) {
        faults.push_back(fmt::format("{}:{}: {} links {}, but {}", cmakeFile, link.Line, library.Name, link.Library, *refusal));
      }
    }
  }
}

void CheckArrowsAreUsed(const LayerTable& table, const std::set<Arrow>& used, std::vector<std::string>& faults) {
  for (const auto& [from, targets] : table.Arrows()) {
    for (const auto& to : targets) {
      if (!used.contains({from, to})) {
        faults.push_back(fmt::format("{}: the row '{}:' lists {}, but no include or link of {} uses it; take the arrow out",
                                     table.RowPlace(from), from, to, from));
      }
    }
  }
}

}  // namespace

std::vector<std::string> CheckTree(const std::filesystem::path& root, const LayerTable& table) {
  std::vector<std::string> faults;
  std::set<Arrow> used;
  CheckIncludes(root, table, used, faults);
  CheckLibraries(root, table, used, faults);
  CheckArrowsAreUsed(table, used, faults);
  for (auto& fault : CheckSubclassIncludes(root)) faults.push_back(std::move(fault));
  return faults;
}

}  // namespace layering
