/*
 * Returns two fixed names and a version that the MORROWHILLDON_VERSION macro supplies at compile
 * time.
 */
#include "game/core/GameInfo.h"

namespace game {

std::string_view GameInfo::Name() { return "Morrowhilldon"; }
std::string_view GameInfo::Organization() { return "Tamberwick"; }
std::string_view GameInfo::Version() { return MORROWHILLDON_VERSION; }

}  // namespace game
