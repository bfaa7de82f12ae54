#pragma once
// Keeps its gate following the battle map's clear flag: on every role update (each frame
// outside a map change) the gate is told to open when the map is cleared and to close when
// not. On the gate's map piece, beside its GateController; registered while enabled.

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/core/MyEvents.h"
#include "game/world/GateController.h"

namespace game {

class OpenGateOnMapClear : public engine::Component {
  ENGINE_COMPONENT(OpenGateOnMapClear)

 public:
  engine::Weak<GateController> _gateController;

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnRoleUpdate(MyEvents::Objs objs);
};

}  // namespace game
