#include "game/world/OpenGateOnMapClear.h"

#include "game/base/GameFront.h"
#include "game/data/GameData.h"

namespace game {

void OpenGateOnMapClear::VisitFields(engine::FieldVisitor& visitor) {
  engine::Reference(visitor, "_gateController", _gateController);
  engine::Reference(visitor, "stateSign", stateSign);
}

void OpenGateOnMapClear::OnEnable() {
  _shown = -1;
  ShowState(false);
  MyEvents::Regist(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&OpenGateOnMapClear::OnRoleUpdate>(this));
}

void OpenGateOnMapClear::OnDisable() {
  MyEvents::Remove(MyEvents::EventKey::OnRoleUpdate, MyEvents::CommonEvent::Bind<&OpenGateOnMapClear::OnRoleUpdate>(this));
}

void OpenGateOnMapClear::OnRoleUpdate(MyEvents::Objs /*objs*/) {
  if (!_gateController) _gateController = GetComponent<GateController>();
  GameFront* front = GameFront::Instance();
  if (!_gateController || front == nullptr) return;
  const GameData* game = front->SavedGame();
  const bool open = game != nullptr && game->WarMapCleared;
  if (open) {
    _gateController->Open();
  } else {
    _gateController->Close();
  }
  ShowState(open);
}

void OpenGateOnMapClear::ShowState(bool open) {
  if (_shown == static_cast<int>(open)) return;
  _shown = static_cast<int>(open);
  if (engine::ui::TextMesh* sign = stateSign.Get()) sign->SetText(open ? OpenText : ClosedText);
}

}  // namespace game
