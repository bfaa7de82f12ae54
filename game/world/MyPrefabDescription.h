#pragma once
// Marks the root of a template that the template path list should name, with its key. Set in
// the template file; read by the prefab scanner and the map scanner.

#include <string>

#include "engine/core/Component.h"

namespace game {

class MyPrefabDescription : public engine::Component {
  ENGINE_COMPONENT(MyPrefabDescription)

 public:
  enum class PrefabType : int { None = 0 };

  const std::string& Key() const { return key; }
  PrefabType Type() const { return type; }

  std::string key;
  PrefabType type = PrefabType::None;

  void VisitFields(engine::FieldVisitor& visitor) override {
    visitor.Field("key", key);
    // "type" names the component itself in template files, so the field goes by another name.
    engine::EnumField(visitor, "prefabType", type);
  }
};

}  // namespace game
