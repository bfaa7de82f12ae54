/*
 * Finds includes that lead from a base class down to its subclass. ReadTree reads the .h and .cpp
 * files under the layered folders and fills one ClassTree from the class heads that carry a base
 * list. CheckSubclassIncludes then takes each include, looks up the classes recorded for the
 * included file and walks their bases, to see whether they reach a class recorded for the
 * including file or, for the layout files, the arranger base. Classes are matched by bare name, so
 * two of the same name in different namespaces count as one.
 */
#include "tests/layering/SubclassIncludes.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/layering/LayerTable.h"
#include "tests/layering/LayeredFolders.h"

namespace layering {
namespace {

// Files that run the UI layout and may not name any arranger.
const std::vector<std::string> kLayoutCore = {"engine/ui/LayoutPass", "engine/ui/RectTransform", "engine/ui/Canvas"};
constexpr const char* kArrangerBase = "LayoutArranger";

struct ClassTree {
  std::map<std::string, std::set<std::string>> DefinedIn;  // file -> classes it defines
  std::map<std::string, std::set<std::string>> Bases;      // class -> its direct bases

  // Walks up the bases, depth first. With C derived from B and B from A, DerivesFrom(C, A) meets
  // B, goes one level up and finds A. The depth limit ends the walk in a loop, which bare names
  // can make: game::X derived from engine::X is stored as X with the base X.
  bool DerivesFrom(const std::string& derived, const std::string& base, int depth = 0) const {
    const auto found = Bases.find(derived);
    if (found == Bases.end() || depth > 32) return false;
    for (const auto& direct : found->second) {
      if (direct == base || DerivesFrom(direct, base, depth + 1)) return true;
    }
    return false;
  }
  // The classes `file` defines, with those of its header when it is a .cpp.
  std::set<std::string> ClassesOf(const std::string& file) const {
    std::set<std::string> classes;
    // For a header both names are the same, and the set absorbs the repeat.
    for (const std::string& own : {file, Stem(file) + ".h"}) {
      if (const auto found = DefinedIn.find(own); found != DefinedIn.end()) classes.insert(found->second.begin(), found->second.end());
    }
    return classes;
  }
  static std::string Stem(const std::string& file) { return file.substr(0, file.rfind('.')); }
};

// "public engine::Component" or "LayoutGroup" or "Base<T>" -> the bare class name.
std::string BareName(std::string base) {
  static const std::regex kKeywords(R"(\b(public|protected|private|virtual)\b)");
  base = std::regex_replace(base, kKeywords, "");
  // Template arguments must go before the namespace is cut: in engine::Base<game::T> the last '::'
  // stands inside them, and cutting there first would leave T> instead of Base.
  if (const auto angle = base.find('<'); angle != std::string::npos) base.erase(angle);
  if (const auto colons = base.rfind("::"); colons != std::string::npos) base.erase(0, colons + 2);
  const auto first = base.find_first_not_of(" \t\n");
  const auto last = base.find_last_not_of(" \t\n");
  return first == std::string::npos ? std::string() : base.substr(first, last - first + 1);
}

void ReadClasses(const std::string& file, const std::string& text, ClassTree& tree) {
  // The first group catches a leading enum, the second the class name and the third the base list
  // up to the opening brace.
  static const std::regex kHead(R"((enum\s+)?\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;()]*)\{)");
  for (auto match = std::sregex_iterator(text.begin(), text.end(), kHead); match != std::sregex_iterator(); ++match) {
    if ((*match)[1].matched) continue;  // an enum's underlying type is no base
    const std::string name = (*match)[2];
    tree.DefinedIn[file].insert(name);
    std::stringstream bases((*match)[3]);
    for (std::string base; std::getline(bases, base, ',');) {
      if (std::string bare = BareName(base); !bare.empty()) tree.Bases[name].insert(bare);
    }
  }
}

ClassTree ReadTree(const std::filesystem::path& root) {
  ClassTree tree;
  for (const auto& folder : LayeredFolders()) {
    if (!std::filesystem::is_directory(root / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const auto extension = entry.path().extension();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      std::ifstream stream(entry.path());
      std::ostringstream text;
      text << stream.rdbuf();
      // The key is the path relative to root with forward slashes; an include is found in
      // DefinedIn only when its path is spelled the same way.
      ReadClasses(entry.path().lexically_relative(root).generic_string(), text.str(), tree);
    }
  }
  return tree;
}

bool InLayoutCore(const std::string& file) {
  for (const auto& stem : kLayoutCore) {
    // Compared without the extension, so the header and the .cpp of a listed stem both count.
    if (ClassTree::Stem(file) == stem) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> CheckSubclassIncludes(const std::filesystem::path& root) {
  const ClassTree tree = ReadTree(root);
  std::vector<std::string> faults;
  for (const auto& edge : ScanIncludes(root)) {
    // A file's own header may hold helpers of its base beside it (a template over the base).
    if (ClassTree::Stem(edge.Included) == ClassTree::Stem(edge.File)) continue;
    const auto included = tree.DefinedIn.find(edge.Included);
    if (included == tree.DefinedIn.end()) continue;
    const std::set<std::string> own = tree.ClassesOf(edge.File);
    for (const auto& brought : included->second) {
      // Each pair of a brought class and a base gives a fault of its own, so one include can give
      // several.
      for (const auto& base : own) {
        if (tree.DerivesFrom(brought, base)) {
          faults.push_back(fmt::format("{}:{}: includes {}, which defines {}, a class derived from {}; a base class "
                                       "knows no subclass",
                                       edge.File, edge.Line, edge.Included, brought, base));
        }
      }
      // DerivesFrom does not count a class as derived from itself, so LayoutArranger alone is no
      // fault here.
      if (InLayoutCore(edge.File) && tree.DerivesFrom(brought, kArrangerBase)) {
        faults.push_back(fmt::format("{}:{}: includes {}, which defines the arranger {}; the layout finds arrangers "
                                     "through the component list and names none",
                                     edge.File, edge.Line, edge.Included, brought));
      }
    }
  }
  return faults;
}

}  // namespace layering
