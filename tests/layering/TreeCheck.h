#pragma once
// The whole check of a source tree against the layer table: every include and every CMake
// link of the layered folders follows an arrow of its unit's row, every library of engine/
// and game/ builds only its own folder's files, and every arrow of the table is used by at
// least one include or link (the table says what the code is, no more), and no base class
// includes a subclass (SubclassIncludes.h). Each fault is one
// line that names the place to mend: the file and line of an include or a link with the
// missing arrow, or the row of an unused arrow.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/layering/LayerTable.h"

namespace layering {

std::vector<std::string> CheckTree(const std::filesystem::path& root, const LayerTable& table);

}  // namespace layering
