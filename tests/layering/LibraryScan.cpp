/*
 * Picks the library declarations out of CMake text by pattern, without running CMake.
 * ScanLibraries finds the CMakeLists.txt files and passes each text to ParseLibraries along with
 * its folder, which a caller needs to turn a source name back into a repository path.
 */
#include "tests/layering/LibraryScan.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace layering {

std::vector<LibraryDeclaration> ParseLibraries(const std::string& cmakeText, const std::string& folder) {
  std::string text;
  std::istringstream lines(cmakeText);
  // Comments go first, since one may hold a ')' or a complete call that would mislead the pattern.
  // The line break is put back to keep words of neighbouring lines apart.
  for (std::string line; std::getline(lines, line);) text += line.substr(0, line.find('#')) + '\n';

  // The argument part runs across lines and ends at the first ')', so arguments may not contain
  // parentheses.
  static const std::regex kCall(R"(morrowhilldon_library\s*\(([^)]*)\))");
  std::vector<LibraryDeclaration> libraries;
  for (auto call = std::sregex_iterator(text.begin(), text.end(), kCall); call != std::sregex_iterator(); ++call) {
    std::istringstream words((*call)[1].str());
    LibraryDeclaration library;
    library.Folder = folder;
    words >> library.Name;
    // Null until the first keyword; words between the name and that keyword are dropped.
    std::vector<std::string>* list = nullptr;
    for (std::string word; words >> word;) {
      if (word == "SOURCES") {
        list = &library.Sources;
      } else if (word == "PUBLIC_LIBS" || word == "PRIVATE_LIBS") {
        list = &library.Links;
      } else if (list != nullptr) {
        list->push_back(word);
      }
    }
    libraries.push_back(std::move(library));
  }
  return libraries;
}

std::vector<LibraryDeclaration> ScanLibraries(const std::filesystem::path& root) {
  std::vector<LibraryDeclaration> libraries;
  for (const char* top : {"engine", "game"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
      if (entry.path().filename() != "CMakeLists.txt") continue;
      std::ifstream stream(entry.path());
      std::ostringstream text;
      text << stream.rdbuf();
      const std::string folder = std::filesystem::relative(entry.path().parent_path(), root).generic_string();
      for (auto& library : ParseLibraries(text.str(), folder)) libraries.push_back(std::move(library));
    }
  }
  return libraries;
}

}  // namespace layering
