#pragma once
// A map piece that keeps state of its own in the map file: GetJson writes it, LoadJson takes
// it back. The base keeps nothing.

#include <string>

#include "engine/core/Component.h"

namespace game {

class MyLoadableObject : public engine::Component {
  ENGINE_COMPONENT(MyLoadableObject)

 public:
  virtual std::string GetJson() { return {}; }
  virtual void LoadJson(const std::string& /*data_json*/) {}
};

}  // namespace game
