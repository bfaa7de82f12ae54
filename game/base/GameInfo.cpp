/*
 * Supplies the game's fixed identity strings and gathers the candidate content folders into one
 * search that ContentLocator resolves.
 */
#include "game/base/GameInfo.h"

#include "engine/app/ContentLocator.h"

namespace game {

std::string_view GameInfo::Name() { return "Morrowhilldon"; }
std::string_view GameInfo::Organization() { return "Tamberwick"; }
std::string_view GameInfo::Version() { return MORROWHILLDON_VERSION; }

std::filesystem::path GameInfo::FindContent(const std::filesystem::path& given) {
  engine::ContentSearch search;
  search.Given = given;
  search.ProgramFolder = engine::ContentLocator::RunningProgramFolder();
  search.InstalledContent = MORROWHILLDON_INSTALLED_CONTENT;
  search.BuildFolder = MORROWHILLDON_BUILD_FOLDER;
  search.CheckoutContent = MORROWHILLDON_CHECKOUT_CONTENT;
  // Read afresh on each call, so the result can follow a changed working directory; current_path
  // throws if it cannot be determined.
  search.CurrentFolder = std::filesystem::current_path();
  return engine::ContentLocator::Locate(search);
}

}  // namespace game
