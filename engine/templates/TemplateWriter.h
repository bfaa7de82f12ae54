#pragma once
// Writes object trees in the template file format (the reader's inverse): used by the content
// tools and for debug dumps. References to objects outside the written tree come out as null.

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class TemplateWriter {
 public:
  static nlohmann::ordered_json WriteTemplate(const GameObject& root);
  static nlohmann::ordered_json WriteScene(std::string_view name, const std::vector<const GameObject*>& roots);
};

}  // namespace engine
