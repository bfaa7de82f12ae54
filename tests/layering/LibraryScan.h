#pragma once
// Reads the build's targets from the CMakeLists.txt files of the layered folders: the
// morrowhilldon_library(...) declarations of the engine's and the game's folders, and the
// add_library / add_executable / target_link_libraries calls of app/, tools/, companion/ and
// bench/, so the layering test can hold the links and the source lists to the same table as
// the includes.

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

// One library named in a target's link list, and the CMakeLists.txt line that names it.
struct LinkItem {
  std::string Library;
  int Line = 0;
};

struct LibraryDeclaration {
  std::string Name;
  std::string Folder;  // repository-relative folder of the CMakeLists.txt
  int Line = 0;        // where the target is declared
  bool IsFolderLibrary = false;  // declared by morrowhilldon_library: one library per folder
  std::vector<std::string> Sources;
  std::vector<LinkItem> Links;  // PUBLIC_LIBS, PRIVATE_LIBS and target_link_libraries together
};

std::vector<LibraryDeclaration> ParseLibraries(const std::string& cmakeText, const std::string& folder);
// Every target declared under the layered folders of `root`.
std::vector<LibraryDeclaration> ScanLibraries(const std::filesystem::path& root);

}  // namespace layering
