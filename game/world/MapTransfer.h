#pragma once
// A map exit: while the hero stands in its volume it asks for the change to `mapKey` at the
// marker `playerInitialPositionName`, or for the next battle map when the key is "war"; an
// empty key never reacts. The change refuses while one runs (and "war" while the battle map is
// uncleared), so standing in the exit starts one change, as soon as it is allowed. Subscribed
// to its relay (its own object's when none is set) while enabled. A "war" exit on the last
// battle map leads home, and its sign (when set) says so.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/TextMesh.h"
#include "game/world/MyInteractableObject.h"

namespace game {

class MapTransfer : public engine::Component {
  ENGINE_COMPONENT(MapTransfer)

 public:
  static constexpr const char* NextBattleMapKey = "war";
  static constexpr const char* LastWayOutText = "凯旋 返回晨丘镇";

  std::string mapKey;
  std::string playerInitialPositionName;
  engine::Weak<MyInteractableObject> _myInteractableObject;
  engine::Weak<engine::ui::TextMesh> sign;

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnStay(engine::physics::Collider& other);
  // Whether this is the "war" exit of the last battle map, which leads home.
  bool LeadsHomeFromTheLastBattle() const;
  void ShowWhereItLeads();

  std::string _wayOnText;  // the sign's own text, kept for the maps that go on
  // The relay the stay handler went to, so it is removed from that one.
  MyInteractableObject* _subscribedTo = nullptr;
};

}  // namespace game
