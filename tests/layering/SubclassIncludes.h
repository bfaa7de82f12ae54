#pragma once
// Base classes know no subclass: no file includes the header of a class derived (directly or
// further down) from a class the file defines, itself or through its header of the same name
// (that header itself may hold helpers derived from the base, such as a template over it).
// And the layout's owner and its element (LayoutPass, RectTransform, Canvas) include no
// arranger: they find arrangers through the component list and name none. Each fault is one
// line naming the file and line of the include, the class it brings in and the base.

#include <filesystem>
#include <string>
#include <vector>

namespace layering {

std::vector<std::string> CheckSubclassIncludes(const std::filesystem::path& root);

}  // namespace layering
