/*
 * Opens or closes a gate according to whether the current map is cleared, and shows the same state
 * on a sign. While enabled it listens to OnRoleUpdate and reads the map's state afresh on each
 * event.
 */
#include "game/world/OpenGateOnMapClear.h"

#include "game/base/MapFront.h"

namespace game {

void OpenGateOnMapClear::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "_gateController", _gateController);
  engine::Reference(visitor, "stateSign", stateSign);
}

void OpenGateOnMapClear::OnEnable() {
  // -1 equals neither 0 nor 1, so the next line writes the closed text even after an earlier
  // enable.
  _shown = -1;
  ShowState(false);
  MyEvents::Regist(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&OpenGateOnMapClear::OnRoleUpdate>(this));
}

void OpenGateOnMapClear::OnDisable() {
  MyEvents::Remove(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&OpenGateOnMapClear::OnRoleUpdate>(this));
}

void OpenGateOnMapClear::OnRoleUpdate(MyEvents::Objs /*objs*/) {
  if (!_gateController) _gateController = GetComponent<GateController>();
  const MapFront* map = MapFront::Instance();
  if (!_gateController || map == nullptr) return;
  const bool open = map->MapCleared();
  if (open) {
    _gateController->Open();
  } else {
    _gateController->Close();
  }
  ShowState(open);
}

void OpenGateOnMapClear::ShowState(bool open) {
  // Updates arrive repeatedly; the text is set only when the state changes.
  if (_shown == static_cast<int>(open)) return;
  _shown = static_cast<int>(open);
  if (engine::ui::TextMesh* sign = stateSign.Get()) sign->SetText(open ? OpenText : ClosedText);
}

}  // namespace game
