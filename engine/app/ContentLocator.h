#pragma once
// Finds the content folder a program runs with. A folder given on the command line wins;
// otherwise the places are tried in order: the installed content beside the program's install
// place (PREFIX/share/<game> for PREFIX/bin/<program>), the checkout's content/ when the program
// runs from the build folder it was built in, and the current folder's content/. A folder
// holds content when it has a Scenes/ folder. Nothing found is a ContentNotFound naming every
// place looked at (or the given folder, and whether it is missing or holds no content).

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace engine {

class ContentNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ContentSearch {
  std::filesystem::path Given;               // --content, empty when not given
  std::filesystem::path ProgramFolder;       // the folder of the running executable
  std::filesystem::path InstalledContent;    // relative to ProgramFolder, e.g. ../share/morrowhilldon
  std::filesystem::path BuildFolder;         // the build folder the program was built in
  std::filesystem::path CheckoutContent;     // the checkout's content/, used from BuildFolder only
  std::filesystem::path CurrentFolder;
};

class ContentLocator {
 public:
  // The absolute, normalised content folder; throws ContentNotFound.
  static std::filesystem::path Locate(const ContentSearch& search);
  // The places Locate tries when nothing is given, in order.
  static std::vector<std::filesystem::path> Candidates(const ContentSearch& search);
  static bool HoldsContent(const std::filesystem::path& folder);
  // The folder of the running executable (empty when the system cannot say).
  static std::filesystem::path RunningProgramFolder();
};

}  // namespace engine
