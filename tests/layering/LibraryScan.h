#pragma once
// Reads the morrowhilldon_library(...) declarations of the engine's and the game's
// CMakeLists.txt files, so the layering test can hold the links and the source lists to the
// same table as the includes.

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

struct LibraryDeclaration {
  std::string Name;
  std::string Folder;  // repository-relative folder of the CMakeLists.txt
  std::vector<std::string> Sources;
  std::vector<std::string> Links;  // PUBLIC_LIBS and PRIVATE_LIBS together
};

std::vector<LibraryDeclaration> ParseLibraries(const std::string& cmakeText, const std::string& folder);
std::vector<LibraryDeclaration> ScanLibraries(const std::filesystem::path& root);

}  // namespace layering
