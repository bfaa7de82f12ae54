#pragma once
// Reads template (.prefab) and scene (.scene) files into detached object trees.
//
// An object is {"name", "active", "layer", "transform", "components", "children"}; a transform
// is {"position": [x,y,z], "rotation": [x,y,z,w] or "euler": [x,y,z], "scale": [x,y,z]}; a
// component is {"type": "Text", <its fields>}. A field that refers to an object or component
// holds a path of names inside the file starting at a root ("Hero/Body/Hand_R"); null or ""
// is no reference. A template file is one object; a scene file is {"name", "objects": [...]}.
// Every problem raises ContentError naming the file, the object path and the field.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class TemplateReader {
 public:
  static std::unique_ptr<GameObject> ReadTemplate(std::string_view text, std::string_view fileName);
  static std::vector<std::unique_ptr<GameObject>> ReadScene(std::string_view text, std::string_view fileName);
};

}  // namespace engine
