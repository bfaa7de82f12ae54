#pragma once
// A map exit: while the hero stands in its volume it asks for the change to `mapKey` at the
// marker `playerInitialPositionName`, or for the next battle map when the key is "war"; an
// empty key never reacts. The change refuses while one runs (and "war" while the battle map is
// uncleared), so standing in the exit starts one change, as soon as it is allowed. Subscribed
// to its relay (its own object's when none is set) while enabled.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/world/MyInteractableObject.h"

namespace game {

class MapTransfer : public engine::Component {
  ENGINE_COMPONENT(MapTransfer)

 public:
  static constexpr const char* NextBattleMapKey = "war";

  std::string mapKey;
  std::string playerInitialPositionName;
  engine::Weak<MyInteractableObject> _myInteractableObject;

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStay(engine::physics::Collider& other);
  // The relay the stay handler went to, so it is removed from that one.
  MyInteractableObject* _subscribedTo = nullptr;
};

}  // namespace game
