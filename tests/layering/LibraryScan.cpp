/*
 * Builds target records from CMake text by pattern matching, without running CMake. ParseLibraries
 * drops the comments, finds the four calls it knows, splits each argument list into words with
 * their lines and fills a LibraryDeclaration from them. A target_link_libraries call adds its
 * links to a target declared earlier in the same text. ScanLibraries feeds it the CMakeLists.txt
 * files under the layered folders and joins the results.
 */
#include "tests/layering/LibraryScan.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/layering/LayeredFolders.h"

namespace layering {
namespace {

// A word of a CMake call and the line it stands on.
struct Word {
  std::string Text;
  int Line = 0;
};

// Cuts each line at its first '#' but keeps its line end, so counting line ends in the result
// still gives the line in the file.
std::string WithoutComments(const std::string& cmakeText) {
  std::string text;
  std::istringstream lines(cmakeText);
  for (std::string line; std::getline(lines, line);) text += line.substr(0, line.find('#')) + '\n';
  return text;
}

std::vector<Word> WordsOf(const std::string& text, std::size_t begin, std::size_t end, int firstLine) {
  std::vector<Word> words;
  int line = firstLine;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) words.push_back({current, line});
    current.clear();
  };
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (c == '\n' || c == ' ' || c == '\t' || c == '\r') {
      flush();
      if (c == '\n') ++line;
    } else {
      current += c;
    }
  }
  // The last word may run right up to the closing parenthesis, with no blank to flush it.
  flush();
  return words;
}

bool IsKeyword(const std::string& word) {
  static const std::set<std::string> kKeywords = {"STATIC", "SHARED", "OBJECT", "MODULE", "INTERFACE", "PUBLIC", "PRIVATE",
                                                  "EXCLUDE_FROM_ALL", "WIN32", "MACOSX_BUNDLE"};
  return kKeywords.contains(word);
}

}  // namespace

std::vector<LibraryDeclaration> ParseLibraries(const std::string& cmakeText, const std::string& folder) {
  const std::string text = WithoutComments(cmakeText);
  // The second group runs to the first closing parenthesis, across line ends too.
  static const std::regex kCall(R"(\b(morrowhilldon_library|add_library|add_executable|target_link_libraries)\s*\(([^)]*)\))");
  std::vector<LibraryDeclaration> libraries;
  // Holds indexes, not pointers, since push_back may move the elements of libraries.
  std::map<std::string, std::size_t> byName;
  for (auto call = std::sregex_iterator(text.begin(), text.end(), kCall); call != std::sregex_iterator(); ++call) {
    const std::string command = (*call)[1].str();
    const auto argumentsBegin = static_cast<std::size_t>(call->position(2));
    const int firstLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + call->position(0), '\n'));
    const auto words = WordsOf(text, argumentsBegin, argumentsBegin + static_cast<std::size_t>(call->length(2)), firstLine);
    if (words.empty()) continue;
    const std::string& name = words[0].Text;
    if (command == "target_link_libraries") {
      const auto found = byName.find(name);
      if (found == byName.end()) continue;  // a target declared elsewhere
      for (std::size_t i = 1; i < words.size(); ++i) {
        if (!IsKeyword(words[i].Text)) libraries[found->second].Links.push_back({words[i].Text, words[i].Line});
      }
      continue;
    }
    LibraryDeclaration library;
    library.Name = name;
    library.Folder = folder;
    library.Line = firstLine;
    library.IsFolderLibrary = command == "morrowhilldon_library";
    // An imported or aliased target stands for a library outside the tree.
    const bool outside = std::any_of(words.begin(), words.end(), [](const Word& w) { return w.Text == "IMPORTED" || w.Text == "ALIAS"; });
    // Leaving before byName is filled also drops the links a later call gives this target.
    if (outside) continue;
    // Words before a section word count as sources, so add_executable(app main.cpp) gives the name
    // app and the source main.cpp. After PUBLIC_LIBS or PRIVATE_LIBS they are links, until SOURCES
    // switches back.
    bool inLinks = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string& word = words[i].Text;
      if (word == "SOURCES" || word == "PUBLIC_LIBS" || word == "PRIVATE_LIBS") {
        inLinks = word != "SOURCES";
      } else if (IsKeyword(word)) {
        continue;
      } else if (inLinks) {
        library.Links.push_back({word, words[i].Line});
      } else {
        library.Sources.push_back(word);
      }
    }
    // The size before the push_back is the index the new entry will have.
    byName[name] = libraries.size();
    libraries.push_back(std::move(library));
  }
  return libraries;
}

std::vector<LibraryDeclaration> ScanLibraries(const std::filesystem::path& root) {
  std::vector<LibraryDeclaration> libraries;
  for (const auto& top : LayeredFolders()) {
    if (!std::filesystem::is_directory(root / top)) continue;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
      if (entry.path().filename() == "CMakeLists.txt") files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the order of the faults the same from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::ifstream stream(file);
      std::ostringstream text;
      text << stream.rdbuf();
      const std::string folder = std::filesystem::relative(file.parent_path(), root).generic_string();
      for (auto& library : ParseLibraries(text.str(), folder)) libraries.push_back(std::move(library));
    }
  }
  return libraries;
}

}  // namespace layering
