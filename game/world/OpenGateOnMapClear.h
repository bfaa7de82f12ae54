#pragma once
// Keeps its gate following the battle map's clear flag: on every role update (each frame
// outside a map change) the gate is told to open when the map is cleared and to close when
// not, and its sign (when set) says which: "城门已开" or "城门紧闭". On the gate's map piece,
// beside its GateController; registered while enabled.

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/ui/TextMesh.h"
#include "game/base/MyEvents.h"
#include "game/world/GateController.h"

namespace game {

class OpenGateOnMapClear : public engine::Component {
  ENGINE_COMPONENT(OpenGateOnMapClear)

 public:
  static constexpr const char* OpenText = "城门已开";
  static constexpr const char* ClosedText = "城门紧闭";

  engine::Weak<GateController> _gateController;
  engine::Weak<engine::ui::TextMesh> stateSign;

  void VisitFields(engine::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnRoleUpdate(MyEvents::Objs objs);
  // The sign's text is set only when the state changes, so steady frames write nothing.
  void ShowState(bool open);

  int _shown = -1;  // -1 nothing shown yet, 0 closed, 1 open
};

}  // namespace game
